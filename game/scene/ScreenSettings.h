#pragma once
// The values the screens' objects carry, as a designer sets them: show and hide times, the goal
// panel's two spots and entrance, the goal label's pulse, the combo pop-up's timing, the coins
// counter and its fly-in layer, background opacities, the settings gear and pop-up, the developer
// panel and the splash fades. Positions are canvas
// units of the 1080 x 1920 reference layout, measured from the top centre of the screen (y down
// is negative). Read from content/settings/Screens.json; a missing or mistyped field stops
// start-up with one line naming the file and the field.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include "engine/core/Json.h"

#include "engine/tween/Ease.h"
#include "game/framework/SettingsReader.h"

namespace wg {

struct ScreenSettings {
    static constexpr std::string_view kAssetPath = "settings/Screens.json";

    struct Times {
        float showTime = 0.0f;
        float hideTime = 0.0f;
    };
    struct GameScreenSettings {
        Times times;
        int goalElements = 0;
        float goalSpacing = 0.0f;
        glm::vec2 goalPanelShowPoint{0.0f};
        float goalPanelShowScale = 1.0f;
        glm::vec2 goalPanelGamePoint{0.0f};
        float goalPanelShowDuration = 0.0f;
        tween::Ease goalPanelShowEase = tween::Ease::Linear;
        float goalLabelScale = 1.0f;
        float goalLabelDuration = 0.0f;
        tween::Ease goalLabelEase = tween::Ease::Linear;
        glm::vec2 movesPosition{0.0f};
        glm::vec2 levelTextPosition{0.0f};
    };
    struct OnlyGameScreenSettings {
        Times times;
        glm::vec2 replayPosition{0.0f};
        glm::vec2 comboPosition{0.0f};
        float comboShowTime = 0.0f;
        tween::Ease comboShowEase = tween::Ease::Linear;
        float comboDelay = 0.0f;
        float comboHideTime = 0.0f;
        tween::Ease comboHideEase = tween::Ease::Linear;
    };
    struct ResultScreenSettings {
        Times times;
        float backgroundFade = 0.0f;
    };
    struct CoinsSettings {
        Times times;
        glm::vec2 position{0.0f};
        int pictures = 0;
        Times flyInTimes;
    };
    struct SettingsPanelSettings {
        Times times;
        glm::vec2 gearPosition{0.0f}; // from the bottom-right corner
        Times popUpTimes;
        float popUpBackgroundFade = 0.0f;
    };
    // The developer panel: off in a shipped game; `active` lets its gesture open it.
    struct DevPanelSettings {
        bool active = false;
        Times times;
        int buttonsInRow = 1;
        glm::vec2 offset{0.0f}; // x between columns, y between rows (negative: rows run down)
        std::vector<int> addCoins; // one button per amount
        bool frameTime = false;    // the frame-time overlay
    };
    struct SplashSettings {
        float fadeInTime = 0.0f;
        float fadeOutTime = 0.0f;
        glm::vec4 color{0.0f};
    };

    GameScreenSettings gameScreen;
    OnlyGameScreenSettings onlyGameScreen;
    ResultScreenSettings winScreen;
    ResultScreenSettings failScreen;
    ResultScreenSettings stamps;
    Times tutorialScreen;
    CoinsSettings coins;
    SettingsPanelSettings settings;
    DevPanelSettings devPanel;
    SplashSettings splash;

    static bool Read(const Json& file, SettingsReader& reader, ScreenSettings& out);
};

} // namespace wg
