#pragma once
// A member that reaches one settings asset, asking the manager only the first time.
#include "game/framework/SettingsAssetManager.h"

namespace wg {

template <SettingsAsset T>
class AutoInitializableSettingsAsset {
public:
    // nullptr (with the error logged) when the asset cannot be loaded; asked again next time.
    T* reference() {
        if (!cachedSettings) cachedSettings = SettingsAssetManager::GetSettingsAsset<T>();
        return cachedSettings;
    }

private:
    T* cachedSettings = nullptr;
};

} // namespace wg
