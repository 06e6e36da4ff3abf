#include "engine/core/Resources.h"

#include <cstdlib>

#include "engine/core/TextFile.h"

namespace wg {

bool IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty()) return false;
    const std::filesystem::path p{std::string(relativePath)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return relativePath.find('\0') == std::string_view::npos;
}

bool FolderResourceStore::ReadText(std::string_view relativePath, std::string& out, std::string& error) const {
    if (!IsSafeRelativePath(relativePath)) {
        error = "path \"" + std::string(relativePath) + "\" must be relative to the content folder and stay inside it";
        return false;
    }
    const std::filesystem::path full = _root / std::string(relativePath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        error = full.string() + ": file not found";
        return false;
    }
    switch (TextFile::Read(full, out)) {
    case TextFile::ReadResult::Ok: return true;
    case TextFile::ReadResult::CannotOpen: error = full.string() + ": cannot be read"; return false;
    case TextFile::ReadResult::ReadFailed: error = full.string() + ": read failed"; return false;
    }
    return false;
}

std::string FolderResourceStore::Describe(std::string_view relativePath) const {
    return (_root / std::string(relativePath)).string();
}

namespace Resources {
namespace {
const ResourceStore* g_store = nullptr;
const ResourceStore& DefaultStore() {
    static FolderResourceStore store(FindContentRoot(std::nullopt, nullptr));
    return store;
}
} // namespace

void SetStore(const ResourceStore* store) { g_store = store; }
const ResourceStore& Store() { return g_store ? *g_store : DefaultStore(); }

bool ReadText(std::string_view relativePath, std::string& out, std::string& error) {
    return Store().ReadText(relativePath, out, error);
}

std::optional<nlohmann::json> ReadJson(std::string_view relativePath, std::string& error) {
    std::string text;
    if (!ReadText(relativePath, text, error)) return std::nullopt;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's byte offset is more useful than its "syntax error while parsing" preamble.
        size_t line = 1;
        const size_t upto = std::min(static_cast<size_t>(e.byte), text.size());
        for (size_t i = 0; i + 1 < upto; ++i) line += text[i] == '\n' ? 1u : 0u;
        error = Store().Describe(relativePath) + ": not valid JSON (line " + std::to_string(line) + ")";
        return std::nullopt;
    }
}

std::filesystem::path FindContentRoot(const std::optional<std::string>& commandLine, const char* argv0) {
    std::error_code ec;
    if (commandLine) return std::filesystem::path(*commandLine);
    if (const char* env = std::getenv("WOBBLEGRID_CONTENT"); env && *env) return std::filesystem::path(env);
    if (argv0 && *argv0) {
        const auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "content";
        if (!ec && std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path(WG_SOURCE_CONTENT_DIR);
}

std::filesystem::path FindPackedContentRoot(const char* argv0) {
    std::error_code ec;
    if (const char* env = std::getenv("WOBBLEGRID_PACKED_CONTENT"); env && *env) return std::filesystem::path(env);
    if (argv0 && *argv0) {
        const auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "packed-content";
        if (!ec && std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path(WG_PACKED_CONTENT_DIR);
}
} // namespace Resources

} // namespace wg
