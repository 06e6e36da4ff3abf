/*
 * Index wrapping, range building, remapping, random draws and counter text, all without state of
 * their own; the random helpers advance the stream they are given.
 */
#include "game/utils/Extensions.h"

#include <cstdint>

#include "engine/core/TextFormat.h"

namespace wg {

int Extensions::CalculateCircleIndex(int index, int size) {
    if (size <= 0) return index;
    const int r = index % size;
    // The remainder takes the sign of the index: for size 5, -1 gives -1 and becomes 4, while -5
    // gives 0 and must stay 0 rather than become 5.
    return r != 0 && index <= 0 ? r + size : r;
}

std::vector<int> Extensions::CreateFillFromToArray(int from, int to) {
    std::vector<int> out;
    if (to <= from) return out;
    // Subtracting in 64 bits keeps a wide range, such as INT_MIN to INT_MAX, from overflowing int.
    out.reserve(static_cast<std::size_t>(static_cast<int64_t>(to) - from));
    for (int64_t v = from; v < to; ++v) out.push_back(static_cast<int>(v));
    return out;
}

float Extensions::Remap(float value, float from1, float to1, float from2, float to2) {
    const float span = to1 - from1;
    if (span == 0.0f) return from2;
    return (value - from1) / span * (to2 - from2) + from2;
}

float Extensions::Remap(int value, float from1, float to1, float from2, float to2) {
    // The cast selects the float overload; without it this would call itself.
    return Remap(static_cast<float>(value), from1, to1, from2, to2);
}

float Extensions::GetRandom(float v, RandomStream& random) { return random.Range(-v, v); }

float Extensions::GetRandom(glm::vec2 range, RandomStream& random) { return random.Range(range.x, range.y); }

glm::vec3 Extensions::GetRandomVector3(float r, RandomStream& random) {
    // Separate statements: the draw order must not depend on argument evaluation order.
    const float x = random.Range(-r, r);
    const float y = random.Range(-r, r);
    const float z = random.Range(-r, r);
    return {x, y, z};
}

std::string Extensions::GetAbbreviation(int n) {
    // 64-bit magnitude: |INT_MIN| does not fit an int.
    const int64_t magnitude = n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
    if (magnitude <= 999) return TextFormat::ToText(n);

    int64_t divisor = 1000;
    int decimals = 1;
    char suffix = 'K';
    // The suffix is chosen before rounding, which is why 999999 stays in K and shows as 1000K.
    if (magnitude > 999999999) {
        divisor = 1000000000;
        decimals = 3;
        suffix = 'B';
    } else if (magnitude > 999999) {
        divisor = 1000000;
        decimals = 2;
        suffix = 'M';
    }
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;

    // The value in units of the last decimal, rounded half away from zero.
    const int64_t scaled = magnitude * scale;
    // For 1050, scaled is 10500: 10 units and a remainder of 500, which doubled reaches 1000 and
    // rounds up to 11, shown as 1.1K.
    int64_t units = scaled / divisor;
    if ((scaled % divisor) * 2 >= divisor) ++units;

    std::string text = n < 0 ? "-" : "";
    text += TextFormat::ToText(units / scale);
    int64_t fraction = units % scale;
    if (fraction != 0) {
        std::string digits = TextFormat::ToText(fraction);
        // Restores leading zeros: 1050000 gives 105 units, so the fraction 5 becomes "05" and the
        // text 1.05M, not 1.5M.
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += '.';
        text += digits;
    }
    text += suffix;
    return text;
}

} // namespace wg
