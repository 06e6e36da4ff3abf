/*
 * Looks content up by path in a table of files held in memory. Both readers first refuse a path
 * that fails IsSafeRelativePath, then share one linear search over the table. ReadText copies the
 * bytes out and explains a failure in words, while View points straight at the table's bytes and
 * reports failure only as an empty view.
 */
#include "engine/core/EmbeddedResources.h"
#include "engine/core/TextFormat.h"

namespace wg {

const EmbeddedFile* EmbeddedResourceStore::Find(std::string_view relativePath) const {
    // Content paths may spell a folder as "a/./b"; the table holds the plain form.
    std::string plain(relativePath);
    // Erasing two characters leaves one slash, so "a/././b" becomes "a/./b" and then "a/b".
    for (size_t at; (at = plain.find("/./")) != std::string::npos;) plain.erase(at, 2);
    // One removal is enough for "././a", since the loop has already cut it to "./a".
    if (plain.starts_with("./")) plain.erase(0, 2);
    for (const EmbeddedFile& file : _files)
        if (plain == file.path) return &file;
    return nullptr;
}

bool EmbeddedResourceStore::ReadText(std::string_view relativePath, std::string& out, std::string& error) const {
    if (!IsSafeRelativePath(relativePath)) {
        error =
            TextFormat::Concat("path \"", relativePath, "\" must be relative to the content folder and stay inside it");
        return false;
    }
    const EmbeddedFile* file = Find(relativePath);
    if (!file) {
        error = TextFormat::Concat(Describe(relativePath), ": file not found");
        return false;
    }
    out.assign(reinterpret_cast<const char*>(file->data), file->size);
    return true;
}

std::string_view EmbeddedResourceStore::View(std::string_view relativePath) const {
    if (!IsSafeRelativePath(relativePath)) return {};
    const EmbeddedFile* file = Find(relativePath);
    return file ? std::string_view(reinterpret_cast<const char*>(file->data), file->size) : std::string_view();
}

std::string EmbeddedResourceStore::Describe(std::string_view relativePath) const {
    return "content/" + std::string(relativePath);
}

} // namespace wg
