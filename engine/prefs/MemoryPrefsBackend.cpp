/*
 * Holds typed preferences in one table and calls OnChanged after each accepted change, which is
 * where a derived store can react. Setters validate before they touch the table, so a refused key
 * or number changes nothing and triggers no notification. Getters never convert between types.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {

bool MemoryPrefsBackend::CheckKey(std::string_view key) {
    if (PrefsTable::IsValidUtf8(key)) return true;
    Log::Error(TextFormat::Concat("prefs: a key that is not valid UTF-8 was refused (\"", PrefsTable::ToValidUtf8(key),
                                  "\")"));
    return false;
}

bool MemoryPrefsBackend::HasKey(std::string_view key) const { return _table.Find(key) != nullptr; }

void MemoryPrefsBackend::DeleteKey(std::string_view key) {
    // Deleting an absent key is not a change, so OnChanged is not called.
    if (!_table.Find(key)) return;
    _table.Erase(key);
    OnChanged();
}

int32_t MemoryPrefsBackend::GetInt(std::string_view key, int32_t defaultValue) const {
    const PrefsValue* v = _table.Find(key);
    // The stored type must match exactly: a key set with SetFloat to 3.0 gives defaultValue here,
    // although HasKey reports it as present.
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

void MemoryPrefsBackend::SetInt(std::string_view key, int32_t value) {
    if (!CheckKey(key)) return;
    _table.Set(key, value);
    OnChanged();
}

float MemoryPrefsBackend::GetFloat(std::string_view key, float defaultValue) const {
    const PrefsValue* v = _table.Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

void MemoryPrefsBackend::SetFloat(std::string_view key, float value) {
    if (!CheckKey(key)) return;
    // JSON has no number for NaN or infinity, so such a value is refused and the one stored before
    // stays.
    if (!std::isfinite(value)) {
        Log::Error(TextFormat::Concat("prefs: key \"", key, "\": a float that is not finite was not stored"));
        return;
    }
    _table.Set(key, value);
    OnChanged();
}

std::string MemoryPrefsBackend::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefsValue* v = _table.Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void MemoryPrefsBackend::SetString(std::string_view key, std::string_view value) {
    if (!CheckKey(key)) return;
    // Unlike a bad key, bad text is repaired and stored, because altering a key could make it
    // collide with another one.
    if (!PrefsTable::IsValidUtf8(value)) {
        Log::Error(TextFormat::Concat("prefs: key \"", key,
                                      "\": the text is not valid UTF-8; its bad bytes were stored as U+FFFD"));
        _table.Set(key, PrefsTable::ToValidUtf8(value));
    } else {
        _table.Set(key, std::string(value));
    }
    OnChanged();
}

void MemoryPrefsBackend::DeleteAll() {
    _table.Clear();
    // Called even when the table was already empty, unlike in DeleteKey.
    OnChanged();
}

} // namespace wg
