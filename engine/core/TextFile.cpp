/*
 * Reads and writes whole files in binary mode, so bytes pass through without line-ending
 * translation, and reports failure through return values.
 */
#include "engine/core/TextFile.h"

#include <cstdio>

namespace wg::TextFile {
namespace {
bool WriteMode(const std::filesystem::path& path, std::string_view text, const char* mode) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // A write error may show only when fclose flushes the buffer, so both results count.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}
} // namespace

ReadResult Read(const std::filesystem::path& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ReadResult::CannotOpen;
    std::string text;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // fread returns 0 at the end and on error alike; only ferror tells them apart.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return ReadResult::ReadFailed;
    // Assigned only on success, so a failed read leaves the caller's text untouched.
    out = std::move(text);
    return ReadResult::Ok;
}

bool Write(const std::filesystem::path& path, std::string_view text) { return WriteMode(path, text, "wb"); }
bool Append(const std::filesystem::path& path, std::string_view text) { return WriteMode(path, text, "ab"); }

} // namespace wg::TextFile
