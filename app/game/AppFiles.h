#pragma once
// What the game program does with files: the content and packed folders, the data folder (saved
// progress and analytics), the screenshot and the trace. AppFiles.cpp is the desktop's; the web
// page links app/web/AppFilesNone.cpp instead, which has none (its content is compiled in and its
// progress kept by the browser), so no file system code reaches the page.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wg {
class AnalyticsBackend;
class ResourceStore;
namespace ui {
class ImageSource;
}
} // namespace wg

namespace wg::app {

// The content folder (--content, else the one found beside the program) as a store, with its root
// for the session. False with one line when it is missing or has no settings.
bool OpenContentFolder(const std::optional<std::string>& option, const char* argv0, std::filesystem::path& root,
                       std::unique_ptr<ResourceStore>& store, std::string& error);
// The packed content the build made (the interface atlas).
std::unique_ptr<ResourceStore> OpenPackedFolder(const char* argv0);
// The pictures of the packed content: its PNG files, decoded here. `packed` must outlive them.
std::unique_ptr<ui::ImageSource> OpenPackedPictures(const ResourceStore& packed);
// Whether `path`, given with `option`, can be written at the end (checked before anything runs).
bool CheckOutputFile(const char* option, const std::string& path, std::string& error);
// Saved progress and analytics live in the data folder.
std::filesystem::path PrefsFileInDataFolder();
std::unique_ptr<AnalyticsBackend> OpenAnalyticsInDataFolder();
bool WriteScreenshotFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error);
bool WriteTextFile(const std::string& path, const std::string& text);

} // namespace wg::app
