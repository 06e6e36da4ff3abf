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
// else prefs.json.prev, else starts fresh. Every generation carries its checksum (PrefsTable.h).
// A damaged one (not JSON, not our shape, a checksum that does not match) is moved aside as
// prefs.json.bad-<n> and reported in one line, and the next is read, so a damaged generation is
// never copied over a good one.
//
// A save that is there but cannot be read (no permission, an I/O error, a directory, device or
// pipe in its place) is not damage: it is left exactly as it is and the store is blocked. A
// blocked store loads nothing and never touches the disk; OpenError() says why and the program
// must stop rather than play on an empty store. Only regular files are ever moved or replaced.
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
    // Why the latest failed commit failed: the step, the path and the reason; kept after a later
    // success.
    const std::string& LastFailure() const { return _lastFailure; }
    // Empty unless the store is blocked: the path and why it cannot be read.
    const std::string& OpenError() const { return _openError; }
    // Each failed commit logs one line unless the owner reports LastFailure() itself.
    void SetLogFailures(bool log) { _logFailures = log; }
    // Which file the values came from at construction.
    PrefsSource LoadedFrom() const { return _loadedFrom; }
    const std::filesystem::path& DataDir() const { return _dir; }
    std::filesystem::path MainPath() const;

    static constexpr const char* kFileName = "prefs.json";

private:
    std::filesystem::path PathOf(const char* suffix) const;
    void Load();
    enum class LoadResult { Loaded, Absent, Damaged, Blocked };
    // Reads and checks one candidate; a damaged one is moved aside, an unreadable one blocks.
    LoadResult TryLoad(const std::filesystem::path& path, std::string& text);
    void MoveAside(const std::filesystem::path& path, const std::string& reason);
    // One file step of a commit: empty when it worked, else the failure naming the step.
    static std::string Step(std::error_code ec, const char* what, const std::filesystem::path& path);
    // A rename may only replace a regular file (or nothing).
    std::string CheckReplaceable(const std::filesystem::path& path);
    bool Fail(std::string failure);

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
    std::string _lastFailure;
    std::string _openError;
    bool _logFailures = true;
};

} // namespace wg
