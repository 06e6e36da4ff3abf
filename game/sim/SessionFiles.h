#pragma once
// The session's files (a content folder, a --level file, saved progress in a file) and its
// stand-in sound in a source of their own: the web page, whose content is compiled in, whose
// progress the browser keeps and whose sound is its own OpenAL, links SessionFilesNone.cpp
// instead, so neither file system code nor the headless recorder reaches it.
#include <filesystem>
#include <memory>
#include <string>

namespace wg {
class AudioBackend;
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
// The sound of a session whose program gives none: the headless recorder (nothing is heard, every
// voice is recorded), or nullptr, when nothing plays until the program installs its own.
std::unique_ptr<AudioBackend> OpenSessionAudio();

} // namespace wg::sim
