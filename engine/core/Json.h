#pragma once
// The program's one JSON value, reader and writer: settings, levels, atlases, saved preferences,
// analytics lines and traces all go through here.
//
// Numbers keep the kind the text gave them: digits alone are an integer (Unsigned when not
// negative, Integer when negative), a fraction or an exponent makes a Float, and so does an
// integer too large for 64 bits. Objects keep their members in the order of the text (or of
// insertion); a writer may sort them.
//
// Nothing here throws, and no text crashes the reader: a key given twice, nesting deeper than
// kMaxJsonDepth, bad UTF-8 or escapes and numbers beyond a double are each refused with the
// line, column and reason.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace wg {

class Json;
using JsonMember = std::pair<std::string, Json>;

class Json {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, Text, Array, Object };

    Json() noexcept {}
    Json(std::nullptr_t) noexcept {}
    Json(bool value) noexcept : _kind(Kind::Bool) { _bool = value; }
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    Json(T value) noexcept {
        if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Integer;
            _int = static_cast<int64_t>(value);
        } else {
            _kind = Kind::Unsigned;
            _uint = static_cast<uint64_t>(value);
        }
    }
    // A float is kept as the double that holds it exactly.
    Json(float value) noexcept : _kind(Kind::Float) { _float = static_cast<double>(value); }
    Json(double value) noexcept : _kind(Kind::Float) { _float = value; }
    Json(const char* text) : Json(std::string_view(text)) {}
    Json(std::string_view text);
    Json(const std::string& text) : Json(std::string_view(text)) {}
    Json(std::string&& text);
    Json(std::vector<Json> items);
    Json(std::vector<JsonMember> members);
    template <class T>
        requires(!std::is_same_v<T, Json> && !std::is_same_v<T, JsonMember>)
    Json(const std::vector<T>& items) : Json(std::vector<Json>(items.begin(), items.end())) {}

    static Json MakeArray(std::initializer_list<Json> items = {});
    // Keys as views: the callers' literals become strings once, in here, not at every call.
    static Json MakeObject(std::initializer_list<std::pair<std::string_view, Json>> members = {});

    Json(const Json& other);
    Json(Json&& other) noexcept : _kind(other._kind), _uint(other._uint) { other._kind = Kind::Null; }
    Json& operator=(const Json& other);
    Json& operator=(Json&& other) noexcept;
    ~Json() { Release(); }

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsBool() const { return _kind == Kind::Bool; }
    bool IsNumber() const { return _kind == Kind::Integer || _kind == Kind::Unsigned || _kind == Kind::Float; }
    // Integer or Unsigned: digits without a fraction or exponent.
    bool IsInteger() const { return _kind == Kind::Integer || _kind == Kind::Unsigned; }
    bool IsUnsigned() const { return _kind == Kind::Unsigned; }
    bool IsFloat() const { return _kind == Kind::Float; }
    bool IsText() const { return _kind == Kind::Text; }
    bool IsArray() const { return _kind == Kind::Array; }
    bool IsObject() const { return _kind == Kind::Object; }

    // The value as the type asks, converting between number kinds as a cast does; a value of
    // another kind gives false, 0 or the empty text.
    bool Bool() const { return _kind == Kind::Bool && _bool; }
    int64_t Int() const;
    uint64_t Uint() const;
    double Number() const;
    const std::string& Text() const;

    // Items of an array or members of an object; 0 for anything else.
    size_t Size() const;
    bool Empty() const { return Size() == 0; }

    // Arrays. Push makes a null an empty array first.
    const std::vector<Json>& Items() const;
    const Json& operator[](size_t index) const { return Items()[index]; }
    Json& operator[](size_t index);
    Json& Push(Json value);
    Json& Back() { return (*_items).back(); }
    // True when the array had that item.
    bool RemoveItem(size_t index);

    // Objects. The non-const operator[] makes a null an empty object and adds a missing member
    // (as null, at the end); the const one gives null for a missing member.
    const std::vector<JsonMember>& Members() const;
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    Json& operator[](std::string_view key);
    const Json& operator[](std::string_view key) const;
    // True when the member was there.
    bool Erase(std::string_view key);

    // Same kind of content and the same values; numbers compare by value whatever their kind,
    // members whatever their order.
    bool operator==(const Json& other) const;

    // Compact text (no blanks), members in their order; see WriteJson for the other forms.
    std::string Dump() const;

private:
    void Release() noexcept;

    Kind _kind = Kind::Null;
    union {
        bool _bool;
        int64_t _int;
        uint64_t _uint = 0;
        double _float;
        std::string* _text;
        std::vector<Json>* _items;
        std::vector<JsonMember>* _members;
    };
};

// Deeper nesting is refused: the reader and a value's destructor recurse once a level.
inline constexpr int kMaxJsonDepth = 128;

// Why a text was refused: the first problem found, where it is and, for a key given twice, the
// member's path (`field`, as "goals[1].colorType").
struct JsonParseError {
    std::string reason;
    size_t line = 0;
    size_t column = 0; // in bytes, from 1; one past the last character at the end of the text
    size_t byte = 0;
    bool duplicateKey = false;
    std::string field;

    // "parse error at line 3, column 13: <reason>"
    std::string Message() const;
};

// The document in `text` (all of it: only blanks may follow), or nullopt with `error` filled when
// given. A UTF-8 byte order mark at the start is skipped.
std::optional<Json> ParseJson(std::string_view text, JsonParseError* error = nullptr);

struct JsonWriteOptions {
    // Below 0: everything on one line without blanks. Else one item or member a line, indented by
    // this many spaces a level, ": " after keys.
    int indent = -1;
    // Members by their keys' bytes instead of their order.
    bool sortKeys = false;
    // Every character beyond ASCII written as \uXXXX.
    bool asciiOnly = false;
};

// Texts that are not UTF-8 are written with U+FFFD in place of each bad sequence; numbers that are
// not finite as null. Floats are written in the shortest form the digit generator finds that
// reads back to the same double, always with a fraction or an exponent ("2.0", "1e+20").
std::string WriteJson(const Json& value, const JsonWriteOptions& options = {});
void AppendJson(std::string& out, const Json& value, const JsonWriteOptions& options = {});
// A number as WriteJson writes it.
std::string JsonNumberText(const Json& number);

} // namespace wg
