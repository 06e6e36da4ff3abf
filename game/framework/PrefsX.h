#pragma once
// Typed helpers over the stored preferences: booleans as the integers 1 and 0, counters, dates as
// invariant text, and arrays, lists and records as JSON text.
//
// Counters compute in 64 bits and saturate at the 32-bit limits, so a balance can never wrap from
// rich to broke. A stored text that its reader cannot take (a bad date, bad JSON) never throws:
// the call logs one error naming the key and returns the default (a new T, an empty list).
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

    // T converts through nlohmann's to_json / from_json.
    template <class T>
    static T Read(std::string_view key) {
        std::optional<nlohmann::json> json = ReadJson(key);
        if (!json) return T{};
        try {
            return json->get<T>();
        } catch (const std::exception& e) {
            ReportBadText(key, e.what());
            return T{};
        }
    }
    template <class T>
    static void Write(std::string_view key, const T& data) {
        try {
            WriteJson(key, nlohmann::json(data));
        } catch (const std::exception& e) {
            ReportUnwritable(key, e.what());
        }
    }

private:
    // Nothing when the key is absent; a text that is not JSON is reported and gives nothing.
    static std::optional<nlohmann::json> ReadJson(std::string_view key);
    static void WriteJson(std::string_view key, const nlohmann::json& json);
    static void ReportBadText(std::string_view key, std::string_view reason);
    static void ReportUnwritable(std::string_view key, std::string_view reason);
    static int32_t Store(std::string_view key, int64_t value);

    template <class T>
    static std::vector<T> ReadMember(std::string_view key, const char* member, const std::vector<T>& defaults) {
        std::optional<nlohmann::json> json = ReadJson(key);
        if (!json) return defaults;
        try {
            return json->at(member).template get<std::vector<T>>();
        } catch (const std::exception& e) {
            ReportBadText(key, e.what());
            return defaults;
        }
    }
    template <class T>
    static void WriteMember(std::string_view key, const char* member, const std::vector<T>& values) {
        try {
            nlohmann::json json = nlohmann::json::object();
            json[member] = values;
            WriteJson(key, json);
        } catch (const std::exception& e) {
            ReportUnwritable(key, e.what());
        }
    }
};

} // namespace wg
