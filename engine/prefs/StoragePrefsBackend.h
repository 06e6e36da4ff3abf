#pragma once
// Preferences in a key-value storage (the browser's localStorage), with the file store's promise:
// a reload at any instant finds one complete generation, never a mix of two.
//
// Each generation is the typed document of PrefsTable under a key of its own,
// "<prefix>.g<n>". A commit writes generation n+1 in one atomic write, then removes n-1, so the
// newest complete generation and the one before it are always there. Loading takes the highest
// generation that reads; one that is malformed or not ours is moved aside as "<prefix>.bad-<k>"
// (reported) and the one before it is read. Keys of other names are left alone.
//
// Storage that is full, disabled or throwing never stops the game: the values stay in memory,
// one warning says progress is not being kept, and every later commit tries again.
#include <cstdint>
#include <string>

#include "engine/prefs/KeyValueStorage.h"
#include "engine/prefs/MemoryPrefsBackend.h"

namespace wg {

class StoragePrefsBackend final : public MemoryPrefsBackend {
public:
    // Loads at once. `storage` must outlive the store.
    StoragePrefsBackend(KeyValueStorage& storage, std::string prefix);

    bool Commit() override;

    // The generation now in storage (0: none yet), and whether the last commit reached storage.
    int64_t Generation() const { return _generation; }
    bool StorageWorks() const { return _storageWorks; }
    std::string KeyOf(int64_t generation) const;

    static constexpr const char* kDefaultPrefix = "wobblegrid.prefs";

private:
    void Load();
    bool TryLoad(const std::string& key);
    void MoveAside(const std::string& key, const std::string& text, const std::string& reason);
    // Reports the first failure only; the game plays on in memory.
    void StorageFailed(const std::string& what, const std::string& error);
    // The generation a key names, or -1 when it names none.
    int64_t GenerationOf(const std::string& key) const;

    KeyValueStorage& _storage;
    std::string _prefix;
    int64_t _generation = 0;
    std::string _storedText;
    bool _storageWorks = true;
    // Whether the start-up listing worked (else storage is only written once it is seen empty).
    bool _listed = false;
    bool _warned = false;
};

} // namespace wg
