/*
 * Reads and writes the browser's localStorage through small JavaScript functions that catch
 * exceptions themselves, so none crosses into C++. A failing call stores its reason in
 * Module['wgStorageError'] and signals failure by ok or its return value; the C++ method then
 * fetches the reason with LastError. That slot is shared and holds the latest failure, so it must
 * be read before another storage call.
 */
#include "engine/web/LocalStorage.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

// Each returns 1 on success and 0 with the reason kept for wg_storage_error; texts come back in
// memory from malloc that the caller frees.
EM_JS(char*, wg_storage_text, (const char* text), {
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    if (p) stringToUTF8(text, p, size);
    return p;
});

// The keys cross as one text joined by newlines, which Keys splits again. HEAP32 is indexed in
// ints, hence the shift of the byte address by 2.
EM_JS(char*, wg_storage_keys, (int* ok), {
    try {
        var s = window['localStorage'];
        var keys = [];
        for (var i = 0; i < s['length']; i++) keys.push(s['key'](i));
        HEAP32[ok >> 2] = 1;
        return wg_storage_text(keys.join('\n'));
    } catch (e) {
        Module['wgStorageError'] = String(e);
        HEAP32[ok >> 2] = 0;
        return 0;
    }
});

EM_JS(char*, wg_storage_get, (const char* key, int* ok), {
    try {
        var v = window['localStorage']['getItem'](UTF8ToString(key));
        HEAP32[ok >> 2] = 1;
        // Null together with ok = 1 means the key is absent; an empty value still comes back as a
        // pointer, to an empty text.
        return v === null ? 0 : wg_storage_text(v);
    } catch (e) {
        Module['wgStorageError'] = String(e);
        HEAP32[ok >> 2] = 0;
        return 0;
    }
});

EM_JS(int, wg_storage_write, (const char* key, const char* value, int size, int remove), {
    try {
        // The count drops before the write is tried, and removals use it up too. Starting from 2,
        // two calls go through and the third throws into the catch below.
        var left = Module['wgStorageWritesLeft'];
        if (typeof left === 'number') {
            if (left <= 0) throw new Error('the page closed (test hook)');
            Module['wgStorageWritesLeft'] = left - 1;
        }
        var s = window['localStorage'];
        if (remove) s['removeItem'](UTF8ToString(key));
        else s['setItem'](UTF8ToString(key), UTF8ToString(value, size));
        return 1;
    } catch (e) {
        Module['wgStorageError'] = String(e);
        return 0;
    }
});

EM_JS(char*, wg_storage_error, (), { return wg_storage_text(String(Module['wgStorageError'] || 'unknown error')); });

namespace wg {
namespace {
// Takes ownership: the pointer is freed here and must not be used again. Null gives an empty
// string.
std::string Take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}
std::string LastError() { return Take(wg_storage_error()); }
} // namespace

bool LocalStorage::Keys(std::vector<std::string>& out, std::string& error) {
    int ok = 0;
    const std::string joined = Take(wg_storage_keys(&ok));
    if (!ok) {
        error = LastError();
        return false;
    }
    out.clear();
    size_t start = 0;
    // With no keys the joined text is empty and the loop is skipped, where splitting it would
    // yield one empty key. "a", newline, "b" gives "a" from start 0, then "b" from start 2.
    while (start <= joined.size() && !joined.empty()) {
        const size_t end = joined.find('\n', start);
        out.push_back(joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

bool LocalStorage::Get(std::string_view key, std::string& out, bool& found, std::string& error) {
    int ok = 0;
    char* value = wg_storage_get(std::string(key).c_str(), &ok);
    if (!ok) {
        error = LastError();
        return false;
    }
    // When the key is absent the call still succeeds, and out keeps what it held.
    found = value != nullptr;
    if (found) out = Take(value);
    return true;
}

bool LocalStorage::Set(std::string_view key, std::string_view value, std::string& error) {
    // The copy adds the terminating zero that a string_view does not promise.
    const std::string v(value);
    if (wg_storage_write(std::string(key).c_str(), v.c_str(), static_cast<int>(v.size()), 0)) return true;
    error = LastError();
    return false;
}

bool LocalStorage::Remove(std::string_view key, std::string& error) {
    if (wg_storage_write(std::string(key).c_str(), "", 0, 1)) return true;
    error = LastError();
    return false;
}

} // namespace wg
