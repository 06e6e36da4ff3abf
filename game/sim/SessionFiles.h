#pragma once
// The session's files (a content folder, a --level file, saved progress in a file) and its
// stand-in sound in a source of their own: the web page, whose content is compiled in, whose
// progress the browser keeps and whose sound is its own OpenAL, links SessionFilesNone.cpp
// instead, so neither file system code nor the headless recorder reaches it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wg {
class AudioBackend;
class FilePrefsBackend;
class PrefsBackend;
class ResourceStore;
} // namespace wg

namespace wg::sim {

std::unique_ptr<ResourceStore> OpenContentRoot(const std::filesystem::path& root);
// Reads a --level file and checks it as a shipped level is checked: false with one line naming
// the file and its first error when it cannot be read or is not a playable level.
bool ReadLevelFile(const std::filesystem::path& path, std::string& text, std::string& error);
// Checks the shipped level list (levelSettings of `settingsFile`) and every level it names, before
// the first is played: false with one line naming the first error. The web page's twin checks
// nothing: its levels are the content folder compiled in, which the tests hold to these checks.
bool CheckShippedLevels(const std::vector<std::string>& levels, int loopLevelsFromLevel,
                        const std::string& settingsFile, std::string& error);
// Saved progress in `file`, its commits reported by the session rather than logged; `opened` is
// the same store as a file store. nullptr with one line when the file cannot be used.
std::unique_ptr<PrefsBackend> OpenPrefsFile(const std::filesystem::path& file, FilePrefsBackend*& opened,
                                            std::string& error);
// The sound of a session whose program gives none: the headless recorder (nothing is heard, every
// voice is recorded), or nullptr, when nothing plays until the program installs its own.
std::unique_ptr<AudioBackend> OpenSessionAudio();

} // namespace wg::sim
