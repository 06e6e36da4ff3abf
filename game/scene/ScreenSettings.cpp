/*
 * Fills a ScreenSettings from parsed JSON and refuses the file at the first value that does not
 * fit. The tables pair a JSON field name with a value kind and a byte offset, and the reader
 * stores each value at that offset from the pointer it is given. Read walks the sections one after
 * another, using those tables for plain fields and its own code for nested objects, the list of
 * amounts and upper limits. It writes straight into the output as it goes, so after a false return
 * the output may be partly filled and should not be used.
 */
#include "game/scene/ScreenSettings.h"

#include <cstddef>
#include <string>

namespace wg {
namespace {

using Field = SettingsReader::Field;
using Kind = Field::Kind;
using S = ScreenSettings;

// The show and hide times of a screen whose Times member is `times`.
#define WG_TIMES(type, times)                                                                                          \
    {"showTime", Kind::NonNegative, offsetof(type, times.showTime)}, {                                                 \
        "hideTime", Kind::NonNegative, offsetof(type, times.hideTime)                                                  \
    }
// The JSON key is the member's own name, so renaming a member of the struct also renames the field
// the file must contain. The offset counts from the start of `type`, so a table works only with a
// pointer to that same type.
#define WG_FIELD(type, kind, name) {#name, Kind::kind, offsetof(type, name)}

// For sections that hold nothing but the two times. The offsets start at the Times object itself,
// so the pointer passed with this table is the Times member and not the struct around it.
constexpr Field kTimesFields[] = {
    WG_FIELD(S::Times, NonNegative, showTime),
    WG_FIELD(S::Times, NonNegative, hideTime),
};

// WG_TIMES expands to two entries. In the file showTime and hideTime sit flat beside the other
// fields, although the struct nests them in `times`.
constexpr Field kGameFields[] = {
    WG_TIMES(S::GameScreenSettings, times),
    WG_FIELD(S::GameScreenSettings, Int, goalElements),
    WG_FIELD(S::GameScreenSettings, NonNegative, goalSpacing),
    WG_FIELD(S::GameScreenSettings, Vec2, goalPanelShowPoint),
    WG_FIELD(S::GameScreenSettings, Positive, goalPanelShowScale),
    WG_FIELD(S::GameScreenSettings, Vec2, goalPanelGamePoint),
    WG_FIELD(S::GameScreenSettings, NonNegative, goalPanelShowDuration),
    WG_FIELD(S::GameScreenSettings, Ease, goalPanelShowEase),
    WG_FIELD(S::GameScreenSettings, Positive, goalLabelScale),
    WG_FIELD(S::GameScreenSettings, Positive, goalLabelDuration),
    WG_FIELD(S::GameScreenSettings, Ease, goalLabelEase),
    WG_FIELD(S::GameScreenSettings, Vec2, movesPosition),
    WG_FIELD(S::GameScreenSettings, Vec2, levelTextPosition),
};

constexpr Field kOnlyGameFields[] = {
    WG_TIMES(S::OnlyGameScreenSettings, times),
    WG_FIELD(S::OnlyGameScreenSettings, Vec2, replayPosition),
    WG_FIELD(S::OnlyGameScreenSettings, Vec2, comboPosition),
    WG_FIELD(S::OnlyGameScreenSettings, NonNegative, comboShowTime),
    WG_FIELD(S::OnlyGameScreenSettings, Ease, comboShowEase),
    WG_FIELD(S::OnlyGameScreenSettings, NonNegative, comboDelay),
    WG_FIELD(S::OnlyGameScreenSettings, NonNegative, comboHideTime),
    WG_FIELD(S::OnlyGameScreenSettings, Ease, comboHideEase),
};

constexpr Field kResultFields[] = {
    WG_TIMES(S::ResultScreenSettings, times),
    WG_FIELD(S::ResultScreenSettings, NonNegative, backgroundFade),
};

// The nested flyIn object has no entry here; Read fetches it separately with kTimesFields.
constexpr Field kCoinsFields[] = {
    WG_TIMES(S::CoinsSettings, times),
    WG_FIELD(S::CoinsSettings, Vec2, position),
    WG_FIELD(S::CoinsSettings, Int, pictures),
};

constexpr Field kPanelFields[] = {
    WG_TIMES(S::SettingsPanelSettings, times),
    WG_FIELD(S::SettingsPanelSettings, Vec2, gearPosition),
};

// The pop-up is an object of its own in the file but shares SettingsPanelSettings with the panel,
// so both tables are used with the same pointer. backgroundFade is spelled out because its key
// differs from the member's name, popUpBackgroundFade.
constexpr Field kPopUpFields[] = {
    WG_TIMES(S::SettingsPanelSettings, popUpTimes),
    {"backgroundFade", Kind::NonNegative, offsetof(S::SettingsPanelSettings, popUpBackgroundFade)},
};

// addCoins is left out because it is a list, which Read checks and copies by hand.
constexpr Field kDevFields[] = {
    WG_FIELD(S::DevPanelSettings, Bool, active),
    WG_TIMES(S::DevPanelSettings, times),
    WG_FIELD(S::DevPanelSettings, Int, buttonsInRow),
    WG_FIELD(S::DevPanelSettings, Vec2, offset),
    WG_FIELD(S::DevPanelSettings, Bool, frameTime),
};

constexpr Field kSplashFields[] = {
    WG_FIELD(S::SplashSettings, NonNegative, fadeInTime),
    WG_FIELD(S::SplashSettings, NonNegative, fadeOutTime),
    WG_FIELD(S::SplashSettings, Color, color),
};

#undef WG_TIMES
#undef WG_FIELD

// Serves the win screen, the fail screen and the stamps, which share one layout. `key` both finds
// the section and names it in error messages.
bool ReadResult(const Json& file, std::string_view key, SettingsReader& reader, ScreenSettings::ResultScreenSettings& out) {
    const Json* o = reader.Object(file, "", key);
    if (!o || !reader.OnlyFields(*o, key, kResultFields) || !reader.Fields(*o, key, &out, kResultFields))
        return false;
    // The NonNegative kind sets no upper limit, so the opacity's top is checked here: 1.0 passes,
    // 1.2 is refused.
    if (out.backgroundFade > 1.0f) return reader.Fail(SettingsReader::Join(key, "backgroundFade"), "must be between 0 and 1");
    return true;
}

} // namespace

bool ScreenSettings::Read(const Json& file, SettingsReader& reader, ScreenSettings& out) {
    // A new section has to be named in this list as well as read below, or a file that contains it
    // is refused.
    if (!reader.OnlyKnown(file, "", {"gameScreen", "onlyGameScreen", "winScreen", "failScreen", "stamps",
                                     "tutorialScreen", "coins", "settings", "devPanel", "splash"}))
        return false;

    const Json* game = reader.Object(file, "", "gameScreen");
    GameScreenSettings& g = out.gameScreen;
    if (!game || !reader.Fields(*game, "gameScreen", &g, kGameFields)) return false;
    // Kind Int carries no range of its own, so the limits are applied once the value is stored: 8
    // passes, 9 fails.
    if (g.goalElements < 1 || g.goalElements > 8) return reader.Fail("gameScreen.goalElements", "must be from 1 to 8");

    const Json* only = reader.Object(file, "", "onlyGameScreen");
    if (!only || !reader.Fields(*only, "onlyGameScreen", &out.onlyGameScreen, kOnlyGameFields)) return false;

    if (!ReadResult(file, "winScreen", reader, out.winScreen) || !ReadResult(file, "failScreen", reader, out.failScreen) ||
        !ReadResult(file, "stamps", reader, out.stamps))
        return false;

    const Json* tutorial = reader.Object(file, "", "tutorialScreen");
    if (!tutorial || !reader.Fields(*tutorial, "tutorialScreen", &out.tutorialScreen, kTimesFields)) return false;

    const Json* coins = reader.Object(file, "", "coins");
    CoinsSettings& c = out.coins;
    if (!coins || !reader.Fields(*coins, "coins", &c, kCoinsFields)) return false;
    if (c.pictures < 0 || c.pictures > 50) return reader.Fail("coins.pictures", "must be from 0 to 50");
    // Looked up inside the coins object, not at the top of the file, hence the longer path in its
    // messages.
    const Json* flyIn = reader.Object(*coins, "coins", "flyIn");
    if (!flyIn || !reader.Fields(*flyIn, "coins.flyIn", &c.flyInTimes, kTimesFields)) return false;

    const Json* settings = reader.Object(file, "", "settings");
    SettingsPanelSettings& p = out.settings;
    // The names are listed by hand because popUp belongs to this section but is missing from
    // kPanelFields.
    if (!settings || !reader.OnlyKnown(*settings, "settings", {"showTime", "hideTime", "gearPosition", "popUp"}) ||
        !reader.Fields(*settings, "settings", &p, kPanelFields))
        return false;
    const Json* popUp = reader.Object(*settings, "settings", "popUp");
    if (!popUp || !reader.OnlyFields(*popUp, "settings.popUp", kPopUpFields) ||
        !reader.Fields(*popUp, "settings.popUp", &p, kPopUpFields))
        return false;
    if (p.popUpBackgroundFade > 1.0f) return reader.Fail("settings.popUp.backgroundFade", "must be between 0 and 1");

    const Json* dev = reader.Object(file, "", "devPanel");
    DevPanelSettings& d = out.devPanel;
    if (!dev ||
        !reader.OnlyKnown(*dev, "devPanel", {"active", "showTime", "hideTime", "buttonsInRow", "offset", "addCoins", "frameTime"}) ||
        !reader.Fields(*dev, "devPanel", &d, kDevFields))
        return false;
    if (d.buttonsInRow < 1 || d.buttonsInRow > 10) return reader.Fail("devPanel.buttonsInRow", "must be from 1 to 10");
    // The list must be present but may be empty, which leaves no amounts.
    const Json* coinsIt = dev->Find("addCoins");
    if (!coinsIt || !coinsIt->IsArray() || coinsIt->Size() > 4)
        return reader.Fail("devPanel.addCoins", "must be a list of at most 4 whole numbers");
    // Emptied first so that reading into a used ScreenSettings does not append to the earlier
    // amounts.
    d.addCoins.clear();
    for (const Json& amount : coinsIt->Items()) {
        // The whole-number test comes before Int() is called, and the upper limit of 1000000 keeps
        // the cast to int below from losing anything.
        if (!amount.IsInteger() || amount.Int() < 1 || amount.Int() > 1000000)
            return reader.Fail("devPanel.addCoins", "each amount must be a whole number from 1 to 1000000");
        d.addCoins.push_back(static_cast<int>(amount.Int()));
    }

    const Json* splash = reader.Object(file, "", "splash");
    return splash && reader.Fields(*splash, "splash", &out.splash, kSplashFields);
}

} // namespace wg
