/*
 * Formats log lines and hands them to the one process-wide sink in g_sink. The const char* and
 * std::string overloads forward to the string_view ones, which make one virtual Write call on the
 * current sink. StderrLogSink writes at once; CaptureLogSink stores lines in order, and its
 * queries scan them linearly.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace wg {

void StderrLogSink::Write(LogLevel level, std::string_view line) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // One write per line, so lines of a program and its children never interleave mid-line.
    std::string text = prefix;
    text.append(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The text is copied because the view may point into a temporary of the caller.
void CaptureLogSink::Write(LogLevel level, std::string_view line) { _lines.push_back({level, std::string(line)}); }

size_t CaptureLogSink::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& l : _lines) n += l.level == level ? 1u : 0u;
    return n;
}

size_t CaptureLogSink::CountContaining(LogLevel level, std::string_view text) const {
    size_t n = 0;
    // An empty text is found in every line, so the result then equals Count(level).
    for (const auto& l : _lines) n += (l.level == level && l.text.find(text) != std::string::npos) ? 1u : 0u;
    return n;
}

bool CaptureLogSink::Contains(std::string_view text) const {
    for (const auto& l : _lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

std::string CaptureLogSink::Joined() const {
    std::string out;
    for (const auto& l : _lines) {
        out += l.text;
        out += '\n';
    }
    return out;
}

namespace {
StderrLogSink g_stderrSink;
LogSink* g_sink = &g_stderrSink;
} // namespace

namespace Log {
// g_sink never becomes null, so the calls below use it unchecked. A caller must replace its sink
// before destroying it.
void SetSink(LogSink* sink) { g_sink = sink ? sink : &g_stderrSink; }
LogSink& Sink() { return *g_sink; }
void Info(std::string_view line) { g_sink->Write(LogLevel::Info, line); }
void Warning(std::string_view line) { g_sink->Write(LogLevel::Warning, line); }
void Error(std::string_view line) { g_sink->Write(LogLevel::Error, line); }
// The explicit view selects the other overload; passing line itself would recurse forever.
void Info(const char* line) { Info(std::string_view(line)); }
void Warning(const char* line) { Warning(std::string_view(line)); }
void Error(const char* line) { Error(std::string_view(line)); }
void Info(const std::string& line) { Info(std::string_view(line)); }
void Warning(const std::string& line) { Warning(std::string_view(line)); }
void Error(const std::string& line) { Error(std::string_view(line)); }
} // namespace Log

} // namespace wg
