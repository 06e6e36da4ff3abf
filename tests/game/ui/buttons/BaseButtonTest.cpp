// A button is never left dead or live by mistake: an entrance killed half-way by its screen going
// does not leave it unclickable, and a button scaled away takes no click until it is shown again.
#include "game/ui/buttons/BaseButton.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/buttons/ButtonColor.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class BaseButtonTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        screen = &world().CreateObject("Screen");
        screen->SetLayer(Base::kUILayer);
        screen->AddComponent<ui::RectTransform>();
        GameObject& o = world().CreateObject("Button", &screen->transform());
        o.SetLayer(Base::kUILayer);
        o.AddComponent<ui::RectTransform>();
        o.AddComponent<ui::Image>();
        GameObject& body = world().CreateObject("Body", &o.transform());
        body.SetLayer(Base::kUILayer);
        body.AddComponent<ui::RectTransform>();
        body.AddComponent<ui::Image>();
        button = &o.AddComponent<ButtonColor>();
        button->target = &body.AddComponent<Base>();
        button->onClick.Subscribe<&BaseButtonTest::OnClick>(this);
    }
    void TearDown() override {
        button->onClick.Unsubscribe<&BaseButtonTest::OnClick>(this);
        GameWorldTest::TearDown();
    }

    void OnClick() { ++clicks; }
    // A tap on the button as the event system delivers it.
    int Tap() {
        const int before = clicks;
        button->OnPointerDown({});
        button->OnPointerUp({});
        button->OnPointerClick({});
        return clicks - before;
    }

    GameObject* screen = nullptr;
    ButtonColor* button = nullptr;
    int clicks = 0;
};

TEST_F(BaseButtonTest, AnEntranceCutShortLeavesItClickableWhenNextEnabledOrReset) {
    for (const bool byReset : {false, true}) {
        SCOPED_TRACE(byReset ? "reset" : "enabled");
        button->AnimateScaleShow(0.5f, 0.3f, tween::Ease::OutBack);
        StepSeconds(0.6f); // mid-way
        ASSERT_EQ(Tap(), 0) << "an entrance takes no click";
        if (byReset) {
            button->KillSequences(); // killed while the button stays
            button->ResetButtonState();
        } else {
            screen->SetActive(false); // its screen hides: the entrance dies with it
            screen->SetActive(true);
        }
        EXPECT_TRUE(button->IsInteractable());
        EXPECT_EQ(Tap(), 1);
        EXPECT_FLOAT_EQ(button->target->GetScaleX(), 1.0f) << "shown whole, not frozen mid-entrance";
    }
}

TEST_F(BaseButtonTest, AButtonScaledAwayTakesNoClickUntilShownAgain) {
    button->AnimateScaleHide(0.0f, 0.2f, tween::Ease::InBack);
    StepSeconds(0.1f);
    EXPECT_EQ(Tap(), 0) << "while it shrinks";
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(button->target->GetScaleX(), 0.0f);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(Tap(), 0) << "a button scaled to nothing was clicked";
    button->AnimateScaleShow(0.0f, 0.2f, tween::Ease::OutBack);
    StepSeconds(0.1f);
    EXPECT_EQ(Tap(), 0) << "while it grows";
    StepSeconds(0.2f);
    EXPECT_EQ(Tap(), 1);
}

// A button drawn without a separate target still comes back at the end of its entrance, and the
// entrance's callback still runs.
TEST_F(BaseButtonTest, WithoutATargetAnEntranceStillEndsClickable) {
    button->target = nullptr;
    int finished = 0;
    button->AnimateScaleShow(0.2f, 0.2f, tween::Ease::OutBack, [&finished] { ++finished; });
    StepSeconds(0.3f);
    EXPECT_EQ(Tap(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Tap(), 1);
    EXPECT_EQ(finished, 1);
    button->AnimateFadeShow(0.0f, 0.1f);
    StepSeconds(0.2f);
    EXPECT_EQ(Tap(), 1);
}

} // namespace
} // namespace wg
