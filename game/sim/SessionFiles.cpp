/*
 * Opens the files a session runs on and turns the level checker's findings into one-line errors.
 * Both level functions load through LevelLoader, hand the result to LevelCheck and report just the
 * first error through FirstError.
 */
#include "game/sim/SessionFiles.h"

#include "engine/core/Resources.h"
#include "engine/headless/HeadlessAudioBackend.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "game/flow/LevelCheck.h"
#include "game/flow/LevelLoader.h"

namespace wg::sim {
namespace {

// The first error of a level as one line.
std::string FirstError(const LevelCheckResult& result) {
    for (const auto& finding : result.findings)
        if (finding.IsError()) return finding.Format(result.level);
    // Reached when the result is flagged as bad but no finding in it is an error, so the caller
    // still gets a line.
    return result.level + ": error";
}

} // namespace

std::unique_ptr<ResourceStore> OpenContentRoot(const std::filesystem::path& root) {
    return std::make_unique<FolderResourceStore>(root);
}

bool ReadLevelFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    if (!ReadContentFile(path, text, error)) return false;
    const LevelCheckResult checked = LevelCheck::CheckLoaded(LevelLoader::FromText(text, path.string()));
    if (checked.hasErrors) {
        error = FirstError(checked);
        return false;
    }
    return true;
}

bool CheckShippedLevels(const std::vector<std::string>& levels, int loopLevelsFromLevel,
                        const std::string& settingsFile, std::string& error) {
    // The list is judged first, and the levels are loaded only once it passes; the first bad one
    // ends the loop.
    const LevelCheckResult listCheck = LevelCheck::CheckLevelList(levels, loopLevelsFromLevel, settingsFile);
    if (listCheck.hasErrors) {
        error = FirstError(listCheck);
        return false;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelCheckResult checked = LevelCheck::CheckLoaded(LevelLoader::FromContent(levels[i]));
        if (checked.hasErrors) {
            // The entry is what to fix when the file it names is missing.
            error = settingsFile + ": field \"levelSettings.levels[" + std::to_string(i) + "]\": " + FirstError(checked);
            return false;
        }
    }
    return true;
}

std::unique_ptr<PrefsBackend> OpenPrefsFile(const std::filesystem::path& file, FilePrefsBackend*& opened,
                                            std::string& error) {
    // A bare name such as save.json has an empty parent path; made absolute, it splits into the
    // current folder and the file name.
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    auto prefs = std::make_unique<FilePrefsBackend>(absolute.parent_path(), absolute.filename().string());
    if (!prefs->OpenError().empty()) {
        error = prefs->OpenError();
        return nullptr;
    }
    prefs->SetLogFailures(false);
    // A borrowed pointer: it is valid only while the returned store lives, and is left untouched
    // on failure.
    opened = prefs.get();
    return prefs;
}

std::unique_ptr<AudioBackend> OpenSessionAudio() { return std::make_unique<HeadlessAudioBackend>(); }

} // namespace wg::sim
