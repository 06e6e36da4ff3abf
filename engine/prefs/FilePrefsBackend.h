#pragma once
// The desktop store: preferences in <dataDir>/prefs.json, kept in memory and committed on every
// write (or at the end of a PrefsCommitScope).
//
// A commit never leaves the player without a complete generation under a known name:
//   1. the generation now on disk is written to prefs.json.prev (through prefs.json.prev.tmp,
//      flushed, renamed),
//   2. the new one is written to prefs.json.tmp and flushed,
//   3. prefs.json.tmp is renamed over prefs.json and the folder is flushed.
// Loading takes prefs.json, else a complete prefs.json.tmp (a commit cut short before its rename),
// else prefs.json.prev, else starts fresh. A file that cannot be read or parsed is moved aside as
// prefs.json.bad-<n> and reported, so nothing the player had is ever overwritten.
#include <filesystem>
#include <string>

#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefsFileSystem.h"

namespace wg {

enum class PrefsSource { Fresh, Main, Temp, Previous };

class FilePrefsBackend final : public MemoryPrefsBackend {
public:
    // Creates the folder when missing and loads. `fileSystem` must outlive the store.
    explicit FilePrefsBackend(std::filesystem::path dataDir,
                              PrefsFileSystem& fileSystem = PrefsFileSystem::Real());
    // The same store under another file name in that folder (the simulator's --prefs FILE); the
    // temporary, previous and moved-aside files take that name as their stem.
    FilePrefsBackend(std::filesystem::path dataDir, std::string fileName,
                     PrefsFileSystem& fileSystem = PrefsFileSystem::Real());

    // Skips the disk when it already holds exactly these values. A failure (disk full, no
    // permission) is logged; the values stay in memory and the next commit retries.
    bool Commit() override;

    // Commits that reached prefs.json, and commits that failed, since construction.
    int CommitCount() const { return _commitCount; }
    int FailedCommitCount() const { return _failedCommitCount; }
    // Which file the values came from at construction.
    PrefsSource LoadedFrom() const { return _loadedFrom; }
    const std::filesystem::path& DataDir() const { return _dir; }
    std::filesystem::path MainPath() const;

    static constexpr const char* kFileName = "prefs.json";

private:
    std::filesystem::path PathOf(const char* suffix) const;
    void Load();
    // Reads and parses one candidate; a bad one is moved aside. True when it gave the values.
    bool TryLoad(const std::filesystem::path& path, std::string& text);
    void MoveAside(const std::filesystem::path& path, const std::string& reason);
    // One file step of a commit; logs the failure naming the step.
    bool Step(std::error_code ec, const char* what, const std::filesystem::path& path);

    std::filesystem::path _dir;
    std::string _fileName = kFileName;
    PrefsFileSystem& _fs;
    PrefsSource _loadedFrom = PrefsSource::Fresh;
    // The newest complete generation known to be on disk (what step 1 saves); empty when none.
    std::string _onDiskText;
    // Whether prefs.json itself holds _onDiskText.
    bool _mainIsCurrent = false;
    // The last rename is done but the folder flush after it failed.
    bool _folderUnsynced = false;
    int _commitCount = 0;
    int _failedCommitCount = 0;
};

} // namespace wg
