#include "game/scene/ScreenSettings.h"

#include <string>

namespace wg {
namespace {


bool ReadTimes(const Json& object, std::string_view path, SettingsReader& reader, ScreenSettings::Times& out) {
    return reader.NonNegative(object, path, "showTime", out.showTime) &&
           reader.NonNegative(object, path, "hideTime", out.hideTime);
}

bool ReadResult(const Json& file, std::string_view key, SettingsReader& reader, ScreenSettings::ResultScreenSettings& out) {
    const Json* o = reader.Object(file, "", key);
    if (!o || !reader.OnlyKnown(*o, key, {"showTime", "hideTime", "backgroundFade"}) || !ReadTimes(*o, key, reader, out.times) ||
        !reader.NonNegative(*o, key, "backgroundFade", out.backgroundFade))
        return false;
    if (out.backgroundFade > 1.0f) return reader.Fail(SettingsReader::Join(key, "backgroundFade"), "must be between 0 and 1");
    return true;
}

} // namespace

bool ScreenSettings::Read(const Json& file, SettingsReader& reader, ScreenSettings& out) {
    if (!reader.OnlyKnown(file, "", {"gameScreen", "onlyGameScreen", "winScreen", "failScreen", "stamps",
                                     "tutorialScreen", "coins", "settings", "devPanel", "splash"}))
        return false;

    const Json* game = reader.Object(file, "", "gameScreen");
    GameScreenSettings& g = out.gameScreen;
    if (!game || !ReadTimes(*game, "gameScreen", reader, g.times) ||
        !reader.Int(*game, "gameScreen", "goalElements", g.goalElements) ||
        !reader.NonNegative(*game, "gameScreen", "goalSpacing", g.goalSpacing) ||
        !reader.Vec2(*game, "gameScreen", "goalPanelShowPoint", g.goalPanelShowPoint) ||
        !reader.Positive(*game, "gameScreen", "goalPanelShowScale", g.goalPanelShowScale) ||
        !reader.Vec2(*game, "gameScreen", "goalPanelGamePoint", g.goalPanelGamePoint) ||
        !reader.NonNegative(*game, "gameScreen", "goalPanelShowDuration", g.goalPanelShowDuration) ||
        !reader.EaseName(*game, "gameScreen", "goalPanelShowEase", g.goalPanelShowEase) ||
        !reader.Positive(*game, "gameScreen", "goalLabelScale", g.goalLabelScale) ||
        !reader.Positive(*game, "gameScreen", "goalLabelDuration", g.goalLabelDuration) ||
        !reader.EaseName(*game, "gameScreen", "goalLabelEase", g.goalLabelEase) ||
        !reader.Vec2(*game, "gameScreen", "movesPosition", g.movesPosition) ||
        !reader.Vec2(*game, "gameScreen", "levelTextPosition", g.levelTextPosition))
        return false;
    if (g.goalElements < 1 || g.goalElements > 8) return reader.Fail("gameScreen.goalElements", "must be from 1 to 8");

    const Json* only = reader.Object(file, "", "onlyGameScreen");
    OnlyGameScreenSettings& o = out.onlyGameScreen;
    if (!only || !ReadTimes(*only, "onlyGameScreen", reader, o.times) ||
        !reader.Vec2(*only, "onlyGameScreen", "replayPosition", o.replayPosition) ||
        !reader.Vec2(*only, "onlyGameScreen", "comboPosition", o.comboPosition) ||
        !reader.NonNegative(*only, "onlyGameScreen", "comboShowTime", o.comboShowTime) ||
        !reader.EaseName(*only, "onlyGameScreen", "comboShowEase", o.comboShowEase) ||
        !reader.NonNegative(*only, "onlyGameScreen", "comboDelay", o.comboDelay) ||
        !reader.NonNegative(*only, "onlyGameScreen", "comboHideTime", o.comboHideTime) ||
        !reader.EaseName(*only, "onlyGameScreen", "comboHideEase", o.comboHideEase))
        return false;

    if (!ReadResult(file, "winScreen", reader, out.winScreen) || !ReadResult(file, "failScreen", reader, out.failScreen) ||
        !ReadResult(file, "stamps", reader, out.stamps))
        return false;

    const Json* tutorial = reader.Object(file, "", "tutorialScreen");
    if (!tutorial || !ReadTimes(*tutorial, "tutorialScreen", reader, out.tutorialScreen)) return false;

    const Json* coins = reader.Object(file, "", "coins");
    CoinsSettings& c = out.coins;
    if (!coins || !ReadTimes(*coins, "coins", reader, c.times) || !reader.Vec2(*coins, "coins", "position", c.position) ||
        !reader.Int(*coins, "coins", "pictures", c.pictures))
        return false;
    if (c.pictures < 0 || c.pictures > 50) return reader.Fail("coins.pictures", "must be from 0 to 50");
    const Json* flyIn = reader.Object(*coins, "coins", "flyIn");
    if (!flyIn || !ReadTimes(*flyIn, "coins.flyIn", reader, c.flyInTimes)) return false;

    const Json* settings = reader.Object(file, "", "settings");
    SettingsPanelSettings& p = out.settings;
    if (!settings || !reader.OnlyKnown(*settings, "settings", {"showTime", "hideTime", "gearPosition", "popUp"}) ||
        !ReadTimes(*settings, "settings", reader, p.times) || !reader.Vec2(*settings, "settings", "gearPosition", p.gearPosition))
        return false;
    const Json* popUp = reader.Object(*settings, "settings", "popUp");
    if (!popUp || !reader.OnlyKnown(*popUp, "settings.popUp", {"showTime", "hideTime", "backgroundFade"}) ||
        !ReadTimes(*popUp, "settings.popUp", reader, p.popUpTimes) ||
        !reader.NonNegative(*popUp, "settings.popUp", "backgroundFade", p.popUpBackgroundFade))
        return false;
    if (p.popUpBackgroundFade > 1.0f) return reader.Fail("settings.popUp.backgroundFade", "must be between 0 and 1");

    const Json* dev = reader.Object(file, "", "devPanel");
    DevPanelSettings& d = out.devPanel;
    if (!dev ||
        !reader.OnlyKnown(*dev, "devPanel", {"active", "showTime", "hideTime", "buttonsInRow", "offset", "addCoins", "frameTime"}) ||
        !reader.Bool(*dev, "devPanel", "active", d.active) || !ReadTimes(*dev, "devPanel", reader, d.times) ||
        !reader.Int(*dev, "devPanel", "buttonsInRow", d.buttonsInRow) || !reader.Vec2(*dev, "devPanel", "offset", d.offset) ||
        !reader.Bool(*dev, "devPanel", "frameTime", d.frameTime))
        return false;
    if (d.buttonsInRow < 1 || d.buttonsInRow > 10) return reader.Fail("devPanel.buttonsInRow", "must be from 1 to 10");
    const Json* coinsIt = dev->Find("addCoins");
    if (!coinsIt || !coinsIt->IsArray() || coinsIt->Size() > 4)
        return reader.Fail("devPanel.addCoins", "must be a list of at most 4 whole numbers");
    d.addCoins.clear();
    for (const Json& amount : coinsIt->Items()) {
        if (!amount.IsInteger() || amount.Int() < 1 || amount.Int() > 1000000)
            return reader.Fail("devPanel.addCoins", "each amount must be a whole number from 1 to 1000000");
        d.addCoins.push_back(static_cast<int>(amount.Int()));
    }

    const Json* splash = reader.Object(file, "", "splash");
    return splash && reader.NonNegative(*splash, "splash", "fadeInTime", out.splash.fadeInTime) &&
           reader.NonNegative(*splash, "splash", "fadeOutTime", out.splash.fadeOutTime) &&
           reader.Color(*splash, "splash", "color", out.splash.color);
}

} // namespace wg
