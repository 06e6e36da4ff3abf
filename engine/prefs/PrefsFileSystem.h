#pragma once
// The file steps a preferences commit is made of, behind an interface so that a test can stop a
// commit after any one of them and check what a restart finds. Every call reports failure through
// its error code and never throws.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace wg {

// What a path names, links followed.
enum class PrefsFileKind { Missing, Regular, Directory, Other };

class PrefsFileSystem {
public:
    virtual ~PrefsFileSystem() = default;

    virtual std::error_code CreateDirectories(const std::filesystem::path& dir) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    // Missing also when a folder on the way is a plain file. Any other failure to look (no
    // permission on the folder, a loop of links) is reported in `ec`.
    virtual PrefsFileKind KindOf(const std::filesystem::path& path, std::error_code& ec) = 0;
    // A missing file gives std::errc::no_such_file_or_directory. Only a regular file is read: a
    // directory gives is_a_directory, a device, pipe or socket gives NotARegularFile().
    virtual std::error_code ReadFile(const std::filesystem::path& path, std::string& out) = 0;
    // Creates or truncates the file and writes all of `data`; no flush to disk. A path that is
    // there and is not a regular file (nor a link to one) is refused, never written through.
    virtual std::error_code WriteFile(const std::filesystem::path& path, std::string_view data) = 0;
    // Flushes the file's data to the disk (fsync).
    virtual std::error_code SyncFile(const std::filesystem::path& path) = 0;
    // Atomically replaces `to`.
    virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Flushes the folder's entries, so that renames inside it survive a power cut.
    virtual std::error_code SyncDirectory(const std::filesystem::path& dir) = 0;

    // The machine's own file system (POSIX calls).
    static PrefsFileSystem& Real();
    // The error of a path that names a device, pipe or socket.
    static std::error_code NotARegularFile();
};

} // namespace wg
