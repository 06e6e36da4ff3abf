#include "engine/core/Resources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Json.h"

namespace wg {

bool ReadContentFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = path.string() + ": " + why;
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail("file not found");
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) return fail("is a directory, not a file");
    if (!S_ISREG(st.st_mode)) return fail("is a device, pipe or socket, not a file");
    const std::string limit = "the limit for content files is " + std::to_string(kMaxContentFileBytes) + " bytes";
    if (static_cast<uint64_t>(st.st_size) > kMaxContentFileBytes)
        return fail("is " + std::to_string(st.st_size) + " bytes, too large; " + limit);
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        text.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (text.size() > kMaxContentFileBytes) return fail("grew past the limit while being read; " + limit);
    }
    out = std::move(text);
    return true;
}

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
    return ReadContentFile(_root / std::string(relativePath), out, error);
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

std::optional<Json> ReadJson(std::string_view relativePath, std::string& error) {
    std::string text;
    if (!ReadText(relativePath, text, error)) return std::nullopt;
    JsonParseError bad;
    std::optional<Json> document = ParseJson(text, &bad);
    if (!document)
        error = Store().Describe(relativePath) + ": not valid JSON (line " + std::to_string(bad.line) + ", column " +
                std::to_string(bad.column) + ": " + bad.reason + ")";
    return document;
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
