#pragma once
// The resource store: content files (settings, levels) by path relative to the content root.
// Desktop and simulator read a folder; the web build compiles the same files into the binary.
// Paths come from content files, so they are confined to the root: absolute paths and ".."
// components are refused.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace wg {

class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // False with a reason when the file is missing or unreadable.
    virtual bool ReadText(std::string_view relativePath, std::string& out, std::string& error) const = 0;
    // How the store names a path in messages (a full path for files).
    virtual std::string Describe(std::string_view relativePath) const = 0;
};

class FolderResourceStore final : public ResourceStore {
public:
    explicit FolderResourceStore(std::filesystem::path root) : _root(std::move(root)) {}
    bool ReadText(std::string_view relativePath, std::string& out, std::string& error) const override;
    std::string Describe(std::string_view relativePath) const override;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

// Content files (levels, settings) are small; anything larger is refused before it is read, so a
// wrong path cannot make a program read for minutes or run out of memory.
inline constexpr size_t kMaxContentFileBytes = 1024 * 1024;

// Reads a whole content file. False, with one line naming the path and the reason, when it is
// missing, not a regular file (a directory, device or pipe: never opened in a way that blocks),
// larger than kMaxContentFileBytes, or unreadable.
bool ReadContentFile(const std::filesystem::path& path, std::string& out, std::string& error);

// True when the path is relative, non-empty and never leaves its root.
bool IsSafeRelativePath(std::string_view relativePath);

namespace Resources {
// The store stays owned by the caller; nullptr restores the default (the found content folder).
void SetStore(const ResourceStore* store);
// The store when none is set: the content folder FindContentRoot finds; on the web page, which
// has no folders, a store that has no files.
const ResourceStore& DefaultStore();
const ResourceStore& Store();
bool ReadText(std::string_view relativePath, std::string& out, std::string& error);
// Reads and parses; on failure the error names the file and the reason (with the line for
// syntax errors).
std::optional<Json> ReadJson(std::string_view relativePath, std::string& error);

// Where content is found: the command line's folder, else $WOBBLEGRID_CONTENT, else content/
// beside the executable, else the source tree's. Returns the first that exists.
std::filesystem::path FindContentRoot(const std::optional<std::string>& commandLine, const char* argv0);
// Where the content the build makes from content/ (the interface atlas) is found:
// $WOBBLEGRID_PACKED_CONTENT, else packed-content/ beside the executable, else the build's.
std::filesystem::path FindPackedContentRoot(const char* argv0);
} // namespace Resources

} // namespace wg
