#pragma once
// The number of moves left, kept up to date while the in-game screen is shown.
#include "engine/core/ObjectRef.h"
#include "game/ui/Base.h"

namespace wg {

namespace ui {
class Text;
}
class MovesController;

class MovesCountPanel : public Base {
    WG_COMPONENT(MovesCountPanel)

public:
    MovesCountPanel() = default;
    MovesCountPanel(const MovesCountPanel& other) : Base(other), movesCountText(other.movesCountText) {}

    ui::Text* movesCountText = nullptr;

    void Construct(MovesController* movesController);
    void StartUpdateView();
    void StopUpdateView();
    void UpdateView();

protected:
    void OnDestroy() override { StopUpdateView(); }

private:
    MovesController* _movesController = nullptr;
    ObjectRef _movesControllerObject;
    bool _following = false;
};

} // namespace wg
