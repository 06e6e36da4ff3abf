/*
 * Confines content paths and sends reads to the store set by SetStore, or to DefaultStore while
 * g_store is null; ReadJson adds parsing on top of the same read.
 */
#include "engine/core/Resources.h"

#include "engine/core/Json.h"

namespace wg {

bool IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty()) return false;
    const std::filesystem::path p{std::string(relativePath)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Only a whole ".." component is refused: "a..b/c" passes, while "a/../b" fails although it
    // would stay inside.
    for (const auto& part : p)
        if (part == "..") return false;
    // System calls end a path at the first NUL, so the opened name would differ from the checked
    // one.
    return relativePath.find('\0') == std::string_view::npos;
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
