#pragma once
// The engine's log: every line goes to one injectable sink (stderr in the programs, a capture in
// tests). Engine errors always reach it; category filtering is the game's log manager's business.
#include <string>
#include <string_view>
#include <vector>

namespace wg {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class StderrLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Keeps every line; tests read and clear it.
class CaptureLogSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Line>& Lines() const { return _lines; }
    size_t Count(LogLevel level) const;
    // Number of lines of that level containing the text.
    size_t CountContaining(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    std::string Joined() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
};

namespace Log {
// The sink stays owned by the caller; nullptr restores stderr.
void SetSink(LogSink* sink);
LogSink& Sink();
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
// The same for the two forms most lines come in: a call then passes one pointer, where a view
// made at the call site costs code at every one of the many calls.
void Info(const char* line);
void Warning(const char* line);
void Error(const char* line);
void Info(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);
} // namespace Log

} // namespace wg
