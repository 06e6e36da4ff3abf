#pragma once
#include <string_view>

namespace wg {

// Every board state can be left; its name is what the board records for inspection.
class IExitableState {
public:
    virtual ~IExitableState() = default;
    virtual void OnExit() = 0;
    virtual std::string_view Name() const = 0;
};

} // namespace wg
