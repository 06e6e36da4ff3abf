/*
 * Keeps preferences in a key-value storage as numbered generations, each a whole document under
 * its own key. Construction loads the newest generation that can be read and tries to move damaged
 * ones aside under another name. A commit writes the next number first and only then removes
 * generations older than the previous one. When storage fails, the values stay in memory, one
 * warning is logged, and later commits try again.
 */
#include "engine/prefs/StoragePrefsBackend.h"

#include <algorithm>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Sort.h"

namespace wg {
namespace {
constexpr int kMaxBadKeys = 1000;
} // namespace

StoragePrefsBackend::StoragePrefsBackend(KeyValueStorage& storage, std::string prefix)
    : _storage(storage), _prefix(std::move(prefix)) {
    Load();
}

std::string StoragePrefsBackend::KeyOf(int64_t generation) const { return _prefix + ".g" + std::to_string(generation); }

int64_t StoragePrefsBackend::GenerationOf(const std::string& key) const {
    const std::string head = _prefix + ".g";
    // Anything that is not a generation key gives -1. At most 18 digits are accepted, so the sum
    // below cannot overflow an int64_t, whose maximum has 19. With the prefix "save", "save.g12"
    // gives 12.
    if (!key.starts_with(head) || key.size() == head.size() || key.size() > head.size() + 18) return -1;
    int64_t n = 0;
    for (size_t i = head.size(); i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return -1;
        n = n * 10 + (key[i] - '0');
    }
    // "g007" is not a name this store writes; leave it alone rather than guess.
    return KeyOf(n) == key ? n : -1;
}

void StoragePrefsBackend::StorageFailed(const std::string& what, const std::string& error) {
    // Cleared even when the warning was already given, because Commit uses it to force a write and
    // to report when storage works again.
    _storageWorks = false;
    if (_warned) return;
    _warned = true;
    Log::Warning("prefs: the browser's storage cannot be used (" + what + ": " + error +
                 "); progress is kept for this visit only");
}

void StoragePrefsBackend::Load() {
    std::vector<std::string> keys;
    std::string error;
    if (!_storage.Keys(keys, error)) {
        StorageFailed("listing", error);
        return;
    }
    // From here on, commits know which generations exist and need not list the keys again before
    // writing.
    _listed = true;
    std::vector<int64_t> generations;
    for (const std::string& key : keys)
        if (const int64_t n = GenerationOf(key); n >= 0) generations.push_back(n);
    HeapSort(generations.begin(), generations.end(), [](int64_t a, int64_t b) { return a > b; }); // newest first
    // The next commit goes above every generation seen, good or bad, so nothing is overwritten.
    if (!generations.empty()) _generation = generations.front();
    bool newest = true;
    for (const int64_t n : generations) {
        // A generation that cannot be used makes the loop fall back to the next older one; if none
        // loads, the table stays empty.
        if (TryLoad(KeyOf(n))) {
            if (!newest) Log::Warning("prefs: restored the previous save from " + KeyOf(n));
            return;
        }
        newest = false;
    }
}

bool StoragePrefsBackend::TryLoad(const std::string& key) {
    std::string text, error;
    bool found = false;
    if (!_storage.Get(key, text, found, error)) {
        StorageFailed("reading " + key, error);
        return false;
    }
    // The key was listed but is gone now, so there is nothing to move aside.
    if (!found) return false;
    const std::optional<Json> document = ParseJson(text);
    if (!document) {
        MoveAside(key, text, text.empty() ? std::string("the value is empty") : std::string("not valid JSON"));
        return false;
    }
    PrefsTable table;
    if (!PrefsTable::FromJson(*document, table, error)) {
        MoveAside(key, text, error);
        return false;
    }
    // Filled directly, without OnChanged, so loading does not trigger a commit. Remembering the
    // text lets a commit with unchanged values return without writing.
    MutableValues() = std::move(table);
    _storedText = std::move(text);
    return true;
}

void StoragePrefsBackend::MoveAside(const std::string& key, const std::string& text, const std::string& reason) {
    std::vector<std::string> keys;
    std::string error;
    _storage.Keys(keys, error);
    // Takes the first free number: with bad-1 and bad-2 present, the text goes to bad-3.
    for (int k = 1; k <= kMaxBadKeys; ++k) {
        const std::string bad = _prefix + ".bad-" + std::to_string(k);
        if (std::find(keys.begin(), keys.end(), bad) != keys.end()) continue;
        // The copy is stored before the original is removed; if storing fails, Remove is not
        // called and the damaged text stays under its own key.
        if (!_storage.Set(bad, text, error) || !_storage.Remove(key, error)) {
            Log::Error("prefs: " + key + " is corrupt or truncated (" + reason + ") and could not be moved aside: " +
                       error);
            return;
        }
        Log::Error("prefs: " + key + " is corrupt or truncated (" + reason + "); moved aside as " + bad);
        return;
    }
    Log::Error("prefs: " + key + " is corrupt or truncated (" + reason + ") and no free name was left to move it aside");
}

bool StoragePrefsBackend::Commit() {
    const std::string text = Values().ToText();
    // Once storage has failed, equal text is not enough: the write is tried again to find out
    // whether storage works.
    if (_storageWorks && text == _storedText) return true;
    std::string error;
    if (!_listed) {
        // Storage that could not be read at start may hold progress this visit never saw; it is
        // never overwritten by this visit's values.
        std::vector<std::string> keys;
        if (!_storage.Keys(keys, error)) return false;
        for (const std::string& key : keys)
            if (GenerationOf(key) >= 0) return false;
        _listed = true;
    }
    const int64_t next = _generation + 1;
    if (!_storage.Set(KeyOf(next), text, error)) {
        StorageFailed("writing " + KeyOf(next), error);
        return false;
    }
    // Advanced only after the write succeeded, so a failed commit tries the same number next time.
    _generation = next;
    _storedText = text;
    // Older generations go only once the new one is in; n-1 stays as the previous save. A
    // failure here leaves a spare copy, never a loss.
    std::vector<std::string> keys;
    // With next = 8, g8 and g7 stay, while g6 and anything older is removed.
    if (_storage.Keys(keys, error)) {
        for (const std::string& key : keys)
            if (const int64_t n = GenerationOf(key); n >= 0 && n < next - 1) _storage.Remove(key, error);
    }
    if (!_storageWorks) Log::Info("prefs: the browser's storage works again; progress is saved");
    _storageWorks = true;
    return true;
}

} // namespace wg
