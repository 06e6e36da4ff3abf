/*
 * Fits the camera view to the board. BoardSize and the screen's pixels form a key,
 * FramingHalfHeight turns them into a view height, and Reframe applies that to the camera, the rig
 * and the slide input. LateUpdate reframes when the key differs from the last one applied.
 */
#include "game/scene/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/flow/GameEvents.h"

namespace wg {

// The larger need wins: a 6 by 8 board on 1080 by 1920 with margin 0.05 needs 5.93 for its width
// and 4.44 for its height, so 5.93 is returned. The 0.05 floors keep the divisors positive when
// margins use up the screen.
float FramingHalfHeight(glm::vec2 boardSize, glm::ivec2 screen, float margin, float topReserved, float bottomReserved) {
    if (screen.x <= 0 || screen.y <= 0) return 0.0f;
    const float usableWidth = std::max(0.05f, 1.0f - 2.0f * margin);
    // A reserved band already keeps the board off that edge; the margin is the least either way.
    const float usableHeight =
        std::max(0.05f, 1.0f - std::max(topReserved, margin) - std::max(bottomReserved, margin));
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    return std::max(boardSize.x / (2.0f * aspect * usableWidth), boardSize.y / (2.0f * usableHeight));
}

void CameraFraming::Awake() {
    // Taken once, before any reframing, so that orthographic shifts start from the same place and
    // do not add up.
    _restPosition = transform().Position();
    GameEvents::AfterGenerationReset.Subscribe<&CameraFraming::Reframe>(this);
}

void CameraFraming::OnDestroy() { GameEvents::AfterGenerationReset.Unsubscribe<&CameraFraming::Reframe>(this); }

glm::vec2 CameraFraming::BoardSize() const {
    if (!board || board->BlocksColumnsCount() <= 0 || board->BlocksRowsCount() <= 0) return glm::vec2(0.0f);
    const float pitch = board->DistBetweenJellyBlockPivots();
    const float side = board->JellyBlockViewWidth();
    // Pivots span one pitch less than the count: 6 columns at pitch 1.1 with side 1 give 5 * 1.1 +
    // 1 = 6.5.
    return {static_cast<float>(board->BlocksColumnsCount() - 1) * pitch + side,
            static_cast<float>(board->BlocksRowsCount() - 1) * pitch + side};
}

CameraFraming::Key CameraFraming::CurrentKey() const { return {{Screen::Width(), Screen::Height()}, BoardSize()}; }

// The key holds only screen and board size; after changing a margin, a reserved share or the field
// of view, call Reframe directly.
void CameraFraming::LateUpdate() {
    if (!(CurrentKey() == _framed)) Reframe();
}

void CameraFraming::Reframe() {
    const Key key = CurrentKey();
    const float halfHeight = FramingHalfHeight(key.board, key.screen, margin, topReserved, bottomReserved);
    // Leaves before the key is stored, so a later LateUpdate tries again.
    if (!camera || !(halfHeight > 0.0f)) return;
    _framed = key;
    // With 0.2 reserved above, 0.1 below and a half height of 10, the rig moves up by 1 and the
    // board appears 1 unit lower.
    Transform& rig = transform();
    // The board's centre goes to the middle of the free band: the view moves the other way.
    const glm::vec3 shift = rig.Up() * ((topReserved - bottomReserved) * halfHeight);
    if (camera->orthographic) {
        camera->orthographicSize = halfHeight;
        rig.SetPosition(_restPosition + shift);
    } else {
        // Back along the view direction from the board's centre to where the view is that tall.
        const float distance = halfHeight / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const glm::vec3 forward = rig.Forward();
        const glm::vec3 centre = board ? board->transform().Position() : glm::vec3(0.0f);
        rig.SetPosition(centre - forward * distance + shift);
    }
    // The view's full height over its pixels: a half height of 8 on 1600 pixels gives 0.01 units
    // per pixel.
    if (slideInput) slideInput->scrollSensitivity = 2.0f * halfHeight / static_cast<float>(key.screen.y);
}

} // namespace wg
