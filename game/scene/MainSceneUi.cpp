#include "game/scene/MainSceneUi.h"

#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/PoolsManager.h"
#include "game/presentation/AnimatableText.h"
#include "game/scene/ScreenSettings.h"
#include "game/ui/buttons/ButtonColor.h"
#include "game/ui/coins/Coins.h"
#include "game/ui/coins/CoinsPickUpAnimation.h"
#include "game/ui/hud/GameScreen.h"
#include "game/ui/hud/GoalAnimators.h"
#include "game/ui/hud/GoalPanel.h"
#include "game/ui/hud/LevelText.h"
#include "game/ui/hud/MovesCountPanel.h"
#include "game/ui/hud/OnlyGameScreen.h"
#include "game/ui/layout/LayoutGroups.h"
#include "game/ui/layout/TextHolders.h"
#include "game/ui/screens/FailScreen.h"
#include "game/ui/screens/Splash.h"
#include "game/ui/screens/TutorialScreen.h"
#include "game/ui/screens/VideoStamp.h"
#include "game/ui/screens/WinScreen.h"

namespace wg {
namespace MainSceneUi {
namespace {

const glm::vec4 kInk{0.30f, 0.22f, 0.42f, 1.0f};   // dark plum for text on light panels
const glm::vec4 kPanel{1.0f, 0.97f, 0.99f, 0.94f}; // soft white panels
const glm::vec4 kGreen{0.36f, 0.80f, 0.42f, 1.0f};
const glm::vec4 kOrange{1.0f, 0.62f, 0.25f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kMiddle{0.5f, 0.5f};

GameObject& Node(World& world, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    o.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = o.AddComponent<ui::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return o;
}

// Stretched over the whole parent.
GameObject& FullScreen(World& world, Transform& parent, const char* name) {
    GameObject& o = world.CreateObject(name, &parent);
    o.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = o.AddComponent<ui::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return o;
}

// Pictures take no touches unless they are meant to: screens block the board on purpose only.
ui::Image& Picture(GameObject& o, const char* sprite, glm::vec4 color, bool takesTouches = false) {
    ui::Image& image = o.AddComponent<ui::Image>();
    image.spriteName = sprite;
    image.color = color;
    image.raycastTarget = takesTouches;
    // The rounded bodies keep their corner radius at any size.
    for (std::string_view sliced : {"button", "panel", "pill", "toggle_track"})
        if (sliced == sprite) image.type = ui::ImageType::Sliced;
    return image;
}

ui::Text& Label(GameObject& o, const std::string& text, int size, glm::vec4 color) {
    ui::Text& label = o.AddComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = ui::TextAnchor::MiddleCenter;
    // White labels sit on busy grounds (the board, coloured buttons): a soft drop keeps them legible.
    if (color == kWhite) {
        ui::Shadow& shadow = o.AddComponent<ui::Shadow>();
        shadow.effectColor = {0.12f, 0.08f, 0.30f, 0.35f};
        shadow.effectDistance = {0.0f, -static_cast<float>(size) * 0.06f};
    }
    label.raycastTarget = false;
    return label;
}

// A button with a body picture, an icon and a caption; the body sinks to grey while pressed.
ButtonColor& Button(World& world, Transform& parent, const char* name, glm::vec2 position, glm::vec2 size,
                    glm::vec4 color, const char* icon, const char* caption) {
    GameObject& o = Node(world, parent, name, kMiddle, position, size);
    Picture(o, "", {1.0f, 1.0f, 1.0f, 0.0f}, true); // the hit area
    GameObject& body = Node(world, o.transform(), "Body", kMiddle, {0.0f, 0.0f}, size);
    Picture(body, "button", color);
    Base& target = body.AddComponent<Base>();
    const float iconSize = size.y * 0.55f;
    GameObject& glyph = Node(world, body.transform(), "Icon", kMiddle,
                             {caption[0] ? -size.x / 2.0f + size.y * 0.6f : 0.0f, 0.0f}, {iconSize, iconSize});
    Picture(glyph, icon, kWhite);
    if (caption[0]) {
        GameObject& text = Node(world, body.transform(), "Caption", kMiddle, {size.y * 0.3f, 0.0f}, {size.x - size.y, size.y});
        Label(text, caption, static_cast<int>(size.y * 0.4f), kWhite);
    }
    ButtonColor& button = o.AddComponent<ButtonColor>();
    button.target = &target;
    return button;
}

void Times(CanvasElement& element, const ScreenSettings::Times& times) {
    element.showTime = times.showTime;
    element.hideTime = times.hideTime;
}

void BuildStartPrompt(World& world, GameObject& canvas) {
    GameObject* start = nullptr;
    for (Transform* child : canvas.transform().Children())
        if (child->gameObject().Name() == "StartScreen") start = &child->gameObject();
    if (!start) return;
    GameObject& prompt = Node(world, start->transform(), "TapToStart", {0.5f, 0.0f}, {0.0f, 300.0f}, {700.0f, 100.0f});
    Label(prompt, "TAP TO START", 64, kWhite);
    prompt.AddComponent<Base>();
}

GameObject& BuildGameScreen(World& world, GameObject& canvas, const ScreenSettings::GameScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas.transform(), "GameScreen");
    GameScreen& screen = o.AddComponent<GameScreen>();
    Times(screen, s.times);

    GameObject& level = Node(world, o.transform(), "LevelText", kTop, s.levelTextPosition, {600.0f, 90.0f});
    Label(level, "LEVEL 1", 60, kWhite);
    level.AddComponent<LevelText>();

    GameObject& moves = Node(world, o.transform(), "Moves", kTop, s.movesPosition, {230.0f, 200.0f});
    Picture(moves, "panel", kPanel);
    GameObject& movesCaption = Node(world, moves.transform(), "Caption", kMiddle, {0.0f, 55.0f}, {220.0f, 50.0f});
    Label(movesCaption, "MOVES", 38, kInk);
    GameObject& movesCount = Node(world, moves.transform(), "Count", kMiddle, {0.0f, -20.0f}, {220.0f, 100.0f});
    MovesCountPanel& movesPanel = moves.AddComponent<MovesCountPanel>();
    movesPanel.movesCountText = &Label(movesCount, "0", 84, kInk);

    // The two spots the goal panel flies between.
    GameObject& showPoint = Node(world, o.transform(), "GoalPanelShowPoint", kTop, s.goalPanelShowPoint, {10.0f, 10.0f});
    showPoint.transform().SetLocalScale(glm::vec3(s.goalPanelShowScale));
    GameObject& gamePoint = Node(world, o.transform(), "GoalPanelGamePoint", kTop, s.goalPanelGamePoint, {10.0f, 10.0f});

    const float elementWidth = 150.0f;
    const float panelWidth = elementWidth * static_cast<float>(s.goalElements) +
                             s.goalSpacing * static_cast<float>(s.goalElements - 1) + 60.0f;
    GameObject& panelObject = Node(world, o.transform(), "GoalPanel", kTop, s.goalPanelGamePoint, {panelWidth, 200.0f});
    Picture(panelObject, "panel", kPanel);
    GoalPanel& panel = panelObject.AddComponent<GoalPanel>();
    GoalPanelAnimator& panelAnimator = panelObject.AddComponent<GoalPanelAnimator>();
    panelAnimator.showPoint = ui::RectTransform::Of(showPoint);
    panelAnimator.gamePoint = ui::RectTransform::Of(gamePoint);
    panelAnimator.showDuration = s.goalPanelShowDuration;
    panelAnimator.showEase = s.goalPanelShowEase;

    GameObject& label = Node(world, panelObject.transform(), "GoalLabel", kMiddle, {0.0f, 125.0f}, {300.0f, 60.0f});
    Picture(label, "pill", kOrange);
    GameObject& labelText = Node(world, label.transform(), "Text", kMiddle, {0.0f, 0.0f}, {300.0f, 60.0f});
    Label(labelText, "GOALS", 40, kWhite);
    GoalLabelAnimator& labelAnimator = panelObject.AddComponent<GoalLabelAnimator>();
    labelAnimator.label = &label.AddComponent<Base>();
    labelAnimator.scale = s.goalLabelScale;
    labelAnimator.duration = s.goalLabelDuration;
    labelAnimator.ease = s.goalLabelEase;

    GameObject& row = Node(world, panelObject.transform(), "Goals", kMiddle, {0.0f, 0.0f}, {panelWidth, 160.0f});
    BaseHorizontalLayoutGroup& group = row.AddComponent<BaseHorizontalLayoutGroup>();
    group.spacing = s.goalSpacing;
    group.align = IBaseLayoutGroup::Align::Center;
    panel.goalLayoutGroup = &group;
    for (int i = 0; i < s.goalElements; ++i) {
        GameObject& slot = Node(world, row.transform(), "Goal", kMiddle, {0.0f, 0.0f}, {elementWidth, 160.0f});
        Picture(slot, "", {1.0f, 1.0f, 1.0f, 0.0f});
        GoalElement& element = slot.AddComponent<GoalElement>();
        GameObject& icon = Node(world, slot.transform(), "Icon", kMiddle, {0.0f, 20.0f}, {100.0f, 100.0f});
        element.goalIcon = &Picture(icon, "goal_red", kWhite);
        GameObject& count = Node(world, slot.transform(), "Count", kMiddle, {0.0f, -55.0f}, {150.0f, 60.0f});
        Label(count, "0", 52, kInk);
        element.goalText = &count.AddComponent<BaseRichText>();
        GameObject& tick = Node(world, slot.transform(), "Completed", kMiddle, {30.0f, -40.0f}, {70.0f, 70.0f});
        Picture(tick, "tick", kWhite);
        element.completedIcon = &tick;
        panel.goalElements.push_back(&element);
    }

    screen.goalPanel = &panel;
    screen.goalPanelAnimator = &panelAnimator;
    screen.goalLabelAnimator = &labelAnimator;
    screen.movesCountPanel = &movesPanel;
    return o;
}

void BuildOnlyGameScreen(World& world, GameObject& canvas, const ScreenSettings::OnlyGameScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas.transform(), "OnlyGameScreen");
    OnlyGameScreen& screen = o.AddComponent<OnlyGameScreen>();
    Times(screen, s.times);
    GameObject& replayHolder = Node(world, o.transform(), "ReplayHolder", kTop, s.replayPosition, {150.0f, 150.0f});
    screen.replayButton = &Button(world, replayHolder.transform(), "Replay", {0.0f, 0.0f}, {150.0f, 150.0f}, kOrange, "replay", "");
    GameObject& combo = Node(world, o.transform(), "Combo", kTop, s.comboPosition, {500.0f, 260.0f});
    screen.comboText = &Label(combo, "", 72, kWhite);
    // The combo pops over the jellies: a thick candy rim makes it read against any colour.
    ui::Outline& rim = combo.AddComponent<ui::Outline>();
    rim.effectColor = {0.93f, 0.32f, 0.55f, 1.0f};
    rim.effectDistance = 7.0f;
    AnimatableText& animator = combo.AddComponent<AnimatableText>();
    animator.showTime = s.comboShowTime;
    animator.showEase = s.comboShowEase;
    animator.delay = s.comboDelay;
    animator.hideTime = s.comboHideTime;
    animator.hideEase = s.comboHideEase;
    screen.comboTextAnimator = &animator;
}

void BuildTutorial(World& world, GameObject& canvas, const ScreenSettings::Times& times) {
    GameObject& o = FullScreen(world, canvas.transform(), "TutorialScreen");
    Picture(o, "", {0.0f, 0.0f, 0.0f, 0.0f}, true); // covers the touch area
    Times(o.AddComponent<TutorialScreen>(), times);
    GameObject& hand = Node(world, o.transform(), "Hand", kMiddle, {120.0f, -120.0f}, {180.0f, 180.0f});
    Picture(hand, "hand", kWhite);
    GameObject& hint = Node(world, o.transform(), "Hint", {0.5f, 0.0f}, {0.0f, 420.0f}, {900.0f, 90.0f});
    Label(hint, "DRAG A ROW OR A COLUMN", 56, kWhite);
}

template <class T>
void BuildStamp(World& world, GameObject& canvas, const char* name, const char* sprite,
                const ScreenSettings::ResultScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas.transform(), name);
    GameObject& background = FullScreen(world, o.transform(), "Background");
    Picture(background, "", {0.0f, 0.0f, 0.0f, s.backgroundFade});
    GameObject& stamp = Node(world, o.transform(), "Stamp", kMiddle, {0.0f, 0.0f}, {360.0f, 360.0f});
    Picture(stamp, sprite, kWhite);
    T& element = o.AddComponent<T>();
    Times(element, s.times);
    element.background = &background.AddComponent<Base>();
    element.stamp = &stamp.AddComponent<Base>();
}

// A full-screen dim that takes every touch, and the result panel above it.
GameObject& ResultHolder(World& world, GameObject& screen, Base*& background, float fade, const char* title) {
    GameObject& dim = FullScreen(world, screen.transform(), "Background");
    Picture(dim, "", {0.05f, 0.02f, 0.10f, fade}, true);
    background = &dim.AddComponent<Base>();
    GameObject& holder = Node(world, screen.transform(), "Holder", kMiddle, {0.0f, 0.0f}, {820.0f, 860.0f});
    Picture(holder, "panel", kPanel);
    GameObject& heading = Node(world, holder.transform(), "Title", kMiddle, {0.0f, 300.0f}, {760.0f, 110.0f});
    Label(heading, title, 76, kInk);
    return holder;
}

void BuildWinScreen(World& world, GameObject& canvas, const ScreenSettings::ResultScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas.transform(), "WinScreen");
    WinScreen& screen = o.AddComponent<WinScreen>();
    Times(screen, s.times);
    GameObject& holder = ResultHolder(world, o, screen.background, s.backgroundFade, "LEVEL COMPLETE!");
    screen.holder = &holder.AddComponent<Base>();
    GameObject& star = Node(world, holder.transform(), "Star", kMiddle, {0.0f, 120.0f}, {220.0f, 220.0f});
    Picture(star, "star", {1.0f, 0.82f, 0.25f, 1.0f});

    GameObject& line = Node(world, holder.transform(), "CoinsLine", kMiddle, {0.0f, -60.0f}, {600.0f, 120.0f});
    BaseHorizontalLayoutGroup& group = line.AddComponent<BaseHorizontalLayoutGroup>();
    group.spacing = 20.0f;
    GameObject& coin = Node(world, line.transform(), "Coin", kMiddle, {0.0f, 0.0f}, {100.0f, 100.0f});
    Picture(coin, "coin", kWhite);
    Base& coinBase = coin.AddComponent<Base>();
    GameObject& amount = Node(world, line.transform(), "Amount", kMiddle, {0.0f, 0.0f}, {200.0f, 100.0f});
    ui::Text& amountText = Label(amount, "0", 84, kInk);
    amount.AddComponent<Base>();
    group.elements = {&coinBase, amount.GetComponent<Base>()};
    screen.infoLayoutGroup = &group;
    screen.totalCoinsCountText = &amountText;
    screen.coinImage = &coinBase;
    screen.nextButton = &Button(world, holder.transform(), "Next", {0.0f, -290.0f}, {460.0f, 150.0f}, kGreen, "next", "NEXT");
}

void BuildFailScreen(World& world, GameObject& canvas, const ScreenSettings::ResultScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas.transform(), "FailScreen");
    FailScreen& screen = o.AddComponent<FailScreen>();
    Times(screen, s.times);
    GameObject& holder = ResultHolder(world, o, screen.background, s.backgroundFade, "OUT OF MOVES");
    screen.holder = &holder.AddComponent<Base>();
    GameObject& face = Node(world, holder.transform(), "Cross", kMiddle, {0.0f, 60.0f}, {240.0f, 240.0f});
    Picture(face, "stamp_lose", {0.94f, 0.36f, 0.40f, 1.0f});
    screen.retryButton = &Button(world, holder.transform(), "Retry", {0.0f, -290.0f}, {460.0f, 150.0f}, kOrange, "replay", "RETRY");
}

void BuildCoins(World& world, GameObject& canvas, const ScreenSettings::CoinsSettings& s) {
    GameObject& o = Node(world, canvas.transform(), "Coins", kTop, s.position, {300.0f, 110.0f});
    Coins& coins = o.AddComponent<Coins>();
    Times(coins, s.times);
    GameObject& holder = Node(world, o.transform(), "Holder", kMiddle, {0.0f, 0.0f}, {300.0f, 110.0f});
    coins.holder.holder = &holder.AddComponent<Base>();
    GameObject& pill = Node(world, holder.transform(), "Pill", kMiddle, {20.0f, 0.0f}, {260.0f, 90.0f});
    Picture(pill, "pill", {0.0f, 0.0f, 0.0f, 0.35f});
    GameObject& coin = Node(world, holder.transform(), "Coin", kMiddle, {-110.0f, 0.0f}, {110.0f, 110.0f});
    Picture(coin, "coin", kWhite);
    coins.coinImage = &coin.AddComponent<Base>();
    GameObject& text = Node(world, holder.transform(), "Count", kMiddle, {40.0f, 0.0f}, {180.0f, 90.0f});
    ResizableTextHolderRichText& count = text.AddComponent<ResizableTextHolderRichText>();
    count.textComponent = &Label(text, "0", 60, kWhite);
    count.additionalSize = 20.0f;
    coins.text = &count;

    // One coin flying in from the board, pooled.
    GameObject& single = world.CreateTemplate("InGameCoinImage");
    single.SetLayer(Layers::NameToLayer("UI"));
    single.AddComponent<ui::RectTransform>().SetSizeDelta({90.0f, 90.0f});
    Picture(single, "coin", kWhite);
    single.AddComponent<InGameCoinImage>();
    PoolsManager::AddTemplate(single);

    GameObject& layer = FullScreen(world, canvas.transform(), "CoinsPickUpAnimation");
    CoinsPickUpAnimation& flyIn = layer.AddComponent<CoinsPickUpAnimation>();
    Times(flyIn, s.flyInTimes);
    GameObject& origin = Node(world, layer.transform(), "CoinHolder", kMiddle, {0.0f, 0.0f}, {10.0f, 10.0f});
    flyIn.coinHolder = &origin.AddComponent<Base>();
    for (int i = 0; i < s.pictures; ++i) {
        GameObject& picture = Node(world, layer.transform(), "Coin", kMiddle, {0.0f, 0.0f}, {90.0f, 90.0f});
        Picture(picture, "coin", kWhite);
        flyIn.coins.push_back(&picture.AddComponent<Base>());
    }
    flyIn.coinsMoveTo = coins.coinImage;
}

void BuildSplash(World& world, GameObject& canvas, const ScreenSettings::SplashSettings& s) {
    GameObject& o = FullScreen(world, canvas.transform(), "Splash");
    Splash& splash = o.AddComponent<Splash>();
    splash.fadeInTime = s.fadeInTime;
    splash.fadeOutTime = s.fadeOutTime;
    GameObject& cover = FullScreen(world, o.transform(), "Background");
    Picture(cover, "", s.color, true); // covers the touch area during a level change
    cover.AddComponent<Base>();
    splash.background = cover.Ref();
}

} // namespace

void BuildScreens(World& world, GameObject& canvas, const ScreenSettings& settings) {
    BuildStartPrompt(world, canvas);
    BuildGameScreen(world, canvas, settings.gameScreen);
    BuildOnlyGameScreen(world, canvas, settings.onlyGameScreen);
    BuildTutorial(world, canvas, settings.tutorialScreen);
    BuildStamp<VideoSuccess>(world, canvas, "VideoSuccess", "stamp_win", settings.stamps);
    BuildStamp<VideoLose>(world, canvas, "VideoLose", "stamp_lose", settings.stamps);
    BuildWinScreen(world, canvas, settings.winScreen);
    BuildFailScreen(world, canvas, settings.failScreen);
    BuildCoins(world, canvas, settings.coins);
    BuildSplash(world, canvas, settings.splash);
}

} // namespace MainSceneUi
} // namespace wg
