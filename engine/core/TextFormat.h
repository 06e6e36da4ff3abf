#pragma once
// The text form of values in logs and traces. It must read the same on every machine and in every
// locale, so nothing here goes through iostreams or printf: numbers use '.' and the shortest text
// that reads back to the same value, vectors use two decimals.
//
// Hooks, found by argument-dependent lookup in the value's namespace:
//   std::string_view EnumName(E)    an enum prints by name (an empty name prints the number);
//   std::string ToString(const T&)  any other type prints through it (a member ToString() also works).
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>

namespace wg::TextFormat {

std::string Integer(long long value);
std::string Unsigned(unsigned long long value);
// Shortest round-trip form: 0.1f -> "0.1", 2.0f -> "2", NaN -> "NaN", infinities -> "Infinity".
std::string Number(float value);
std::string Number(double value);
// Fixed decimals, rounded on the exact binary value; a result of minus zero prints without sign.
std::string Fixed(float value, int decimals);
std::string Vector(const glm::vec2& v); // "(x, y)"
std::string Vector(const glm::vec3& v); // "(x, y, z)"
std::string Vector(const glm::vec4& v); // "(x, y, z, w)"
inline std::string Bool(bool value) { return value ? "True" : "False"; }

namespace detail {
void Append(std::string& text, const char* part);
void Append(std::string& text, const std::string& part);
void Append(std::string& text, std::string_view part);
void AppendSigned(std::string& text, long long value);
void AppendUnsigned(std::string& text, unsigned long long value);
// Whole numbers only: a char or a bool here is a mistake, not a number.
template <std::integral T>
requires(!std::is_same_v<T, char> && !std::is_same_v<T, bool>) void Append(std::string& text, T value) {
    if constexpr (std::is_signed_v<T>) AppendSigned(text, static_cast<long long>(value));
    else AppendUnsigned(text, static_cast<unsigned long long>(value));
}
} // namespace detail

// One text from its parts (texts and whole numbers, numbers as Integer and Unsigned write them):
// how messages are built, where a chain of + makes and frees a temporary at every step.
// Concat("got ", n, " of ", name).
template <class... Parts>
std::string Concat(const Parts&... parts) {
    std::string text;
    (detail::Append(text, parts), ...);
    return text;
}

namespace detail {
template <class T>
concept HasEnumName = requires(T v) {
    { EnumName(v) } -> std::convertible_to<std::string_view>;
};
template <class T>
concept HasFreeToString = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasMemberToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
struct IsStdFunction : std::false_type {};
template <class Sig>
struct IsStdFunction<std::function<Sig>> : std::true_type {};
} // namespace detail

template <class T>
std::string ToText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return Bool(value);
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        return Integer(value);
    } else if constexpr (std::is_integral_v<V>) {
        return Unsigned(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        if constexpr (std::is_same_v<V, float>) return Number(value);
        else return Number(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (detail::HasEnumName<V>) {
            const std::string_view name = EnumName(value);
            if (!name.empty()) return std::string(name);
        }
        using U = std::underlying_type_t<V>;
        return ToText(static_cast<U>(value));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                         std::is_same_v<V, glm::vec4>) {
        return Vector(value);
    } else if constexpr (detail::IsStdFunction<V>::value || std::is_function_v<std::remove_pointer_t<V>>) {
        return "callback";
    } else if constexpr (detail::HasMemberToString<V>) {
        return value.ToString();
    } else if constexpr (detail::HasFreeToString<V>) {
        return ToString(value);
    } else {
        static_assert(sizeof(V) == 0, "no text form for this type: give it EnumName or ToString");
    }
}

} // namespace wg::TextFormat
