#pragma once
// Content compiled into the program: the web build has no file system, so the build turns every
// content file into a table of bytes (cmake/EmbedContent.cmake) and this store serves it through
// the same interface as the folder store.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"

namespace wg {

struct EmbeddedFile {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

class EmbeddedResourceStore final : public ResourceStore {
public:
    explicit EmbeddedResourceStore(std::span<const EmbeddedFile> files) : _files(files) {}
    bool ReadText(std::string_view relativePath, std::string& out, std::string& error) const override;
    // The bytes in place, without a copy; empty when the file is not there.
    std::string_view View(std::string_view relativePath) const;
    std::string Describe(std::string_view relativePath) const override;

private:
    const EmbeddedFile* Find(std::string_view relativePath) const;
    std::span<const EmbeddedFile> _files;
};

// The shipped content folder, defined by the generated source of the wobblegrid-content library.
std::span<const EmbeddedFile> EmbeddedContentFiles();

} // namespace wg
