/*
 * Writes the version text, built from the WG_VERSION macro, onto its own object's label each time
 * it is enabled, and logs an error without one.
 */
#include "game/flow/devpanel/BuildNumber.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"

namespace wg {

std::string BuildNumber::VersionText() { return std::string("v") + WG_VERSION; }

void BuildNumber::OnEnable() {
    Base::OnEnable();
    if (auto* label = gameObject().GetComponent<ui::Text>())
        label->text = VersionText();
    else Log::Error(TextFormat::Concat("BuildNumber: ", gameObject().Name(), " has no label to write the version on"));
}

} // namespace wg
