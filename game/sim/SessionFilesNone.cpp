// The web page's twin of SessionFiles.cpp: a page has no files. Its program always gives the
// session the compiled-in content and the browser's storage, so these only answer a mistake; and
// its sound is emscripten's OpenAL, installed after the first frame, before which nothing plays.
#include "game/sim/SessionFiles.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFormat.h"
#include "engine/prefs/PrefsBackend.h"

namespace wg::sim {
namespace {

class NoFolder final : public ResourceStore {
public:
    bool ReadText(std::string_view relativePath, std::string&, std::string& error) const override {
        error = TextFormat::Concat(Describe(relativePath), ": the web page has no content folder");
        return false;
    }
    std::string Describe(std::string_view relativePath) const override { return std::string(relativePath); }
};

} // namespace

std::unique_ptr<ResourceStore> OpenContentRoot(const std::filesystem::path&) { return std::make_unique<NoFolder>(); }

bool ReadLevelFile(const std::filesystem::path& path, std::string&, std::string& error) {
    error = TextFormat::Concat(path.string(), ": the web page reads no files");
    return false;
}

bool CheckShippedLevels(const std::vector<std::string>&, int, const std::string&, std::string&) { return true; }

std::unique_ptr<PrefsBackend> OpenPrefsFile(const std::filesystem::path& file, FilePrefsBackend*&, std::string& error) {
    error = TextFormat::Concat(file.string(), ": the web page keeps progress in the browser's storage, not in files");
    return nullptr;
}

std::unique_ptr<AudioBackend> OpenSessionAudio() { return nullptr; }

} // namespace wg::sim
