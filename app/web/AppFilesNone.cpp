// The web page's twin of app/game/AppFiles.cpp: a page has no files. Its content is compiled in,
// its pictures decoded by the browser and its progress kept by the browser's storage (WebGame
// supplies all three), so only the options that name an output file reach here, and they are
// refused.
#include "app/game/AppFiles.h"

#include "engine/analytics/AnalyticsBackend.h"
#include "engine/core/Resources.h"
#include "engine/ui/ImageSource.h"
#include "engine/core/TextFormat.h"

namespace wg::app {

bool OpenContentFolder(const std::optional<std::string>&, const char*, std::filesystem::path&,
                       std::unique_ptr<ResourceStore>&, std::string& error) {
    error = "content folder: the web page has its content compiled in";
    return false;
}

std::unique_ptr<ResourceStore> OpenPackedFolder(const char*) { return nullptr; }

std::unique_ptr<ui::ImageSource> OpenPackedPictures(const ResourceStore&) { return nullptr; }

bool CheckOutputFile(const char* option, const std::string& path, std::string& error) {
    error = TextFormat::Concat(option, " ", path, ": the web page writes no files");
    return false;
}

std::filesystem::path PrefsFileInDataFolder() { return {}; }

std::unique_ptr<AnalyticsBackend> OpenAnalyticsInDataFolder() { return nullptr; }

bool WriteScreenshotFile(const std::string& path, int, int, const std::vector<uint8_t>&, std::string& error) {
    error = TextFormat::Concat("--screenshot ", path, ": the web page writes no files");
    return false;
}

bool WriteTextFile(const std::string&, const std::string&) { return false; }

} // namespace wg::app
