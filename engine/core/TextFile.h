#pragma once
// Whole-file reads and writes through the C library. Streams would pull the standard library's
// locale machinery into every program, which is most of what the web build would not need.
#include <filesystem>
#include <string>
#include <string_view>

namespace wg::TextFile {

enum class ReadResult { Ok, CannotOpen, ReadFailed };
ReadResult Read(const std::filesystem::path& path, std::string& out);

// Replaces the file, or appends to it; false when any byte did not reach it.
bool Write(const std::filesystem::path& path, std::string_view text);
bool Append(const std::filesystem::path& path, std::string_view text);

} // namespace wg::TextFile
