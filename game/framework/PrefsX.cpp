/*
 * Turns typed values into the integers and texts that PlayerPrefs holds, and back. The counters
 * share one path: read the stored integer, compute in 64 bits, then clamp and save through Store.
 * Dates pass through a fixed text form, and the header's list and record templates reach storage
 * through ReadJson and WriteJson. A text that cannot be read is logged but left in storage, so it
 * is reported again on the next read until something overwrites it.
 */
#include "game/framework/PrefsX.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace wg {
namespace {
// Clamps to the int32 range: 2147483647 + 1 arrives as 2147483648 and comes back as 2147483647.
int32_t Saturate(int64_t value) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < lo ? lo : value > hi ? hi : value);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads a field of minDigits..maxDigits digits at `pos`, then the separator (if any).
bool ReadField(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits, char separator, int& out) {
    // Stops after maxDigits, so a surplus digit is left to fail the separator test: "123/" with a
    // limit of 2 reads 12, then finds '3' where '/' is due.
    size_t end = pos;
    while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - pos < minDigits) return false;
    // The result needs no check: the range holds nothing but digits, at most four with the callers
    // below, which fits an int.
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    if (separator == '\0') return true;
    if (pos >= text.size() || text[pos] != separator) return false;
    ++pos;
    return true;
}
} // namespace

bool PrefsX::GetBool(std::string_view key, bool defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsX::SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

// Differs from GetBool for stray values: a stored 7 with a default of true gives true here and
// false there.
bool PrefsX::GetSwitch(std::string_view key, bool defaultValue) {
    const int32_t stored = PlayerPrefs::GetInt(key, defaultValue ? 1 : 0);
    if (stored == 0 || stored == 1) return stored == 1;
    return defaultValue;
}

int32_t PrefsX::Store(std::string_view key, int64_t value) {
    const int32_t stored = Saturate(value);
    PlayerPrefs::SetInt(key, stored);
    return stored;
}

int32_t PrefsX::Increment(std::string_view key, int32_t defaultValue) {
    // Widened before the addition, since adding 1 to the largest int32 would overflow before Store
    // could clamp it.
    return Store(key, int64_t{PlayerPrefs::GetInt(key, defaultValue)} + 1);
}

int32_t PrefsX::Increase(std::string_view key, int32_t defaultValue, int32_t value) {
    return Store(key, int64_t{PlayerPrefs::GetInt(key, defaultValue)} + value);
}

int32_t PrefsX::Decrease(std::string_view key, int32_t defaultValue, int32_t value) {
    return Store(key, int64_t{PlayerPrefs::GetInt(key, defaultValue)} - value);
}

int32_t PrefsX::IncrementModulo(std::string_view key, int32_t defaultValue, int32_t modulo) {
    const int64_t next = int64_t{PlayerPrefs::GetInt(key, defaultValue)} + 1;
    // With modulo 5, a stored 4 becomes 5 % 5 = 0, while a stored -3 becomes -2 % 5 = -2.
    return Store(key, modulo == 0 ? next : next % modulo);
}

std::string PrefsX::FormatDateTime(const DateTime& value) {
    char buffer[64];
    // The padding matters for the year: 7 is written as 0007, and ParseDateTime insists on four
    // year digits.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", value.month, value.day, value.year,
                  value.hour, value.minute, value.second);
    return buffer;
}

std::optional<DateTime> PrefsX::ParseDateTime(std::string_view text) {
    DateTime t;
    size_t pos = 0;
    // The fields share pos, so they must be read in text order. The final size test refuses
    // trailing characters.
    if (!ReadField(text, pos, 1, 2, '/', t.month) || !ReadField(text, pos, 1, 2, '/', t.day) ||
        !ReadField(text, pos, 4, 4, ' ', t.year) || !ReadField(text, pos, 1, 2, ':', t.hour) ||
        !ReadField(text, pos, 1, 2, ':', t.minute) || !ReadField(text, pos, 1, 2, '\0', t.second) ||
        pos != text.size())
        return std::nullopt;
    // The month is tested before DaysInMonth uses it. 02/29/2024 passes and 02/29/2023 does not.
    // Lower bounds for the time are not needed, as ReadField takes no minus sign.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

DateTime PrefsX::GetDateTime(std::string_view key, const DateTime& defaultValue) {
    const std::string text = PlayerPrefs::GetString(key, "");
    if (text.empty()) return defaultValue;
    if (auto parsed = ParseDateTime(text)) return *parsed;
    ReportBadText(key, "\"" + text + "\" is not a date in the form MM/dd/yyyy HH:mm:ss");
    return defaultValue;
}

void PrefsX::SetDateTime(std::string_view key, const DateTime& value) {
    PlayerPrefs::SetString(key, FormatDateTime(value));
}

std::optional<Json> PrefsX::ReadJson(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // A key that exists but holds no text is reported, whereas GetDateTime treats an empty text as
    // absent.
    const std::string text = PlayerPrefs::GetString(key, "");
    JsonParseError bad;
    std::optional<Json> document = ParseJson(text, &bad);
    if (!document)
        ReportBadText(key, text.empty() ? std::string_view("the key holds no text") : std::string_view(bad.Message()));
    return document;
}

void PrefsX::WriteJson(std::string_view key, const Json& json) {
    // The wg:: prefix is required: inside the class the plain name means this member function.
    // Sorted keys give equal data the same text.
    PlayerPrefs::SetString(key, wg::WriteJson(json, {.indent = -1, .sortKeys = true}));
}

void PrefsX::ReportBadText(std::string_view key, std::string_view reason) {
    Log::Error("prefs: key \"" + std::string(key) + "\" cannot be read (" + std::string(reason) +
               "); the default is used");
}

} // namespace wg
