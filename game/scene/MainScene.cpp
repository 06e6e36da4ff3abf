/*
 * Assembles the playable scene as a tree of objects whose components are joined by plain pointers.
 * Register hands the world a builder; when the scene is loaded, that builder runs Build and then
 * the optional hook. Build works in order of need: the camera precedes the board because the slide
 * input raycasts through it, the framing waits until both exist, and the canvas comes after them
 * and passes the screens on to MainSceneUi. The values come from SettingsAssetManager, so the
 * settings assets have to be loaded before the scene is.
 */
#include "game/scene/MainScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GameController.h"
#include "game/board/GoalsController.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/MovesController.h"
#include "game/board/input/SlideInputSettings.h"
#include "game/flow/BonusLevelCoinsResetorManager.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/DelayAudioSource.h"
#include "game/flow/SimpleAudioSource.h"
#include "game/flow/SoundManager.h"
#include "game/flow/VibrationManager.h"
#include "game/flow/ZephyroAnalyticsManager.h"
#include "game/framework/CorvakLogTypeSettings.h"
#include "game/framework/InputManager.h"
#include "game/framework/SceneStartDependencyInjector.h"
#include "game/board/ColorBlindSymbols.h"
#include "game/flow/devpanel/DevPanelHideable.h"
#include "game/flow/loading/ScreenLoader.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/framework/Touchpad.h"
#include "game/presentation/ActiveCameraReference.h"
#include "game/scene/CameraFraming.h"
#include "game/presentation/CameraShaker.h"
#include "game/presentation/FogManager.h"
#include "game/presentation/FogSettings.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyTemplates.h"
#include "game/presentation/JellyView.h"
#include "game/presentation/PresentationSettings.h"
#include "game/presentation/WinParticle.h"
#include "game/scene/LoadingSceneSettings.h"
#include "game/scene/MainSceneSettings.h"
#include "game/scene/MainSceneUi.h"
#include "game/scene/ScreenSettings.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/screens/StartScreen.h"

namespace wg {
namespace MainScene {
namespace {

// The sounds are synthesised by the audio back end; a clip names one and knows its length.
GameObject& SoundObject(World& world, Transform& parent, const char* name) {
    // The name does two jobs: it labels the object and picks the sound, so renaming the object
    // also changes which sound is asked for. The component that decides how the source plays is
    // added by the caller.
    GameObject& o = world.CreateObject(name, &parent);
    AudioSource& source = o.AddComponent<AudioSource>();
    source.clip = MakeAudioClip(name, SoundSynth::Length(name));
    return o;
}

// The counter's tick comes at most this often however fast the count runs, so a count-up
// ticks instead of buzzing.
constexpr float kCoinTickDelay = 0.07f;

// Puts the flow managers on one object and the sounds on another. SoundManager sits on the parent
// of the sound objects and holds a Ref to each, so a new sound needs both a child made here and a
// field on SoundManager to reach it by.
void BuildManagers(World& world) {
    GameObject& managers = world.CreateObject("Managers");
    managers.AddComponent<LevelsManager>();
    managers.AddComponent<GenerationManager>();
    managers.AddComponent<CoinsManager>();
    managers.AddComponent<BonusLevelCoinsResetorManager>();
    managers.AddComponent<GlobalGameManager>();
    managers.AddComponent<VibrationManager>();
    managers.AddComponent<ZephyroAnalyticsManager>();

    GameObject& sounds = world.CreateObject("Sounds");
    SoundManager& sound = sounds.AddComponent<SoundManager>();
    GameObject& click = SoundObject(world, sounds.transform(), "click");
    click.AddComponent<SimpleAudioSource>();
    sound.click = click.Ref();
    GameObject& coin = SoundObject(world, sounds.transform(), "coin");
    // The coin gets the delayed player where the other two sounds get the simple one, because a
    // count-up can ask for it many times in quick succession. At 0.07 seconds that is at most
    // about 14 ticks a second.
    coin.AddComponent<DelayAudioSource>().delay = kCoinTickDelay;
    sound.coinsCountChanged = coin.Ref();
    GameObject& success = SoundObject(world, sounds.transform(), "success");
    success.AddComponent<SimpleAudioSource>();
    sound.success = success.Ref();
}

// Returns the camera on the child object, not the rig. Build depends on that parent link when it
// looks for the rig, so the two-level shape has to stay.
Camera& BuildCamera(World& world, const MainSceneSettings& settings) {
    // The rig holds the framing; the camera itself rests at the rig's origin, where the shaker
    // puts it back after every shake.
    GameObject& rig = world.CreateObject("Camera Rig");
    rig.transform().SetPosition(settings.camera.position);
    rig.transform().SetEulerAngles(settings.camera.eulerAngles);
    GameObject& o = world.CreateObject("Main Camera", &rig.transform());
    o.SetTag("MainCamera");
    Camera& camera = o.AddComponent<Camera>();
    // Orthographic size and field of view are both copied whichever projection is chosen, so
    // flipping the flag in the settings file needs no change here.
    camera.orthographic = settings.camera.orthographic;
    camera.orthographicSize = settings.camera.orthographicSize;
    camera.fieldOfView = settings.camera.fieldOfView;
    camera.nearClipPlane = settings.camera.nearClipPlane;
    camera.farClipPlane = settings.camera.farClipPlane;
    o.AddComponent<ActiveCameraReference>();
    o.AddComponent<CameraShaker>();
    return camera;
}

void BuildEffects(World& world) {
    GameObject& fog = world.CreateObject("Fog");
    fog.AddComponent<FogManager>().settings = SettingsAssetManager::GetSettingsAsset<FogSettings>();

    GameObject& win = world.CreateObject("WinParticle");
    GameObject& burst = world.CreateObject("Confetti", &win.transform());
    // Four units above the WinParticle object, which itself stays where it was created. The offset
    // is local, so moving the parent carries the burst along.
    burst.transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
    ParticleSystem& particles = burst.AddComponent<ParticleSystem>();
    particles.duration = 2.0f;
    particles.burstCount = 80;
    // The particle system lives on the child, so it is handed to WinParticle explicitly.
    win.AddComponent<WinParticle>().AddParticle(particles);
}

// Makes the jelly and block templates, then a single Board object that carries the play
// controllers, and links them to each other. The camera has to exist already, as the slide input
// keeps a pointer to it.
JellyBlocksController& BuildBoard(World& world, const MainSceneSettings& settings, Camera& camera) {
    const GameSettings* game = SettingsAssetManager::GetSettingsAsset<GameSettings>();
    const PresentationSettings* look = SettingsAssetManager::GetSettingsAsset<PresentationSettings>();
    // With no GameSettings asset the cell is 1 unit wide, which makes the block template 2 wide. A
    // JellyViewWidth of 1.5 would give a block template of 3.
    const float cellWidth = game ? game->jellySettings.JellyViewWidth : 1.0f;

    // The rocket comes first because CreateJelly takes a pointer to it.
    GameObject& rocket = JellyTemplates::CreateRocketModel(world, *look);
    GameObject& jelly = JellyTemplates::CreateJelly(world, *look, cellWidth, &rocket);
    // One template per block width would be needed if the collider were sized here; the board
    // scales its block template to the level's block view width when it builds.
    GameObject& block = JellyTemplates::CreateJellyBlock(world, *look, cellWidth * 2.0f);

    GameObject& o = world.CreateObject("Board");
    o.transform().SetPosition(settings.boardPosition);
    JellyBlocksController& board = o.AddComponent<JellyBlocksController>();
    board.jellyViewTemplate = jelly.GetComponent<JellyView>();
    board.jellyBlockTemplate = block.GetComponent<JellyBlock>();
    // Goals and board point at each other, so the links are made after both components exist.
    // These pointers own nothing; the components they name belong to the same Board object.
    GoalsController& goals = o.AddComponent<GoalsController>();
    goals.blocksController = &board;
    board.goalsController = &goals;
    MovesController& moves = o.AddComponent<MovesController>();
    moves.blocksController = &board;
    JellyBlocksSlideInputController& input = o.AddComponent<JellyBlocksSlideInputController>();
    input.raycastCamera = &camera;
    input.jellyBlocksController = &board;
    // The trailing underscore keeps this controller apart from the settings pointer called game
    // above.
    GameController& game_ = o.AddComponent<GameController>();
    game_.blocksController = &board;
    game_.inputController = &input;
    game_.movesController = &moves;
    game_.goalsController = &goals;
    o.AddComponent<ColorBlindSymbols>();
    return board;
}

// Order matters here: StartScreen must be on the canvas before BuildScreens runs, because the
// start prompt is attached to it by name. The touch area is created ahead of both so that it stays
// beneath them.
void BuildCanvas(World& world, const MainSceneSettings& settings) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.SetLayer(Layers::NameToLayer("UI"));
    canvasObject.AddComponent<ui::RectTransform>();
    ui::Canvas& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.scaleMode = settings.canvas.scaleMode;
    canvas.referenceResolution = settings.canvas.referenceResolution;
    canvas.matchWidthOrHeight = settings.canvas.matchWidthOrHeight;
    canvasObject.AddComponent<CanvasManager>(); // subscribes every screen below it to its events

    // The touch area covers the whole screen beneath every screen element.
    GameObject& touch = world.CreateObject("Touchpad", &canvasObject.transform());
    touch.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& rect = touch.AddComponent<ui::RectTransform>();
    // Anchors on opposite corners with no size delta make the rect follow its parent's size at any
    // resolution.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    ui::Image& image = touch.AddComponent<ui::Image>();
    // Fully transparent: the image is there to give raycasts something to hit, not to be seen.
    image.color = {0.0f, 0.0f, 0.0f, 0.0f};
    image.raycastTarget = true;
    Touchpad& pad = touch.AddComponent<Touchpad>();
    pad.horizontalSensitivity = settings.touchpad.horizontalSensitivity;
    pad.verticalSensitivity = settings.touchpad.verticalSensitivity;
    // Paused from the developer panel, the board takes no press.
    touch.AddComponent<DevPanelHideable>();

    // Waits for the first touch; it does not block the touch area (it takes presses from the
    // pointer events, not from raycasts).
    GameObject& start = world.CreateObject("StartScreen", &canvasObject.transform());
    start.SetLayer(Layers::NameToLayer("UI"));
    ui::RectTransform& startRect = start.AddComponent<ui::RectTransform>();
    startRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    startRect.SetSizeDelta({0.0f, 0.0f}); // exactly the screen, so its prompt sits where it is placed
    start.AddComponent<StartScreen>();

    // Without ScreenSettings the canvas keeps just the touch area and the bare start screen.
    if (const ScreenSettings* screens = SettingsAssetManager::GetSettingsAsset<ScreenSettings>())
        MainSceneUi::BuildScreens(world, canvasObject, *screens);
}

} // namespace

// The list serves the whole program, not just this scene's builder: LoadingSceneSettings, for one,
// is not read by Build. A new settings struct joins start-up by getting a line here.
std::vector<SettingsAssetManager::Entry> SettingsTypes() {
    return {
        SettingsAssetManager::EntryOf<GameSettings>(),
        SettingsAssetManager::EntryOf<CorvakLogTypeSettings>(),
        SettingsAssetManager::EntryOf<FogSettings>(),
        SettingsAssetManager::EntryOf<PresentationSettings>(),
        SettingsAssetManager::EntryOf<LoadingSceneSettings>(),
        SettingsAssetManager::EntryOf<MainSceneSettings>(),
        SettingsAssetManager::EntryOf<ScreenSettings>(),
        SettingsAssetManager::EntryOf<SlideInputSettings>(),
    };
}

// The hook is moved into the builder that the world is given, so whatever it captures must stay
// valid for as long as the scene can be loaded, not just for this call. It is tested before use
// because the default argument is an empty hook.
void Register(World& world, BuiltHook onBuilt) {
    world.RegisterScene(kBuildIndex, "Main", [onBuilt = std::move(onBuilt)](World& w, Scene& scene) {
        Build(w, scene);
        if (onBuilt) onBuilt(w, scene);
    });
}

// The scene parameter is unnamed because objects are created through the world; it is there to
// match the call made by the registered builder.
void Build(World& world, Scene&) {
    const MainSceneSettings* settings = SettingsAssetManager::GetSettingsAsset<MainSceneSettings>();
    if (!settings) return; // start-up already refused the file; nothing to build from

    // Opened without the loading scene (the simulator, tests), this gives the start signal.
    world.CreateObject("ScreenLoaderFixer").AddComponent<ScreenLoaderFixer>();
    world.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    world.CreateObject("InputManager").AddComponent<InputManager>();
    BuildManagers(world);
    Camera& camera = BuildCamera(world, *settings);
    BuildEffects(world);
    JellyBlocksController& board = BuildBoard(world, *settings, camera);
    // Parent() is the rig that BuildCamera made. The framing goes there so that it moves the rig
    // while the shaker works on the camera below it; another level between the two would put the
    // framing on the wrong object.
    CameraFraming& framing = camera.transform().Parent()->gameObject().AddComponent<CameraFraming>();
    framing.camera = &camera;
    framing.board = &board;
    // BuildBoard added the slide input to the board's own object, so it can be fetched from there.
    framing.slideInput = board.gameObject().GetComponent<JellyBlocksSlideInputController>();
    // MainSceneSettings::Read has already bounded these shares of the screen: the margin is below
    // 0.45 and the two reserves add up to less than 0.9, so some room for the board remains.
    framing.margin = settings->camera.boardMargin;
    framing.topReserved = settings->camera.boardTopReserved;
    framing.bottomReserved = settings->camera.boardBottomReserved;
    BuildCanvas(world, *settings);
    // Last, so every injectable exists when it wakes.
    world.CreateObject("SceneStartDependencyInjector").AddComponent<SceneStartDependencyInjector>();
}

} // namespace MainScene
} // namespace wg
