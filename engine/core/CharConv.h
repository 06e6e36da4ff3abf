#pragma once
// Floating-point text conversion with the exact behaviour of <charconv>, on every toolchain.
// Emscripten's libc++ has std::to_chars and std::from_chars only for integers; traces and logs
// must read byte for byte the same in the browser as natively, so where the standard library has
// the floating-point forms they are used, and elsewhere a replacement writes the same text
// (shortest digits that read back to the same value, 'f' or 'e' form, whichever is shorter).
#include <charconv>
#include <system_error>

namespace wg::CharConv {

// As std::to_chars(first, last, value): shortest round-trip text. Returns the end of the text,
// or nullptr when it does not fit.
char* Shortest(char* first, char* last, float value);
char* Shortest(char* first, char* last, double value);
// As std::to_chars(first, last, value, std::chars_format::fixed, decimals).
char* Fixed(char* first, char* last, double value, int decimals);
// As std::from_chars(first, last, value): no leading blanks or '+', '.' as the decimal point
// whatever the locale; ec is invalid_argument when no number starts at first and
// result_out_of_range (value untouched) when it overflows.
std::from_chars_result Parse(const char* first, const char* last, float& value);
std::from_chars_result Parse(const char* first, const char* last, double& value);

// As the C library's strtod and strtof in the "C" locale, exact, without its long-double
// arithmetic: leading blanks, a sign, decimal digits with a point and an exponent, inf, infinity,
// nan, nan(chars). Hexadecimal text is not read ("0x1p3" reads as 0 and stops at the x); nothing
// in the game writes it. errno is ERANGE on overflow and on an inexact result below the smallest
// normal number.
double ReadDouble(const char* text, char** end);
float ReadFloat(const char* text, char** end);
long double ReadLongDouble(const char* text, char** end);

// The replacement itself, always built so that native tests can hold it to the standard library.
namespace portable {
char* Shortest(char* first, char* last, float value);
char* Shortest(char* first, char* last, double value);
char* Fixed(char* first, char* last, double value, int decimals);
std::from_chars_result Parse(const char* first, const char* last, float& value);
std::from_chars_result Parse(const char* first, const char* last, double& value);
} // namespace portable

} // namespace wg::CharConv
