/*
 * Drives tweens on an engine of its own against two plain floats and a list of event names, so a
 * test can start a tween, step time by hand and compare the outcome. The getters, setters and
 * callbacks capture the rig's address, so it must stay in place while its tweens can still run.
 */
#pragma once
// Shared pieces of the tween tests: a rig with plain float targets on its own engine.
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/tween/TweenEngine.h"
#include "tests/support/WorldFixture.h"

namespace wg::test {

struct TweenRig {
    tween::TweenEngine engine;
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::string> events;

    tween::TweenHandle X(float to, float duration, ObjectRef target = {}) {
        return engine.To(target, [this] { return x; }, [this](float v) { x = v; }, to, duration);
    }
    tween::TweenHandle Y(float to, float duration) {
        return engine.To(ObjectRef{}, [this] { return y; }, [this](float v) { y = v; }, to, duration);
    }
    tween::Callback Mark(const char* name) {
        return [this, name] { events.emplace_back(name); };
    }
    void Step(float dt) { engine.Step(dt, dt); }
    // Joined by single spaces: marks a and b read "a b", and no marks read as an empty string.
    std::string Events() const {
        std::string joined;
        for (const std::string& e : events) joined += (joined.empty() ? "" : " ") + e;
        return joined;
    }
};

class TweenTest : public WorldTest {
protected:
    TweenRig rig;
};

} // namespace wg::test
