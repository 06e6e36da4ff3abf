/*
 * Pins the exact text that TextFormat gives for numbers, vectors, enums, callbacks and user types,
 * alone through ToText and joined through Concat. The local types each offer a different way to be
 * turned into text, so the table also covers which conversion is chosen. A second test repeats
 * some float cases under a locale with a decimal comma.
 */
#include "engine/core/TextFormat.h"

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace wg {
namespace {

enum class Named { First, Second };
// Returns an empty name for Second on purpose: that is the case in which the text falls back to
// the underlying number, 1.
std::string_view EnumName(Named n) { return n == Named::First ? "First" : ""; }
// Has no EnumName overload at all, so it reaches the number by a different route than
// Named::Second.
enum class Plain : int16_t { Seven = 7 };

// Converted through its member ToString, whereas Cell below relies on a free function in its
// namespace.
struct Point {
    int x = 0;
    std::string ToString() const { return "P" + std::to_string(x); }
};
struct Cell {
    int id = 0;
};
std::string ToString(const Cell& c) { return "cell#" + std::to_string(c.id); }

void Action() {}

TEST(TextFormat, ValuesReadTheSameEverywhere) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        std::string actual;
        const char* expected;
    };
    // 0.125 is exact in binary, so it is a true tie and goes to the even digit, 0.12; -0.001
    // rounds to zero and must lose its sign. An empty std::function reads like a filled one.
    // uint8_t counts as a number although char is a character, so -3 and 200 join to "-3200".
    const Row rows[] = {
        {TextFormat::ToText(0), "0"},
        {TextFormat::ToText(-42), "-42"},
        {TextFormat::ToText(std::numeric_limits<int>::min()), "-2147483648"},
        {TextFormat::ToText(uint64_t{18446744073709551615ull}), "18446744073709551615"},
        {TextFormat::ToText(0.1f), "0.1"},
        {TextFormat::ToText(2.0f), "2"},
        {TextFormat::ToText(-0.5f), "-0.5"},
        {TextFormat::ToText(1.0f / 3.0f), "0.33333334"},
        {TextFormat::ToText(0.1), "0.1"},
        {TextFormat::ToText(1e20f), "1e+20"},
        {TextFormat::ToText(nan), "NaN"},
        {TextFormat::ToText(inf), "Infinity"},
        {TextFormat::ToText(-inf), "-Infinity"},
        {TextFormat::ToText(true), "True"},
        {TextFormat::ToText(false), "False"},
        {TextFormat::ToText(glm::vec3(1.0f, 2.5f, -3.0f)), "(1.00, 2.50, -3.00)"},
        {TextFormat::ToText(glm::vec3(0.125f, 0.006f, 1234.567f)), "(0.12, 0.01, 1234.57)"}, // ties to even
        {TextFormat::ToText(glm::vec3(-0.001f, 0.0f, -0.0f)), "(0.00, 0.00, 0.00)"},
        {TextFormat::ToText(glm::vec2(0.5f, -1.0f)), "(0.50, -1.00)"},
        {TextFormat::ToText(glm::vec4(1.0f, 0.0f, 0.25f, 1.0f)), "(1.00, 0.00, 0.25, 1.00)"},
        {TextFormat::ToText(std::function<void()>([] {})), "callback"},
        {TextFormat::ToText(std::function<void()>()), "callback"},
        {TextFormat::ToText(&Action), "callback"},
        {TextFormat::ToText(Named::First), "First"},
        {TextFormat::ToText(Named::Second), "1"}, // no name: the number
        {TextFormat::ToText(Plain::Seven), "7"},
        {TextFormat::ToText(Point{3}), "P3"},
        {TextFormat::ToText(Cell{4}), "cell#4"},
        {TextFormat::ToText("text"), "text"},
        {TextFormat::ToText(std::string("owned")), "owned"},
        {TextFormat::ToText('x'), "x"},
        {TextFormat::Concat(), ""},
        {TextFormat::Concat("a", std::string("b"), std::string_view("c"), "", std::string()), "abc"},
        {TextFormat::Concat("got ", -42, " of ", size_t{7}), "got -42 of 7"},
        {TextFormat::Concat(std::numeric_limits<int64_t>::min(), " ", uint64_t{18446744073709551615ull}),
         "-9223372036854775808 18446744073709551615"},
        {TextFormat::Concat(int16_t{-3}, uint8_t{200}), "-3200"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected);
}

TEST(TextFormat, IgnoresTheProcessLocale) {
    // A locale with a decimal comma must not leak into the text, if the machine has one.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text behind the returned pointer may be overwritten by the next setlocale call, so it is
    // copied first.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
    EXPECT_EQ(TextFormat::ToText(1.5f), "1.5");
    EXPECT_EQ(TextFormat::ToText(glm::vec3(1.5f, 0, 0)), "(1.50, 0.00, 0.00)");
    // The locale belongs to the whole process and would reach later tests. The checks above are
    // EXPECT and not ASSERT so that a failure still gets to this line.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace wg
