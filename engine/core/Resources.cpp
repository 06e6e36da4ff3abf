#include "engine/core/Resources.h"

#include "engine/core/Json.h"

namespace wg {

// Split by hand on '/', the one separator of the platforms the game runs on: the library's path
// parser would be linked into the page for this check alone.
bool IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/' || relativePath.find('\0') != std::string_view::npos)
        return false;
    for (std::size_t start = 0; start <= relativePath.size();) {
        std::size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos) end = relativePath.size();
        if (relativePath.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

namespace Resources {
namespace {
const ResourceStore* g_store = nullptr;
} // namespace

void SetStore(const ResourceStore* store) { g_store = store; }
const ResourceStore& Store() { return g_store ? *g_store : DefaultStore(); }

bool ReadText(std::string_view relativePath, std::string& out, std::string& error) {
    return Store().ReadText(relativePath, out, error);
}

std::optional<Json> ReadJson(std::string_view relativePath, std::string& error) {
    std::string text;
    if (!ReadText(relativePath, text, error)) return std::nullopt;
    JsonParseError bad;
    std::optional<Json> document = ParseJson(text, &bad);
    // A failed read keeps the store's own message; only syntax errors are worded here.
    if (!document)
        error = Store().Describe(relativePath) + ": not valid JSON (line " + std::to_string(bad.line) + ", column " +
                std::to_string(bad.column) + ": " + bad.reason + ")";
    return document;
}

} // namespace Resources

} // namespace wg
