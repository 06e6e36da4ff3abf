/*
 * Checks how raw touches become pointer and key events. Each case feeds a list of steps to a new
 * TouchPointer, which appends its events to one vector, and the whole sequence is compared as
 * text. The first finger down owns the pointer until it lifts or is cancelled, and other fingers
 * do not inherit it. A third finger down ends the drag with a cancel and presses D instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/TouchPointer.h"

namespace wg {
namespace {

// One line per event: "down 10,20", "move", "up", "cancel", "key D down", "key D up".
std::string Describe(const std::vector<PlatformEvent>& events) {
    std::string out;
    for (const PlatformEvent& e : events) {
        if (!out.empty()) out += "; ";
        switch (e.kind) {
        case PlatformEventKind::PointerDown:
            // Coordinates are cut to whole numbers to keep the expected texts short; a move shows
            // x only, since y is the same in every step.
            out += "down " + std::to_string(static_cast<int>(e.position.x)) + "," +
                   std::to_string(static_cast<int>(e.position.y));
            break;
        case PlatformEventKind::PointerMove: out += "move " + std::to_string(static_cast<int>(e.position.x)); break;
        case PlatformEventKind::PointerUp: out += "up"; break;
        case PlatformEventKind::PointerCancel: out += "cancel"; break;
        case PlatformEventKind::KeyDown: out += e.key == KeyCode::D ? "D down" : "key down"; break;
        case PlatformEventKind::KeyUp: out += e.key == KeyCode::D ? "D up" : "key up"; break;
        default: out += "other"; break;
        }
    }
    return out;
}

// One touch call. The id tells fingers apart and is ignored by 'a', which acts on all of them.
struct Step {
    char what; // s start, m move, e end, c cancel, a cancel all
    int id;
    float x;
};

// In the three-finger case the drag starts at 10 and moves to 12, then the third start gives the
// cancel and the D press. Fingers 4 and 5 and the later move of finger 1 add nothing.
TEST(TouchPointer, FirstFingerDrivesThePointerAndThreeFingersPressTheDeveloperKey) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"one finger drags and lifts", {{'s', 7, 10}, {'m', 7, 30}, {'e', 7, 30}}, "down 10,5; move 30; up"},
        {"a second finger does nothing",
         {{'s', 1, 10}, {'s', 2, 90}, {'m', 2, 95}, {'m', 1, 20}, {'e', 2, 95}, {'e', 1, 20}},
         "down 10,5; move 20; up"},
        {"no finger takes over when the first lifts",
         {{'s', 1, 10}, {'s', 2, 90}, {'e', 1, 10}, {'m', 2, 80}, {'e', 2, 80}, {'s', 3, 40}},
         "down 10,5; up; down 40,5"},
        {"three fingers cancel the drag and press D once",
         {{'s', 1, 10}, {'m', 1, 12}, {'s', 2, 50}, {'s', 3, 90}, {'s', 4, 95}, {'m', 1, 30}, {'e', 3, 0},
          {'s', 5, 0}, {'e', 1, 0}, {'e', 2, 0}, {'e', 4, 0}, {'e', 5, 0}},
         "down 10,5; move 12; cancel; D down; D up"},
        {"a new touch after the gesture is a pointer again",
         {{'s', 1, 10}, {'s', 2, 20}, {'s', 3, 30}, {'e', 1, 0}, {'e', 2, 0}, {'e', 3, 0}, {'s', 4, 60}},
         "down 10,5; cancel; D down; D up; down 60,5"},
        {"a cancelled touch is not a release", {{'s', 1, 10}, {'c', 1, 10}}, "down 10,5; cancel"},
        {"the page hidden mid-drag", {{'s', 1, 10}, {'a', 0, 0}, {'m', 1, 50}, {'s', 2, 70}},
         "down 10,5; cancel; down 70,5"},
        {"a repeated start of a finger already down is ignored", {{'s', 1, 10}, {'s', 1, 40}}, "down 10,5"},
        {"the end of a finger never seen is ignored", {{'e', 9, 10}, {'m', 9, 10}}, ""},
    };
    for (const auto& c : cases) {
        // A new object per case, so no finger left down by one case reaches the next.
        TouchPointer touch;
        std::vector<PlatformEvent> events;
        for (const Step& s : c.steps) {
            const glm::vec2 p{s.x, 5.0f};
            switch (s.what) {
            case 's': touch.Start(s.id, p, events); break;
            case 'm': touch.Move(s.id, p, events); break;
            case 'e': touch.End(s.id, p, false, events); break;
            // The same call as a lift, but the flag makes it a cancel, so no "up" is sent.
            case 'c': touch.End(s.id, p, true, events); break;
            case 'a': touch.CancelAll(events); break;
            }
        }
        EXPECT_EQ(Describe(events), c.expected) << c.name;
    }
}

} // namespace
} // namespace wg
