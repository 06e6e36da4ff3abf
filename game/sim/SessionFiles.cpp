#include "game/sim/SessionFiles.h"

#include "engine/core/Resources.h"
#include "engine/headless/HeadlessAudioBackend.h"
#include "engine/prefs/FilePrefsBackend.h"

namespace wg::sim {

std::unique_ptr<ResourceStore> OpenContentRoot(const std::filesystem::path& root) {
    return std::make_unique<FolderResourceStore>(root);
}

bool ReadLevelFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    return ReadContentFile(path, text, error);
}

std::unique_ptr<PrefsBackend> OpenPrefsFile(const std::filesystem::path& file, FilePrefsBackend*& opened,
                                            std::string& error) {
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    auto prefs = std::make_unique<FilePrefsBackend>(absolute.parent_path(), absolute.filename().string());
    if (!prefs->OpenError().empty()) {
        error = prefs->OpenError();
        return nullptr;
    }
    prefs->SetLogFailures(false);
    opened = prefs.get();
    return prefs;
}

std::unique_ptr<AudioBackend> OpenSessionAudio() { return std::make_unique<HeadlessAudioBackend>(); }

} // namespace wg::sim
