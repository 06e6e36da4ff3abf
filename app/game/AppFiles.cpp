/*
 * Opens the game's content and packed folders, checks output paths before a run and writes the
 * screenshot and trace at its end. The stores made here pass to the caller, who owns them, and the
 * pictures read from the packed store they are given. A check that refuses returns false with one
 * line in `error`; the plain text write returns only its result, so its caller words the message.
 */
#include "app/game/AppFiles.h"

#include <unistd.h>

#include "engine/analytics/FileAnalyticsBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"
#include "engine/gl/PngWriter.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/ui/PngImageSource.h"

namespace wg::app {
namespace {

namespace fs = std::filesystem;

// The error_code overloads keep file system errors from throwing, so a path that cannot be
// examined counts as missing and start-up ends with one line.
bool CheckContent(const fs::path& root, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = "content folder " + root.string() + ": not found";
        return false;
    }
    if (!fs::is_regular_file(root / "settings" / "GameSettings.json", ec)) {
        error = "content folder " + root.string() + ": has no settings/GameSettings.json";
        return false;
    }
    return true;
}

} // namespace

bool OpenContentFolder(const std::optional<std::string>& option, const char* argv0, fs::path& root,
                       std::unique_ptr<ResourceStore>& store, std::string& error) {
    root = Resources::FindContentRoot(option, argv0);
    // `root` is already set when this check fails; `store` is filled only on success.
    if (!CheckContent(root, error)) return false;
    store = std::make_unique<FolderResourceStore>(root);
    return true;
}

std::unique_ptr<ResourceStore> OpenPackedFolder(const char* argv0) {
    return std::make_unique<FolderResourceStore>(Resources::FindPackedContentRoot(argv0));
}

std::unique_ptr<ui::ImageSource> OpenPackedPictures(const ResourceStore& packed) {
    return std::make_unique<ui::PngImageSource>(packed);
}

// Creates nothing: an existing file must be writable itself, a new one needs a writable folder.
// The answer may be out of date by the end of the run, so the later writes still report their own
// failures.
bool CheckOutputFile(const char* option, const std::string& text, std::string& error) {
    const fs::path path(text);
    std::error_code ec;
    if (fs::exists(path, ec)) {
        if (fs::is_directory(path, ec)) {
            error = std::string(option) + " " + text + ": is a folder, not a file";
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = std::string(option) + " " + text + ": cannot be written (no permission)";
            return false;
        }
        return true;
    }
    // A bare "shot.png" has no parent path, so the current folder is checked; "out/shot.png"
    // checks "out".
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = std::string(option) + " " + text + ": the folder " + folder.string() + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = std::string(option) + " " + text + ": the folder " + folder.string() + " cannot be written";
        return false;
    }
    return true;
}

fs::path PrefsFileInDataFolder() { return ResolveDataDir() / FilePrefsBackend::kFileName; }

std::unique_ptr<AnalyticsBackend> OpenAnalyticsInDataFolder() {
    return std::make_unique<FileAnalyticsBackend>(ResolveDataDir());
}

bool WriteScreenshotFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error) {
    return gl::WritePng(path, width, height, rgba, error);
}

bool WriteTextFile(const std::string& path, const std::string& text) { return TextFile::Write(path, text); }

} // namespace wg::app
