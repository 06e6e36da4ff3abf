#pragma once
// Frames the current level's board: on the camera rig, it sizes the view so the board spans the
// screen's width less `margin` of it on each side; on a screen too wide for that (or for a board
// too tall), the board's height does the same with the band of the screen's height left between
// `topReserved` and `bottomReserved` (the shares the interface keeps for itself above and below
// the board), and the board is centred in that band. It reframes when a level is set up and whenever
// the screen or the board changes size, and keeps the slide input's sensitivity at one screen
// pixel's worth of board units, so a dragged line stays under the finger at any framing.
//
// An orthographic camera changes its size; a perspective one is moved along its view direction
// to the distance at which the board plane shows that height (the rig must look at the board).
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace wg {

class Camera;
class JellyBlocksController;
class JellyBlocksSlideInputController;

// Half the view height (board units at the board plane) that frames a board of `boardSize`
// (width, height) on a screen of `screen` pixels with `margin` (a share of the screen, each side),
// in the band below `topReserved` and above `bottomReserved` (shares of the screen's height).
float FramingHalfHeight(glm::vec2 boardSize, glm::ivec2 screen, float margin, float topReserved = 0.0f,
                        float bottomReserved = 0.0f);

class CameraFraming : public Behaviour {
    WG_COMPONENT(CameraFraming)

public:
    Camera* camera = nullptr;
    JellyBlocksController* board = nullptr;
    JellyBlocksSlideInputController* slideInput = nullptr;
    float margin = 0.05f;
    float topReserved = 0.0f;
    float bottomReserved = 0.0f;

    // Frames the board now (nothing to do while the board has no blocks).
    void Reframe();
    // Width and height of the board's blocks, edge to edge; zero without blocks.
    glm::vec2 BoardSize() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Key {
        glm::ivec2 screen{0};
        glm::vec2 board{0.0f};
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    Key _framed;
    glm::vec3 _restPosition{0.0f}; // the rig's own place, where an orthographic view is centred
};

} // namespace wg
