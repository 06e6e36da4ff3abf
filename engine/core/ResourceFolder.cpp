// The content folder: FolderResourceStore, the default store and where the folders are found.
// A source of its own because the web page has no folders: it links engine/web/NoResourceFolder.cpp
// instead, so no file system code reaches it.
#include "engine/core/Resources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wg {

// out is assigned only after the whole file was read, so a failure leaves the caller's text as it
// was.
bool ReadContentFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = path.string() + ": " + why;
        return false;
    };
    // O_NONBLOCK keeps the open of a pipe without a writer from hanging, O_NOCTTY keeps a terminal
    // from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs
    // started by exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is a plain file, as in "a.json/b", so it is reported
        // as missing too.
        if (errno == ENOENT || errno == ENOTDIR) return fail("file not found");
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // read even if the path is replaced meanwhile.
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
            // A signal interrupted the read before any data arrived, so it is simply tried again.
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

// The check must come before the join: operator/ drops _root when the right side is absolute, so
// "/srv/content" / "/tmp/x" would give "/tmp/x".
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

const ResourceStore& DefaultStore() {
    // Built on first use and kept, so later changes to the environment variable have no effect.
    // With no argv0, the folder beside the executable is not considered.
    static FolderResourceStore store(FindContentRoot(std::nullopt, nullptr));
    return store;
}

std::filesystem::path FindContentRoot(const std::optional<std::string>& commandLine, const char* argv0) {
    std::error_code ec;
    if (commandLine) return std::filesystem::path(*commandLine);
    // A variable set to an empty string counts as unset. A folder named here or on the command
    // line is returned without testing that it exists.
    if (const char* env = std::getenv("WOBBLEGRID_CONTENT"); env && *env) return std::filesystem::path(env);
    if (argv0 && *argv0) {
        // A relative argv0 is resolved against the current directory, so this must run before the
        // program changes directory.
        const auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "content";
        if (!ec && std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path(WG_SOURCE_CONTENT_DIR);
}

// Follows the same order as FindContentRoot, without a command-line choice.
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
