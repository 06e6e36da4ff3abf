#pragma once
// Which framework log categories are printed. The shipped file lists none, so the game is quiet.
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

#include "game/framework/CorvakLogType.h"
#include "game/framework/SettingsReader.h"

namespace wg {

struct CorvakLogTypeSettings {
    static constexpr std::string_view kAssetPath = "settings/CorvakLogTypeSettings.json";

    std::vector<CorvakLogType> logTypes;

    // { "logTypes": [ "Events", "Analytics" ] }: category names, each at most once.
    static bool Read(const Json& file, SettingsReader& reader, CorvakLogTypeSettings& out);
};

} // namespace wg
