/*
 * Builds the loading screen in code. Register ties Build to the scene's build index, so it has to
 * run before that scene is opened. Build makes a canvas, then one full-screen object under it that
 * carries the pictures, the labels, the bar and the ScreenLoader. Node, Picture and Label each add
 * one piece of that tree. The loader is set up near the end, once the bar it refers to exists.
 */
#include "game/scene/LoadingScene.h"

#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/loading/ScreenLoader.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/scene/LoadingSceneSettings.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneSettings.h"
#include "game/ui/coins/ProgressBars.h"

namespace wg {
namespace LoadingScene {
namespace {

// Both anchors sit at the middle of the parent, so the position is an offset from there: the
// title's {0, 120} is 120 units above the middle of the screen.
GameObject& Node(World& world, Transform& parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    o.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = o.AddComponent<ui::RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return o;
}

ui::Image& Picture(GameObject& o, const char* sprite, glm::vec4 color) {
    ui::Image& image = o.AddComponent<ui::Image>();
    image.spriteName = sprite;
    image.color = color;
    // Decoration takes no touches; Build turns this back on for the background through the
    // returned reference.
    image.raycastTarget = false;
    return image;
}

ui::Text& Label(GameObject& o, const char* text, int size, glm::vec4 color) {
    ui::Text& label = o.AddComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = ui::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

} // namespace

void Register(World& world) { world.RegisterScene(kBuildIndex, "Loading", Build); }

void Build(World& world, Scene&) {
    const LoadingSceneSettings* settings = SettingsAssetManager::GetSettingsAsset<LoadingSceneSettings>();
    const MainSceneSettings* main = SettingsAssetManager::GetSettingsAsset<MainSceneSettings>();
    // Both assets are fetched before the first object is made, so a missing one leaves the scene
    // empty instead of half built.
    if (!settings || !main) return; // start-up already refused the file

    GameObject& canvasObject = world.CreateObject("LoadingCanvas");
    canvasObject.SetLayer(Layers::NameToLayer("UI"));
    canvasObject.AddComponent<ui::RectTransform>();
    ui::Canvas& canvas = canvasObject.AddComponent<ui::Canvas>();
    // Uses the main scene's scaling values, so that sizes in units come out alike on both
    // canvases.
    canvas.scaleMode = main->canvas.scaleMode;
    canvas.referenceResolution = main->canvas.referenceResolution;
    canvas.matchWidthOrHeight = main->canvas.matchWidthOrHeight;
    canvas.sortingOrder = kSortingOrder;

    // The loader's object is the whole screen: destroying it uncovers the game.
    GameObject& screen = world.CreateObject("LoadingScreen", &canvasObject.transform());
    screen.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = screen.AddComponent<ui::RectTransform>();
    // Anchored to opposite corners with no extra size, so it follows the canvas at any resolution.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    // Takes every touch while it is up, so nothing reaches the board loading beneath.
    Picture(screen, "", settings->backgroundColor).raycastTarget = true;

    // A few soft jelly drops behind the name.
    const struct { const char* sprite; glm::vec2 at; float size; float alpha; } drops[] = {
        {"goal_red", {-250.0f, 430.0f}, 150.0f, 0.9f},   {"goal_yellow", {-60.0f, 500.0f}, 120.0f, 0.9f},
        {"goal_green", {110.0f, 440.0f}, 140.0f, 0.9f},  {"goal_blue", {270.0f, 510.0f}, 110.0f, 0.9f},
        {"goal_purple", {0.0f, 330.0f}, 90.0f, 0.8f},
    };
    // One size serves both sides, so the first drop is a 150 by 150 square; the white tint keeps
    // the sprite's own colours and only fades it.
    for (const auto& drop : drops)
        Picture(Node(world, screen.transform(), "Drop", drop.at, glm::vec2(drop.size)), drop.sprite, {1.0f, 1.0f, 1.0f, drop.alpha});

    GameObject& title = Node(world, screen.transform(), "Title", {0.0f, 120.0f}, {1000.0f, 200.0f});
    Label(title, "WOBBLEGRID", 150, {1.0f, 1.0f, 1.0f, 1.0f});
    GameObject& tagline = Node(world, screen.transform(), "Tagline", {0.0f, -10.0f}, {1000.0f, 80.0f});
    Label(tagline, "slide, merge, wobble", 54, {1.0f, 1.0f, 1.0f, 0.75f});

    // Track and full bar share this width, so the bar ends at the track's right end.
    const float width = settings->barWidth;
    GameObject& track = Node(world, screen.transform(), "BarTrack", {0.0f, -300.0f}, {width, 56.0f});
    Picture(track, "pill", settings->barTrackColor);
    // Made without Node, which would anchor it to the middle of the track.
    GameObject& fill = world.CreateObject("Bar", &track.transform());
    fill.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& fillRect = fill.AddComponent<ui::RectTransform>();
    // Grows rightwards from the track's left end.
    fillRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    fillRect.SetPivot({0.0f, 0.5f});
    fillRect.SetAnchoredPosition({0.0f, 0.0f});
    // Starts as wide as the track is high, the same value as startWidth below.
    fillRect.SetSizeDelta({56.0f, 56.0f});
    Picture(fill, "pill", settings->barColor);
    ProgressBarWidthChange& bar = fill.AddComponent<ProgressBarWidthChange>();
    bar.startWidth = 56.0f; // a capsule never narrower than it is high
    bar.endWidth = width;
    GameObject& caption = Node(world, screen.transform(), "Caption", {0.0f, -390.0f}, {800.0f, 70.0f});
    Label(caption, "LOADING", 44, {1.0f, 1.0f, 1.0f, 0.8f});

    ScreenLoader& loader = screen.AddComponent<ScreenLoader>();
    loader.progressBar = fill.Ref();
    // LoadingSceneSettings::Read holds these to its limits: the first two add up to at most 10
    // seconds, and maxSceneLoadTime is not above loadTimeAfterScene.
    loader.loadTimeBeforeScene = settings->loadTimeBeforeScene;
    loader.loadTimeAfterScene = settings->loadTimeAfterScene;
    loader.maxSceneLoadTime = settings->maxSceneLoadTime;
    loader.mainSceneBuildIndex = MainScene::kBuildIndex;
    // Shares the loader's object, so it goes when the loading screen is destroyed.
    screen.AddComponent<TargetFrameRate>().frameRate = settings->frameRate;
}

} // namespace LoadingScene
} // namespace wg
