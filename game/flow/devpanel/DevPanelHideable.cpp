/*
 * Hides its object on the panel's pause event and shows it again on resume, with a flag linking
 * the two.
 */
#include "game/flow/devpanel/DevPanelHideable.h"

#include "game/framework/Events.h"

namespace wg {

void DevPanelHideable::OnSubscribe() {
    const auto pause = Event<>::Handler::Bind<&DevPanelHideable::OnDebugPanelRequestPause>(this);
    // Both handlers are added and removed together, so checking the pause one is enough.
    if (Events::DebugPanelRequestPause.IsSubscribed(pause)) return;
    Events::DebugPanelRequestPause.Subscribe(pause);
    Events::DebugPanelRequestResume.Subscribe<&DevPanelHideable::OnDebugPanelRequestResume>(this);
}

void DevPanelHideable::OnUnsubsribe() {
    Events::DebugPanelRequestPause.Unsubscribe<&DevPanelHideable::OnDebugPanelRequestPause>(this);
    Events::DebugPanelRequestResume.Unsubscribe<&DevPanelHideable::OnDebugPanelRequestResume>(this);
}

void DevPanelHideable::OnDestroy() {
    OnUnsubsribe();
    Base::OnDestroy();
}

void DevPanelHideable::OnDebugPanelRequestPause() {
    if (!gameObject().ActiveSelf()) return;
    // Marks only objects this pause switched off, so the resume does not activate one that was
    // already inactive.
    isNeedActivationAfterPause = true;
    Deactivate();
}

void DevPanelHideable::OnDebugPanelRequestResume() {
    if (!isNeedActivationAfterPause) return;
    isNeedActivationAfterPause = false;
    Activate();
}

} // namespace wg
