/*
 * Carries out the file steps of a preferences save with POSIX calls and turns each failure into an
 * error code. Paths are sorted by the kind of file they name, and reading and writing check that
 * kind again on the opened descriptor, because a path can change between a look and an open. Fd
 * owns each descriptor, so an early return still closes it. The steps are independent of each
 * other: a caller that wants a durable replacement has to write, sync the file, rename, and then
 * sync the directory.
 */
#include "engine/prefs/PrefsFileSystem.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wg {
namespace {

// Call it right after the failing call, before anything else can change errno. In a return
// statement it runs before Fd's destructor, whose close could overwrite the value.
std::error_code LastError() { return {errno, std::generic_category()}; }

class PrefsErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "prefs"; }
    std::string message(int) const override { return "not a regular file (a device, pipe or socket)"; }
};

PrefsFileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return PrefsFileKind::Regular;
    if (S_ISDIR(mode)) return PrefsFileKind::Directory;
    return PrefsFileKind::Other;
}

// Meant for kinds other than Regular and Missing, since both of those would also come out as
// NotARegularFile().
std::error_code KindError(PrefsFileKind kind) {
    return kind == PrefsFileKind::Directory ? std::make_error_code(std::errc::is_a_directory)
                                            : PrefsFileSystem::NotARegularFile();
}

// Closes on every path out; a failing close still reports, since it can be the write's error.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return _fd; }
    std::error_code Close() {
        const int fd = _fd;
        // Cleared before the close, so the destructor cannot close the same number a second time,
        // even when this close fails.
        _fd = -1;
        return ::close(fd) == 0 ? std::error_code{} : LastError();
    }

private:
    int _fd;
};

class PosixPrefsFileSystem final : public PrefsFileSystem {
public:
    std::error_code CreateDirectories(const std::filesystem::path& dir) override {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        return ec;
    }

    bool Exists(const std::filesystem::path& path) override {
        std::error_code ec;
        // Looks at the link itself, so a dangling link counts as existing; a look that fails gives
        // false.
        return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
               !ec;
    }

    PrefsFileKind KindOf(const std::filesystem::path& path, std::error_code& ec) override {
        ec.clear();
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) return KindOfMode(st.st_mode);
        if (errno == ENOENT || errno == ENOTDIR) return PrefsFileKind::Missing;
        ec = LastError();
        return PrefsFileKind::Missing;
    }

    std::error_code ReadFile(const std::filesystem::path& path, std::string& out) override {
        out.clear();
        // Non-blocking, so that a pipe put in the file's place cannot hang the open.
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (fd.Get() < 0) return LastError();
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0) return LastError();
        // Checked on the open descriptor, so the answer holds for the very file being read,
        // whatever the path names by now.
        if (const PrefsFileKind kind = KindOfMode(st.st_mode); kind != PrefsFileKind::Regular) return KindError(kind);
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                // `out` may already hold the part read so far; its content counts only when no
                // error is returned.
                return LastError();
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        return fd.Close();
    }

    std::error_code WriteFile(const std::filesystem::path& path, std::string_view data) override {
        // Looked at before the open truncates anything: a device or pipe is never written through.
        std::error_code ec;
        const PrefsFileKind existing = KindOf(path, ec);
        if (ec) return ec;
        if (existing != PrefsFileKind::Regular && existing != PrefsFileKind::Missing) return KindError(existing);
        Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644));
        if (fd.Get() < 0) return LastError();
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0) return LastError();
        if (const PrefsFileKind kind = KindOfMode(st.st_mode); kind != PrefsFileKind::Regular) return KindError(kind);
        // One write may take fewer bytes than asked for, so the loop goes on from `done`: if 4 of
        // 10 bytes were taken, the next call offers 6 from offset 4.
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd.Get(), data.data() + done, data.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return LastError();
            }
            done += static_cast<size_t>(n);
        }
        return fd.Close();
    }

    std::error_code SyncFile(const std::filesystem::path& path) override {
        // fsync acts on the file itself, so a new descriptor flushes what the write left behind.
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.Get() < 0) return LastError();
        if (::fsync(fd.Get()) != 0) return LastError();
        return fd.Close();
    }

    std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : LastError();
    }

    std::error_code SyncDirectory(const std::filesystem::path& dir) override {
        Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.Get() < 0) return LastError();
        if (::fsync(fd.Get()) != 0) return LastError();
        return fd.Close();
    }
};

} // namespace

std::error_code PrefsFileSystem::NotARegularFile() {
    // Static because an error_code keeps only a reference to its category, which must outlive
    // every copy of the code.
    static const PrefsErrorCategory category;
    // The value is 1 because an error_code of 0 tests as no error.
    return {1, category};
}

PrefsFileSystem& PrefsFileSystem::Real() {
    static PosixPrefsFileSystem fs;
    return fs;
}

} // namespace wg
