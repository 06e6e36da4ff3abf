/*
 * Lays out the scene's screens in code beneath the canvas. Each builder makes a subtree of rects,
 * pictures and labels, adds the component that runs the screen and gives it pointers to the parts
 * it drives. Small helpers do the repeated work, and BuildScreens calls the builders in a fixed
 * order, which expects a StartScreen on the canvas already. Values a designer tunes come from
 * ScreenSettings, while most sizes and colours are written here. Positions are offsets from an
 * anchor with y pointing up, so whatever hangs from the top edge has a negative y.
 */
#include "game/scene/MainSceneUi.h"

#include <cmath>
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
#include "game/ui/settings/Settings.h"
#include "game/ui/settings/SettingsPopUp.h"
#include "game/ui/settings/SettingsSwitches.h"
#include "game/flow/devpanel/BuildNumber.h"
#include "game/ui/screens/DevPanel.h"
#include "game/flow/devpanel/DevPanelManager.h"
#include "game/flow/devpanel/FPSDisplay.h"
#include "game/ui/hud/ColorBlindGoalSymbol.h"

namespace wg {
namespace MainSceneUi {
namespace {

// The layout's pairs and colours. Plain aggregates, so that a braced constant is made in place:
// glm's constructors stay calls in a size-optimised build, one per argument.
struct Xy {
    float x, y;
    // Of brings a settings vector in, and the conversion below lets the pair go wherever a
    // glm::vec2 is expected.
    static Xy Of(glm::vec2 v) { return {v.x, v.y}; }
    operator glm::vec2() const { return {x, y}; }
};
struct Rgba {
    float r, g, b, a;
    static Rgba Of(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
    operator glm::vec4() const { return {r, g, b, a}; }
    // The comparison is exact, channel by channel. Label relies on it to recognise kWhite.
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr Rgba kInk{0.30f, 0.22f, 0.42f, 1.0f};   // dark plum for text on light panels
constexpr Rgba kPanel{1.0f, 0.97f, 0.99f, 0.94f}; // soft white panels
constexpr Rgba kGreen{0.36f, 0.80f, 0.42f, 1.0f};
constexpr Rgba kOrange{1.0f, 0.62f, 0.25f, 1.0f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Anchors are shares of the parent, with x from the left and y from the bottom, so (0.5, 1) is the
// middle of the top edge.
constexpr Xy kTop{0.5f, 1.0f};
constexpr Xy kMiddle{0.5f, 0.5f};

// Both anchors sit on one point, so the rect keeps a fixed size and the position is an offset from
// that point of the parent. Moving a parent therefore moves its whole subtree, and resizing it
// leaves the children's sizes alone.
GameObject& Node(World& world, GameObject& parent, const char* name, Xy anchor, Xy position, Xy size) {
    GameObject& o = world.CreateObject(name, &parent.transform());
    o.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = o.AddComponent<ui::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return o;
}

// Stretched over the whole parent.
GameObject& FullScreen(World& world, GameObject& parent, const char* name) {
    // Takes no size or position, unlike Node: the rect follows the parent, so the same call covers
    // the canvas from a screen's root or a button from its caption.
    GameObject& o = world.CreateObject(name, &parent.transform());
    o.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = o.AddComponent<ui::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return o;
}

// Pictures take no touches unless they are meant to: screens block the board on purpose only.
ui::Image& Picture(GameObject& o, const char* sprite, Rgba color, bool takesTouches = false) {
    // The sprite name also decides the image type: the four names in the loop below become sliced,
    // compared as text and not by pointer. Another sprite with rounded corners has to be added to
    // that list, or its corners will stretch with the rect.
    ui::Image& image = o.AddComponent<ui::Image>();
    image.spriteName = sprite;
    image.color = color;
    image.raycastTarget = takesTouches;
    // The rounded bodies keep their corner radius at any size.
    for (std::string_view sliced : {"button", "panel", "pill", "toggle_track"})
        if (sliced == sprite) image.type = ui::ImageType::Sliced;
    return image;
}

// Makes centred text and returns it so that a caller can change the alignment afterwards. The rim
// and shadow depend on the colour being exactly kWhite: the version label, white at 0.7 alpha,
// does not compare equal and stays plain.
ui::Text& Label(GameObject& o, const char* text, int size, Rgba color) {
    ui::Text& label = o.AddComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = ui::TextAnchor::MiddleCenter;
    // White labels sit on light and busy grounds (the pale scene, the board, coloured buttons): a
    // plum rim and a soft drop keep them legible on all of them.
    if (color == kWhite) {
        ui::Outline& rim = o.AddComponent<ui::Outline>();
        rim.effectColor = {0.30f, 0.22f, 0.42f, 0.6f};
        // The rim and the drop grow with the font: size 60 gives 4.2 units and size 40 gives 2.8.
        rim.effectDistance = static_cast<float>(size) * 0.07f;
        ui::Shadow& shadow = o.AddComponent<ui::Shadow>();
        shadow.effectColor = {0.12f, 0.08f, 0.30f, 0.35f};
        shadow.effectDistance = {0.0f, -static_cast<float>(size) * 0.07f};
    }
    // Off, so that a caption does not catch the tap meant for the button's hit area.
    label.raycastTarget = false;
    return label;
}

// A button with a body picture, an icon and a caption; the body sinks to grey while pressed.
ButtonColor& Button(World& world, GameObject& parent, const char* name, Xy position, Xy size, Rgba color,
                    const char* icon, const char* caption) {
    // A button has two levels. The outer object keeps the hit area and the ButtonColor, and Body
    // below it holds what is seen, so the area that takes the tap does not depend on what is done
    // to Body. The button is placed from its parent's middle; a caller that wants another anchor
    // has to wrap it in a holder.
    GameObject& o = Node(world, parent, name, kMiddle, position, size);
    Picture(o, "", {1.0f, 1.0f, 1.0f, 0.0f}, true); // the hit area
    GameObject& body = Node(world, o, "Body", kMiddle, {0.0f, 0.0f}, size);
    Picture(body, "button", color);
    Base& target = body.AddComponent<Base>();
    // The inside is laid out from the height. For a captioned button of 460 x 150 the icon is 82.5
    // square and centred at x = -140, and the caption is 310 wide, centred at x = 45, with text of
    // size 60.
    const float iconSize = size.y * 0.55f;
    GameObject& glyph = Node(world, body, "Icon", kMiddle,
                             {caption[0] ? -size.x / 2.0f + size.y * 0.6f : 0.0f, 0.0f}, {iconSize, iconSize});
    Picture(glyph, icon, kWhite);
    // An empty caption means a button with an icon alone: no text object is made and the icon
    // above has already been centred. The caption must not be null, since its first character is
    // read.
    if (caption[0]) {
        GameObject& text = Node(world, body, "Caption", kMiddle, {size.y * 0.3f, 0.0f}, {size.x - size.y, size.y});
        Label(text, caption, static_cast<int>(size.y * 0.4f), kWhite);
    }
    ButtonColor& button = o.AddComponent<ButtonColor>();
    button.target = &target;
    return button;
}

// Works for the different screens because they share CanvasElement as a base. Splash has fade
// times of its own and does not go through here.
void Times(CanvasElement& element, const ScreenSettings::Times& times) {
    element.showTime = times.showTime;
    element.hideTime = times.hideTime;
}

// The StartScreen object is made by the main scene's BuildCanvas, so it is looked up by name among
// the canvas's direct children. If there is none the prompt is left out; if two shared the name,
// the last would get it.
void BuildStartPrompt(World& world, GameObject& canvas) {
    GameObject* start = nullptr;
    for (Transform* child : canvas.transform().Children())
        if (child->gameObject().Name() == "StartScreen") start = &child->gameObject();
    if (!start) return;
    // Low, under the board's band and beside the gear.
    GameObject& prompt = Node(world, *start, "TapToStart", {0.5f, 0.0f}, {0.0f, 200.0f}, {700.0f, 100.0f});
    Label(prompt, "TAP TO START", 64, kWhite);
    prompt.AddComponent<Base>();
}

// Builds the HUD in one pass: level text, moves panel, the goal panel with its two animators, and
// the row of goal slots. The screen's own pointers are filled in at the end, once the parts they
// name exist.
GameObject& BuildGameScreen(World& world, GameObject& canvas, const ScreenSettings::GameScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas, "GameScreen");
    GameScreen& screen = o.AddComponent<GameScreen>();
    Times(screen, s.times);

    // Between the replay button and the coins: as wide as "LEVEL 36" and no wider.
    GameObject& level = Node(world, o, "LevelText", kTop, Xy::Of(s.levelTextPosition), {340.0f, 90.0f});
    Label(level, "LEVEL 1", 60, kWhite);
    level.AddComponent<LevelText>();

    GameObject& moves = Node(world, o, "Moves", kTop, Xy::Of(s.movesPosition), {230.0f, 200.0f});
    Picture(moves, "panel", kPanel);
    GameObject& movesCaption = Node(world, moves, "Caption", kMiddle, {0.0f, 55.0f}, {220.0f, 50.0f});
    Label(movesCaption, "MOVES", 38, kInk);
    GameObject& movesCount = Node(world, moves, "Count", kMiddle, {0.0f, -20.0f}, {220.0f, 100.0f});
    MovesCountPanel& movesPanel = moves.AddComponent<MovesCountPanel>();
    movesPanel.movesCountText = &Label(movesCount, "0", 84, kInk);

    // The two spots the goal panel flies between.
    GameObject& showPoint = Node(world, o, "GoalPanelShowPoint", kTop, Xy::Of(s.goalPanelShowPoint), {10.0f, 10.0f});
    // The scale is kept on the marker itself, because the animator is handed the two points and no
    // separate scale. The game point keeps its default scale.
    showPoint.transform().SetLocalScale(glm::vec3(s.goalPanelShowScale));
    GameObject& gamePoint = Node(world, o, "GoalPanelGamePoint", kTop, Xy::Of(s.goalPanelGamePoint), {10.0f, 10.0f});

    const float elementWidth = 150.0f;
    // The width is the slots, the gaps between them and 30 units of edge on each side. Three slots
    // with a spacing of 20 give 450 + 40 + 60 = 550; a single slot has no gap and gives 210.
    const float panelWidth = elementWidth * static_cast<float>(s.goalElements) +
                             s.goalSpacing * static_cast<float>(s.goalElements - 1) + 60.0f;
    // The panel is created at the same setting as the game point, so before any animation it
    // already rests where play needs it.
    GameObject& panelObject = Node(world, o, "GoalPanel", kTop, Xy::Of(s.goalPanelGamePoint), {panelWidth, 200.0f});
    Picture(panelObject, "panel", kPanel);
    GoalPanel& panel = panelObject.AddComponent<GoalPanel>();
    GoalPanelAnimator& panelAnimator = panelObject.AddComponent<GoalPanelAnimator>();
    panelAnimator.showPoint = ui::RectTransform::Of(showPoint);
    panelAnimator.gamePoint = ui::RectTransform::Of(gamePoint);
    panelAnimator.showDuration = s.goalPanelShowDuration;
    panelAnimator.showEase = s.goalPanelShowEase;

    // The tab sits on the panel's top edge, half over it.
    GameObject& label = Node(world, panelObject, "GoalLabel", kMiddle, {0.0f, 100.0f}, {300.0f, 60.0f});
    Picture(label, "pill", kOrange);
    GameObject& labelText = Node(world, label, "Text", kMiddle, {0.0f, 0.0f}, {300.0f, 60.0f});
    Label(labelText, "GOALS", 40, kWhite);
    GoalLabelAnimator& labelAnimator = panelObject.AddComponent<GoalLabelAnimator>();
    // The animator sits on the panel but acts on the tab through this pointer, so the tab can be
    // scaled without touching the panel.
    labelAnimator.label = &label.AddComponent<Base>();
    labelAnimator.scale = s.goalLabelScale;
    labelAnimator.duration = s.goalLabelDuration;
    labelAnimator.ease = s.goalLabelEase;

    GameObject& row = Node(world, panelObject, "Goals", kMiddle, {0.0f, 0.0f}, {panelWidth, 160.0f});
    BaseHorizontalLayoutGroup& group = row.AddComponent<BaseHorizontalLayoutGroup>();
    group.spacing = s.goalSpacing;
    group.align = IBaseLayoutGroup::Align::Center;
    panel.goalLayoutGroup = &group;
    // The slots are made once, here, and the settings decide how many the panel is given. The same
    // number sets the panel's width above, so the row fits it.
    for (int i = 0; i < s.goalElements; ++i) {
        // The slots are created on top of each other in the middle of the row; spreading them out
        // is left to the layout group, which has the spacing and the alignment.
        GameObject& slot = Node(world, row, "Goal", kMiddle, {0.0f, 0.0f}, {elementWidth, 160.0f});
        Picture(slot, "", {1.0f, 1.0f, 1.0f, 0.0f});
        GoalElement& element = slot.AddComponent<GoalElement>();
        GameObject& icon = Node(world, slot, "Icon", kMiddle, {0.0f, 20.0f}, {100.0f, 100.0f});
        element.goalIcon = &Picture(icon, "goal_red", kWhite);
        GameObject& count = Node(world, slot, "Count", kMiddle, {0.0f, -55.0f}, {150.0f, 60.0f});
        Label(count, "0", 52, kInk);
        element.goalText = &count.AddComponent<BaseRichText>();
        GameObject& tick = Node(world, slot, "Completed", kMiddle, {30.0f, -40.0f}, {70.0f, 70.0f});
        Picture(tick, "tick", kWhite);
        element.completedIcon = &tick;
        // The colour-blind symbol sits on the drop's lower half, dark so it reads on every colour.
        GameObject& symbol = Node(world, icon, "Symbol", kMiddle, {0.0f, -8.0f}, {44.0f, 44.0f});
        Picture(symbol, "sym_circle", {1.0f, 1.0f, 1.0f, 0.95f});
        // The follower sits on the slot and not on the symbol it looks after, because the symbol
        // starts inactive while the slot does not.
        ColorBlindGoalSymbol& symbolFollower = slot.AddComponent<ColorBlindGoalSymbol>();
        symbolFollower.element = &element;
        symbolFollower.symbol = &symbol.AddComponent<Base>();
        symbol.SetActive(false);
        panel.goalElements.push_back(&element);
    }

    screen.goalPanel = &panel;
    screen.goalPanelAnimator = &panelAnimator;
    screen.goalLabelAnimator = &labelAnimator;
    screen.movesCountPanel = &movesPanel;
    return o;
}

void BuildOnlyGameScreen(World& world, GameObject& canvas, const ScreenSettings::OnlyGameScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas, "OnlyGameScreen");
    OnlyGameScreen& screen = o.AddComponent<OnlyGameScreen>();
    Times(screen, s.times);
    // Button anchors to its parent's middle, so this holder of the same size is what ties the
    // replay button to the top edge.
    GameObject& replayHolder = Node(world, o, "ReplayHolder", kTop, Xy::Of(s.replayPosition), {150.0f, 150.0f});
    screen.replayButton = &Button(world, replayHolder, "Replay", {0.0f, 0.0f}, {150.0f, 150.0f}, kOrange, "replay", "");
    GameObject& combo = Node(world, o, "Combo", kTop, Xy::Of(s.comboPosition), {500.0f, 260.0f});
    // The colour matters beyond looks: kWhite makes Label add the Outline that is fetched and
    // restyled just below. With another colour there would be no Outline to fetch.
    screen.comboText = &Label(combo, "", 72, kWhite);
    // The combo pops over the jellies: a thick candy rim makes it read against any colour.
    ui::Outline& rim = *combo.GetComponent<ui::Outline>();
    rim.effectColor = {0.93f, 0.32f, 0.55f, 1.0f};
    // Replaces the 5.04 that Label worked out from the font size of 72. The shadow that Label
    // added is left as it was.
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
    GameObject& o = FullScreen(world, canvas, "TutorialScreen");
    Picture(o, "", {0.0f, 0.0f, 0.0f, 0.0f}, true); // covers the touch area
    Times(o.AddComponent<TutorialScreen>(), times);
    GameObject& hand = Node(world, o, "Hand", kMiddle, {120.0f, -120.0f}, {180.0f, 180.0f});
    Picture(hand, "hand", kWhite);
    // Measured from the bottom edge, the hint spans 275 to 365, which keeps it above the band of
    // 150 to 250 where the start prompt stands.
    GameObject& hint = Node(world, o, "Hint", {0.5f, 0.0f}, {0.0f, 320.0f}, {900.0f, 90.0f});
    Label(hint, "DRAG A ROW OR A COLUMN", 56, kWhite);
}

// T has to be a CanvasElement with background and stamp pointers. VideoSuccess and VideoLose both
// fit, so the two stamps share this layout and one set of settings, and differ by type, object
// name and sprite.
template <class T>
void BuildStamp(World& world, GameObject& canvas, const char* name, const char* sprite,
                const ScreenSettings::ResultScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas, name);
    GameObject& background = FullScreen(world, o, "Background");
    // Takes no touches, unlike the dim in ResultHolder, so this backdrop does not stop a tap from
    // reaching what lies beneath.
    Picture(background, "", {0.0f, 0.0f, 0.0f, s.backgroundFade});
    GameObject& stamp = Node(world, o, "Stamp", kMiddle, {0.0f, 0.0f}, {360.0f, 360.0f});
    Picture(stamp, sprite, kWhite);
    T& element = o.AddComponent<T>();
    Times(element, s.times);
    element.background = &background.AddComponent<Base>();
    element.stamp = &stamp.AddComponent<Base>();
}

// A full-screen dim that takes every touch, and the result panel above it.
GameObject& ResultHolder(World& world, GameObject& screen, Base*& background, float fade, const char* title) {
    // Gives back two things: the holder is returned, and the dim goes into the caller's own
    // background pointer through the reference. The dim is created before the holder so that the
    // panel lies above it.
    GameObject& dim = FullScreen(world, screen, "Background");
    Picture(dim, "", {0.05f, 0.02f, 0.10f, fade}, true);
    background = &dim.AddComponent<Base>();
    GameObject& holder = Node(world, screen, "Holder", kMiddle, {0.0f, 0.0f}, {820.0f, 860.0f});
    Picture(holder, "panel", kPanel);
    GameObject& heading = Node(world, holder, "Title", kMiddle, {0.0f, 300.0f}, {760.0f, 110.0f});
    Label(heading, title, 76, kInk);
    return holder;
}

// The shared frame comes from ResultHolder; the star, the line of coins and the next button are
// then added inside the holder, so they move with it as one piece.
void BuildWinScreen(World& world, GameObject& canvas, const ScreenSettings::ResultScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas, "WinScreen");
    WinScreen& screen = o.AddComponent<WinScreen>();
    Times(screen, s.times);
    GameObject& holder = ResultHolder(world, o, screen.background, s.backgroundFade, "LEVEL COMPLETE!");
    screen.holder = &holder.AddComponent<Base>();
    GameObject& star = Node(world, holder, "Star", kMiddle, {0.0f, 120.0f}, {220.0f, 220.0f});
    Picture(star, "star", {1.0f, 0.82f, 0.25f, 1.0f});

    GameObject& line = Node(world, holder, "CoinsLine", kMiddle, {0.0f, -60.0f}, {600.0f, 120.0f});
    BaseHorizontalLayoutGroup& group = line.AddComponent<BaseHorizontalLayoutGroup>();
    group.spacing = 20.0f;
    GameObject& coin = Node(world, line, "Coin", kMiddle, {0.0f, 0.0f}, {100.0f, 100.0f});
    Picture(coin, "coin", kWhite);
    Base& coinBase = coin.AddComponent<Base>();
    GameObject& amount = Node(world, line, "Amount", kMiddle, {0.0f, 0.0f}, {200.0f, 100.0f});
    ui::Text& amountText = Label(amount, "0", 84, kInk);
    amount.AddComponent<Base>();
    // The group lists Base components, which is why the amount gets one besides its Text. The list
    // puts the coin first and the number after it.
    group.elements = {&coinBase, amount.GetComponent<Base>()};
    screen.infoLayoutGroup = &group;
    screen.totalCoinsCountText = &amountText;
    screen.coinImage = &coinBase;
    // Centred at -290 with a height of 150, the button ends at -365, inside the panel's lower edge
    // at -430. The fail screen's button has the same place and size, so the two screens match.
    screen.nextButton = &Button(world, holder, "Next", {0.0f, -290.0f}, {460.0f, 150.0f}, kGreen, "next", "NEXT");
}

// Uses the same frame as the win screen, with a single picture in place of the star and the line
// of coins.
void BuildFailScreen(World& world, GameObject& canvas, const ScreenSettings::ResultScreenSettings& s) {
    GameObject& o = FullScreen(world, canvas, "FailScreen");
    FailScreen& screen = o.AddComponent<FailScreen>();
    Times(screen, s.times);
    GameObject& holder = ResultHolder(world, o, screen.background, s.backgroundFade, "OUT OF MOVES");
    screen.holder = &holder.AddComponent<Base>();
    GameObject& face = Node(world, holder, "Cross", kMiddle, {0.0f, 60.0f}, {240.0f, 240.0f});
    Picture(face, "stamp_lose", {0.94f, 0.36f, 0.40f, 1.0f});
    screen.retryButton = &Button(world, holder, "Retry", {0.0f, -290.0f}, {460.0f, 150.0f}, kOrange, "replay", "RETRY");
}

// Builds the counter at the top edge and then the layer of coins that fly to it. The counter comes
// first because the flying coins are given its coin picture as their destination.
void BuildCoins(World& world, GameObject& canvas, const ScreenSettings::CoinsSettings& s) {
    GameObject& o = Node(world, canvas, "Coins", kTop, Xy::Of(s.position), {300.0f, 110.0f});
    Coins& coins = o.AddComponent<Coins>();
    Times(coins, s.times);
    GameObject& holder = Node(world, o, "Holder", kMiddle, {0.0f, 0.0f}, {300.0f, 110.0f});
    coins.holder.holder = &holder.AddComponent<Base>();
    GameObject& pill = Node(world, holder, "Pill", kMiddle, {20.0f, 0.0f}, {260.0f, 90.0f});
    Picture(pill, "pill", {0.0f, 0.0f, 0.0f, 0.35f});
    GameObject& coin = Node(world, holder, "Coin", kMiddle, {-110.0f, 0.0f}, {110.0f, 110.0f});
    Picture(coin, "coin", kWhite);
    coins.coinImage = &coin.AddComponent<Base>();
    GameObject& text = Node(world, holder, "Count", kMiddle, {40.0f, 0.0f}, {180.0f, 90.0f});
    ResizableTextHolderRichText& count = text.AddComponent<ResizableTextHolderRichText>();
    count.textComponent = &Label(text, "0", 60, kWhite);
    count.additionalSize = 20.0f;
    coins.text = &count;

    // One coin flying in from the board, pooled.
    GameObject& single = world.CreateTemplate("InGameCoinImage");
    // Node needs a parent and a template is made without one, so the layer and the rect are set by
    // hand.
    single.SetLayer(Layers::NameToLayer("UI"));
    single.AddComponent<ui::RectTransform>().SetSizeDelta({90.0f, 90.0f});
    Picture(single, "coin", kWhite);
    single.AddComponent<InGameCoinImage>();
    PoolsManager::AddTemplate(single);

    GameObject& layer = FullScreen(world, canvas, "CoinsPickUpAnimation");
    CoinsPickUpAnimation& flyIn = layer.AddComponent<CoinsPickUpAnimation>();
    Times(flyIn, s.flyInTimes);
    GameObject& origin = Node(world, layer, "CoinHolder", kMiddle, {0.0f, 0.0f}, {10.0f, 10.0f});
    flyIn.coinHolder = &origin.AddComponent<Base>();
    // The pictures are created once, all in the middle of the layer, and kept in a list for the
    // animation to move. Their number comes from the settings; with zero the list stays empty.
    for (int i = 0; i < s.pictures; ++i) {
        GameObject& picture = Node(world, layer, "Coin", kMiddle, {0.0f, 0.0f}, {90.0f, 90.0f});
        Picture(picture, "coin", kWhite);
        flyIn.coins.push_back(&picture.AddComponent<Base>());
    }
    flyIn.coinsMoveTo = coins.coinImage;
}

// One row of the settings window: the setting's icon, its name and a knob switch.
template <class Switch>
void SettingsRow(World& world, GameObject& window, const char* name, float y, const char* caption,
                 const char* onIcon, const char* offIcon) {
    // Across the 700-wide row the icon spans -325 to -215, the caption -190 to 110 and the switch
    // 130 to 330, so nothing overlaps. A longer caption has 20 units to spare before it reaches
    // the switch.
    GameObject& row = Node(world, window, name, kMiddle, {0.0f, y}, {700.0f, 130.0f});
    GameObject& icon = Node(world, row, "Icon", kMiddle, {-270.0f, 0.0f}, {110.0f, 110.0f});
    Picture(icon, onIcon, kInk);
    GameObject& text = Node(world, row, "Caption", kMiddle, {-40.0f, 0.0f}, {300.0f, 90.0f});
    Label(text, caption, 50, kInk).alignment = ui::TextAnchor::MiddleLeft;

    GameObject& track = Node(world, row, "Switch", kMiddle, {230.0f, 0.0f}, {200.0f, 100.0f});
    Picture(track, "toggle_track", kWhite, true); // the whole track takes the tap
    GameObject& knob = Node(world, track, "Knob", kMiddle, {-50.0f, 0.0f}, {84.0f, 84.0f});
    Picture(knob, "circle", kWhite);
    Switch& toggle = track.AddComponent<Switch>();
    toggle.holder = &track.AddComponent<Base>();
    toggle.holderToogleOffColor = {0.78f, 0.74f, 0.84f, 1.0f};
    toggle.holderToogleOnColor = kGreen;
    toggle.kob = &knob.AddComponent<Base>();
    // The knob is white in both states, so the state shows in its position and in the track's
    // colour.
    toggle.kobToogleOffColor = kWhite;
    toggle.kobToogleOnColor = kWhite;
    // At 50 either way the 84-wide knob ends at 92, which leaves 8 units to the end of the
    // 200-wide track. The knob is created at the off position to match.
    toggle.kobToogleOffPosition = {-50.0f, 0.0f};
    toggle.kobToogleOnPosition = {50.0f, 0.0f};
    toggle.icon = &icon.AddComponent<Base>();
    toggle.iconOnSprite = onIcon;
    toggle.iconOffSprite = offIcon;
}

void BuildSettings(World& world, GameObject& canvas, const ScreenSettings::SettingsPanelSettings& s) {
    // The gear, in the bottom-right corner, clear of the board's rows and the start prompt.
    GameObject& o = Node(world, canvas, "Settings", {1.0f, 0.0f}, Xy::Of(s.gearPosition), {140.0f, 140.0f});
    // Settings stands on the gear's own object, and what it controls is split in two: gearButton
    // takes the press, while settingsButton is the gear picture alone.
    Settings& settings = o.AddComponent<Settings>();
    Times(settings, s.times);
    Picture(o, "", {1.0f, 1.0f, 1.0f, 0.0f}, true); // the hit area: a tap here never reaches the board
    GameObject& body = Node(world, o, "Body", kMiddle, {0.0f, 0.0f}, {140.0f, 140.0f});
    Picture(body, "circle", {0.0f, 0.0f, 0.0f, 0.30f});
    GameObject& icon = Node(world, body, "Gear", kMiddle, {0.0f, 0.0f}, {92.0f, 92.0f});
    Picture(icon, "gear", kWhite);
    ButtonColor& gear = o.AddComponent<ButtonColor>();
    gear.target = &body.AddComponent<Base>();
    settings.gearButton = &gear;
    settings.settingsButton = &icon.AddComponent<Base>();

    // The pop-up hangs from the canvas and not from the gear, because a full-screen child
    // stretches over its parent: under the gear its dim would cover 140 x 140 units instead of the
    // screen.
    GameObject& popUpObject = FullScreen(world, canvas, "SettingsPopUp");
    SettingsPopUp& popUp = popUpObject.AddComponent<SettingsPopUp>();
    Times(popUp, s.popUpTimes);
    GameObject& dim = FullScreen(world, popUpObject, "Background");
    Picture(dim, "", {0.05f, 0.02f, 0.10f, s.popUpBackgroundFade}, true); // takes every touch
    popUp.background = &dim.AddComponent<Base>();
    GameObject& window = Node(world, popUpObject, "Holder", kMiddle, {0.0f, 40.0f}, {820.0f, 900.0f});
    // The window takes touches as well, so a tap between the rows lands on it and not on the dim
    // behind.
    Picture(window, "panel", kPanel, true);
    popUp.holder = &window.AddComponent<Base>();
    GameObject& title = Node(world, window, "Title", kMiddle, {0.0f, 340.0f}, {700.0f, 110.0f});
    Label(title, "SETTINGS", 76, kInk);
    // The rows are 150 apart and 130 tall, which leaves 20 between them. A fourth at -280 would
    // run into the close button, whose upper edge is at -250.
    SettingsRow<SoundSimpleToogleButton>(world, window, "Sound", 170.0f, "SOUND", "sound_on", "sound_off");
    SettingsRow<VibrationSimpleToogleButton>(world, window, "Vibration", 20.0f, "VIBRATION", "vibro_on", "vibro_off");
    // Both states use the same icon, so for this row the switch alone shows whether it is on.
    SettingsRow<ColorBlindSimpleToogleButton>(world, window, "ColorBlind", -130.0f, "SYMBOLS", "symbols", "symbols");
    ButtonColor& close = Button(world, window, "Close", {0.0f, -320.0f}, {420.0f, 140.0f}, kOrange, "tick", "CLOSE");
    popUp.closeButton = &close;
}

// The developer tools: the panel (hidden until its gesture), the frame-time overlay and the
// version label, which sit in the panel.
void BuildDevPanel(World& world, GameObject& canvas, const ScreenSettings::DevPanelSettings& s) {
    // Builds the panel from the top down: title, level area, coin buttons, controls and the
    // version label. The upper parts hang from the top edge and the lower ones stand on the bottom
    // edge, so the space between them takes up differences in screen height.
    GameObject& o = FullScreen(world, canvas, "DevPanel");
    DevPanel& panel = o.AddComponent<DevPanel>();
    Times(panel, s.times);
    panel.buttonsInRow = s.buttonsInRow;
    panel.offset = s.offset;
    GameObject& dim = FullScreen(world, o, "Background");
    Picture(dim, "", {0.10f, 0.07f, 0.18f, 0.94f}, true);
    GameObject& title = Node(world, o, "Title", kTop, {0.0f, -90.0f}, {900.0f, 100.0f});
    Label(title, "DEVELOPER", 64, kWhite);

    const float columns = static_cast<float>(s.buttonsInRow);
    // The offset is the step from one level button to the next and may be negative, hence the
    // absolute values. With an offset of (200, -100) and 4 in a row the content is 800 wide and
    // each button is 184 x 80, leaving gaps of 16 and 20.
    const float contentWidth = std::abs(s.offset.x) * columns;
    // The rows hang from the content's top edge, under the title.
    GameObject& content = Node(world, o, "Levels", kTop, {0.0f, -230.0f}, {contentWidth, 10.0f});
    ui::RectTransform::Of(content)->SetPivot({0.5f, 1.0f});
    panel.levelButtonScrollView = &content.AddComponent<Base>();

    // No level buttons are made here. The panel is given this template together with the row
    // length and the step, and the template stays outside the canvas tree.
    GameObject& button = world.CreateTemplate("DevPanelLevelButton");
    button.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = button.AddComponent<ui::RectTransform>();
    rect.SetAnchors(kTop, kTop);
    rect.SetSizeDelta({std::abs(s.offset.x) - 16.0f, std::abs(s.offset.y) - 20.0f});
    Picture(button, "button", {0.45f, 0.62f, 1.0f, 1.0f}, true);
    button.AddComponent<DevPanelLevelButton>();
    // The caption stretches with the button, so it needs no change when the offset in the settings
    // alters the button's size.
    Label(FullScreen(world, button, "Caption"), "Level", 34, kWhite);
    panel.levelButtonTemplate = &button;

    // The bottom row: add coins, pause or resume, close.
    constexpr Xy bottom{0.5f, 0.0f};
    GameObject& actions = Node(world, o, "Actions", bottom, {0.0f, 330.0f}, {1000.0f, 130.0f});
    float x = -380.0f;
    // Each button is 230 wide and the step is 250, so the centres run -380, -130, 120, 370. The
    // fourth ends at 485, just inside the 1000-wide row; a fifth would stick out.
    for (const int amount : s.addCoins) {
        ButtonColor& add = Button(world, actions, "AddCoins", {x, 0.0f}, {230.0f, 120.0f}, {1.0f, 0.75f, 0.2f, 1.0f},
                                  "coin", ("+" + std::to_string(amount)).c_str());
        // Sits on the button's own object beside the ButtonColor, and carries the amount so that
        // one component type serves each of the buttons.
        DevPanelCoinsButton& coins = add.gameObject().AddComponent<DevPanelCoinsButton>();
        coins.panel = &panel;
        coins.count = amount;
        x += 250.0f;
    }
    GameObject& controls = Node(world, o, "Controls", bottom, {0.0f, 170.0f}, {1000.0f, 130.0f});
    // Pause and Resume share one place and size, so just one of them can be usefully visible at a
    // time. The panel holds pointers to both.
    panel.pauseGameButton = &Button(world, controls, "Pause", {-260.0f, 0.0f}, {400.0f, 120.0f}, kOrange, "replay", "PAUSE");
    panel.resumeGameButton = &Button(world, controls, "Resume", {-260.0f, 0.0f}, {400.0f, 120.0f}, kGreen, "next", "RESUME");
    panel.closeButton = &Button(world, controls, "Close", {260.0f, 0.0f}, {400.0f, 120.0f}, {0.55f, 0.5f, 0.65f, 1.0f}, "tick", "CLOSE");

    GameObject& version = Node(world, o, "Version", bottom, {0.0f, 60.0f}, {900.0f, 60.0f});
    Label(version, "", 36, {1.0f, 1.0f, 1.0f, 0.7f});
    version.AddComponent<BuildNumber>();
    if (s.frameTime) {
        // Anchored to the top-left corner: 420 wide and centred at 230, the text starts 20 units
        // from the screen's edge.
        GameObject& fps = Node(world, o, "FrameTime", {0.0f, 1.0f}, {230.0f, -45.0f}, {420.0f, 60.0f});
        Label(fps, "", 40, {1.0f, 0.45f, 0.45f, 1.0f}).alignment = ui::TextAnchor::MiddleLeft;
        fps.AddComponent<FPSDisplay>();
    }

    // The manager is an object of its own outside the canvas, so hiding the panel does not take it
    // along.
    GameObject& managerObject = world.CreateObject("DevPanelManager");
    managerObject.AddComponent<DevPanelManager>().isDebugPanelActive = s.active;
}

// Made of a single cover in the colour from the settings. Splash keeps a Ref to the cover object,
// where the other screens hold a pointer to its Base.
void BuildSplash(World& world, GameObject& canvas, const ScreenSettings::SplashSettings& s) {
    GameObject& o = FullScreen(world, canvas, "Splash");
    Splash& splash = o.AddComponent<Splash>();
    splash.fadeInTime = s.fadeInTime;
    splash.fadeOutTime = s.fadeOutTime;
    GameObject& cover = FullScreen(world, o, "Background");
    Picture(cover, "", Rgba::Of(s.color), true); // covers the touch area during a level change
    cover.AddComponent<Base>();
    splash.background = cover.Ref();
}

} // namespace

// The call order is also the sibling order, and later siblings lie above earlier ones. The coins
// follow the win screen so that the counter stays above its dim, the settings pop-up and the
// developer panel come over the game's screens, and the splash goes last to cover the rest. Put a
// new screen where it belongs in that stack.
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
    BuildSettings(world, canvas, settings.settings);
    BuildDevPanel(world, canvas, settings.devPanel);
    BuildSplash(world, canvas, settings.splash);
}

} // namespace MainSceneUi
} // namespace wg
