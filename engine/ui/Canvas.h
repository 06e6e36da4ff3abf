#pragma once
// A screen canvas: the root of an interface drawn over the screen. Its rectangle covers the screen
// and its world space is screen pixels (origin lower-left, y up), so a child's world position is
// where it appears. The canvas scales its content from a reference resolution, so a layout made
// for 1080 x 1920 keeps its proportions on other screens.
//
// A canvas below another canvas is an ordinary node of its parent's tree.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace wg {
class GameObject;
class World;
} // namespace wg

namespace wg::ui {

enum class CanvasScaleMode {
    ConstantPixelSize,   // one canvas unit is `constantScaleFactor` screen pixels
    ScaleWithScreenSize, // units follow the reference resolution, blended by matchWidthOrHeight
    // Units follow the tighter side, so the whole reference rectangle is always on the screen: a
    // layout made for it is never cut off on a narrower or a wider screen, which only adds room.
    FitReference,
};

class Canvas : public Behaviour {
    WG_COMPONENT(Canvas)

    Canvas() = default;
    Canvas(const Canvas&) = default;

    // Higher orders draw on top and take pointer hits first.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 fits the reference width, 1 the reference height, between blends them (logarithmically,
    // so that halving one side and doubling the other cancel out at 0.5).
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;

    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units: the screen divided by the scale.
    glm::vec2 Size() const;
    // No canvas above it.
    bool IsRootCanvas() const;
    // The outermost canvas holding `object` (itself included), or nullptr.
    static Canvas* RootOf(const GameObject& object);

    // Places the canvas over the screen and lays out every rectangle below it.
    void UpdateLayout();
    // UpdateLayout when the screen size or the scaling changed since the last layout.
    void RefreshIfScreenChanged();
    // Puts the canvas's own transform over the screen; nothing below moves.
    void PlaceRoot();

    // Enabled root canvases of `world`, bottom first: by sortingOrder, then in the order they were
    // enabled.
    static void RootCanvases(const World& world, std::vector<Canvas*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    glm::vec2 _laidOutScreen{0.0f};
    float _laidOutScale = 0.0f;
    unsigned _enableSerial = 0;
};

} // namespace wg::ui
