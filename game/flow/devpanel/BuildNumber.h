#pragma once
// The version label of the developer tools: "v" and the application's version.
#include "game/ui/Base.h"

namespace wg {

class BuildNumber : public Base {
    WG_COMPONENT(BuildNumber)

public:
    BuildNumber() = default;
    BuildNumber(const BuildNumber& other) : Base(other) {}

    static std::string VersionText();

protected:
    void OnEnable() override;
};

} // namespace wg
