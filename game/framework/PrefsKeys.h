#pragma once
// Key names are the saved data's format: never rename one.
#include <string_view>

namespace wg {

struct PrefsKeys {
    // boolean: sound switch
    static constexpr std::string_view SoundKey = "sound";
};

} // namespace wg
