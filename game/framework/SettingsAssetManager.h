#pragma once
// Settings assets: data files under content/ that are loaded once and looked up by type.
//
// A settings type T provides
//   static constexpr std::string_view kAssetPath = "settings/T.json";   // relative to the content root
//   static bool Read(const Json& file, SettingsReader& reader, T& out);
// Read reports the first problem through the reader (file, field, reason) and returns false.
//
// The start-up step loads the types it lists (Startup.cpp) and stops on the first bad file. A type
// asked for before that, or not listed, is loaded on first use; if that fails the error is logged
// and GetSettingsAsset returns nullptr. Assets are shared: every caller gets the same object.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Json.h"

#include "engine/core/Log.h"
#include "game/framework/SettingsReader.h"

namespace wg {

template <class T>
concept SettingsAsset = requires(const Json& j, SettingsReader& r, T& out) {
    { T::kAssetPath } -> std::convertible_to<std::string_view>;
    { T::Read(j, r, out) } -> std::same_as<bool>;
};

class SettingsAssetManager {
public:
    // One auto-loaded type: how to read it.
    struct Entry {
        std::type_index type;
        std::string_view path;
        std::shared_ptr<void> (*load)(std::string& error);
    };
    template <SettingsAsset T>
    static Entry EntryOf() {
        return {std::type_index(typeid(T)), T::kAssetPath, [](std::string& error) -> std::shared_ptr<void> {
                    return LoadAsset<T>(error);
                }};
    }

    // Loads every listed type; on the first failure returns false with its one-line message and
    // keeps nothing of the list.
    static bool Initialize(const std::vector<Entry>& types, std::string& error);
    static bool IsInitialized();
    // Forgets every asset (teardown between tests, or a reload of all content).
    static void Clear();

    template <SettingsAsset T>
    static T* GetSettingsAsset() {
        return static_cast<T*>(FindOrLoad(EntryOf<T>()));
    }

    // Reads and checks one file of type T; nullptr with the message on failure.
    template <SettingsAsset T>
    static std::shared_ptr<T> LoadAsset(std::string& error) {
        return std::static_pointer_cast<T>(LoadAsset(
            T::kAssetPath, [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
            [](const Json& file, SettingsReader& reader, void* out) { return T::Read(file, reader, *static_cast<T*>(out)); },
            error));
    }

private:
    // The part every type shares, kept out of the template so that each type adds only its Read.
    static std::shared_ptr<void> LoadAsset(std::string_view path, std::shared_ptr<void> (*make)(),
                                           bool (*read)(const Json&, SettingsReader&, void*), std::string& error);
    // The asset of `entry`'s type, loaded first if it is not there yet; nullptr (logged) when
    // it cannot be read. Out of line, so each type adds only its entry.
    static void* FindOrLoad(const Entry& entry);
    static void* Find(std::type_index type);
    static void Add(std::type_index type, std::shared_ptr<void> asset);
    static std::optional<Json> ReadFile(std::string_view path, std::string& error);
    static std::string Describe(std::string_view path);
};

} // namespace wg
