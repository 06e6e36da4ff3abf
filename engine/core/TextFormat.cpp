/*
 * Writes each number into a stack buffer and makes the text from the filled part. Whole numbers go
 * through std::to_chars; floating-point values go through CharConv, with NaN and infinities turned
 * into words first. The vector forms build on Fixed, so their components share its rounding and
 * its handling of minus zero.
 */
#include "engine/core/TextFormat.h"

#include <charconv>
#include <cmath>

#include "engine/core/CharConv.h"

namespace wg::TextFormat {
namespace {
template <class F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    return std::string(buffer, CharConv::Shortest(buffer, buffer + sizeof buffer, value));
}
} // namespace

std::string Integer(long long value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code goes unchecked.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Unsigned(unsigned long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace detail {
void Append(std::string& text, const char* part) { text.append(part); }
void Append(std::string& text, const std::string& part) { text.append(part); }
void Append(std::string& text, std::string_view part) { text.append(part); }
// Appends straight from the buffer, sparing the temporary string that Integer would return.
void AppendSigned(std::string& text, long long value) {
    char buffer[24];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}
void AppendUnsigned(std::string& text, unsigned long long value) {
    char buffer[24];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}
} // namespace detail

std::string Number(float value) { return Shortest(value); }
std::string Number(double value) { return Shortest(value); }

std::string Fixed(float value, int decimals) {
    if (std::isnan(value) || std::isinf(value)) return Shortest(value);
    // Clamping keeps the text within the buffer: sign, 39 digits, point and 9 decimals make 50
    // characters.
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    // A float's fixed form is at most 39 integer digits plus the decimals.
    char buffer[64];
    std::string text(buffer, CharConv::Fixed(buffer, buffer + sizeof buffer, static_cast<double>(value), decimals));
    // -0.001 at two decimals gives "-0.00", which has no other digit than 0, so the sign goes;
    // "-0.05" keeps its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string Vector(const glm::vec2& v) { return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ")"; }

std::string Vector(const glm::vec3& v) {
    return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ", " + Fixed(v.z, 2) + ")";
}

std::string Vector(const glm::vec4& v) {
    return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ", " + Fixed(v.z, 2) + ", " + Fixed(v.w, 2) + ")";
}

} // namespace wg::TextFormat
