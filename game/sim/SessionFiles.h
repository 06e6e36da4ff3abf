#pragma once
// The session's files (a content folder, a --level file, saved progress in a file) in a source of
// their own: the web page, whose content is compiled in and whose progress the browser keeps,
// links SessionFilesNone.cpp instead, so no file system code reaches it.
#include <filesystem>
#include <memory>
#include <string>

namespace wg {
class FilePrefsBackend;
class PrefsBackend;
class ResourceStore;
} // namespace wg

namespace wg::sim {

std::unique_ptr<ResourceStore> OpenContentRoot(const std::filesystem::path& root);
// False with one line naming the file when it cannot be read.
bool ReadLevelFile(const std::filesystem::path& path, std::string& text, std::string& error);
// Saved progress in `file`, its commits reported by the session rather than logged; `opened` is
// the same store as a file store. nullptr with one line when the file cannot be used.
std::unique_ptr<PrefsBackend> OpenPrefsFile(const std::filesystem::path& file, FilePrefsBackend*& opened,
                                            std::string& error);

} // namespace wg::sim
