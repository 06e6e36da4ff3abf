#pragma once
// Typed helpers over the stored preferences: booleans as the integers 1 and 0, counters, dates as
// invariant text, and arrays, lists and records as JSON text.
//
// Counters compute in 64 bits and saturate at the 32-bit limits, so a balance can never wrap from
// rich to broke. A stored text that its reader cannot take (a bad date, bad JSON) never throws:
// the call logs one error naming the key and returns the default (a new T, an empty list).
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"

namespace wg {

// A calendar date and wall-clock time, no time zone.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    auto operator<=>(const DateTime&) const = default;
};

class PrefsX {
public:
    template <class T>
    struct ArrayWrapper {
        std::vector<T> array;
    };
    template <class T>
    struct ListWrapper {
        std::vector<T> list;
    };

    // True exactly when the stored integer is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    // A player's switch: 1 on, 0 off; anything else stored (a damaged or foreign value) reads as
    // the default and is left as it is until the player flips the switch.
    static bool GetSwitch(std::string_view key, bool defaultValue);

    // Each stores and returns the new value.
    static int32_t Increment(std::string_view key, int32_t defaultValue);
    static int32_t Increase(std::string_view key, int32_t defaultValue, int32_t value);
    static int32_t Decrease(std::string_view key, int32_t defaultValue, int32_t value);
    // (value + 1) remainder modulo, the remainder taking the sign of the value; a modulo of 0
    // stores the plain increment.
    static int32_t IncrementModulo(std::string_view key, int32_t defaultValue, int32_t modulo);

    // Stored as "MM/dd/yyyy HH:mm:ss"; an absent or empty text gives the default.
    static DateTime GetDateTime(std::string_view key, const DateTime& defaultValue);
    static void SetDateTime(std::string_view key, const DateTime& value);
    static std::string FormatDateTime(const DateTime& value);
    // Nothing when the text is not a real date and time in that form.
    static std::optional<DateTime> ParseDateTime(std::string_view text);

    template <class T>
    static std::vector<T> GetArray(std::string_view key, const std::vector<T>& defaultValues) {
        return ReadMember<T>(key, "array", defaultValues);
    }
    template <class T>
    static void SetArray(std::string_view key, const std::vector<T>& values) {
        WriteMember(key, "array", values);
    }

    template <class T>
    static std::vector<T> GetList(std::string_view key) {
        return ReadMember<T>(key, "list", {});
    }
    template <class T>
    static std::vector<T> GetList(std::string_view key, const std::vector<T>& defaultValues) {
        return ReadMember<T>(key, "list", defaultValues);
    }
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& values) {
        WriteMember(key, "list", values);
    }
    template <class T>
    static void AddValueToList(std::string_view key, const T& value) {
        AddValueToList<T>(key, {}, value);
    }
    template <class T>
    static void AddValueToList(std::string_view key, const std::vector<T>& defaultValues, const T& value) {
        std::vector<T> values = GetList<T>(key, defaultValues);
        values.push_back(value);
        SetList(key, values);
    }

    // A record T converts through two functions beside it, found by argument-dependent lookup:
    //   Json ToJson(const T&);   bool FromJson(const Json&, T&);   (false: the text is not a T)
    template <class T>
    static T Read(std::string_view key) {
        std::optional<Json> json = ReadJson(key);
        if (!json) return T{};
        T out{};
        if (!FromJson(*json, out)) {
            ReportBadText(key, "the stored text is not of the record's shape");
            return T{};
        }
        return out;
    }
    template <class T>
    static void Write(std::string_view key, const T& data) {
        WriteJson(key, ToJson(data));
    }

private:
    // Nothing when the key is absent; a text that is not JSON is reported and gives nothing.
    static std::optional<Json> ReadJson(std::string_view key);
    static void WriteJson(std::string_view key, const Json& json);
    static void ReportBadText(std::string_view key, std::string_view reason);
    static int32_t Store(std::string_view key, int64_t value);

    // A list item as T, with the conversions the stored lists have always had: any number or
    // boolean for a number (a fraction cut off), only a text for a text.
    template <class T>
    static bool ItemAs(const Json& v, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.IsBool()) return false;
            out = v.Bool();
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!v.IsNumber() && !v.IsBool()) return false;
            const double d = v.IsBool() ? (v.Bool() ? 1.0 : 0.0) : v.Number();
            if (!(d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())))
                return false;
            if constexpr (std::is_integral_v<T>) out = v.IsInteger() ? static_cast<T>(v.Int()) : static_cast<T>(d);
            else out = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.IsText()) return false;
            out = v.Text();
        } else {
            return FromJson(v, out);
        }
        return true;
    }
    template <class T>
    static Json ItemJson(const T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) return Json(value);
        else return ToJson(value);
    }

    template <class T>
    static std::vector<T> ReadMember(std::string_view key, const char* member, const std::vector<T>& defaults) {
        std::optional<Json> json = ReadJson(key);
        if (!json) return defaults;
        const Json* list = json->Find(member);
        if (!list || !list->IsArray()) {
            ReportBadText(key, std::string("\"") + member + "\" is not a list");
            return defaults;
        }
        std::vector<T> out(list->Size());
        for (size_t i = 0; i < list->Size(); ++i)
            if (!ItemAs((*list)[i], out[i])) {
                ReportBadText(key, std::string("an item of \"") + member + "\" is not of the list's type");
                return defaults;
            }
        return out;
    }
    template <class T>
    static void WriteMember(std::string_view key, const char* member, const std::vector<T>& values) {
        Json items = Json::MakeArray();
        for (const T& value : values) items.Push(ItemJson(value));
        WriteJson(key, Json::MakeObject({{member, std::move(items)}}));
    }
};

} // namespace wg
