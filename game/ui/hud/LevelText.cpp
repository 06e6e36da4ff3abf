/*
 * Writes the current or next level number into the Text on the same object. Both labels refresh
 * when enabled and again at each AfterGenerationReset until they are disabled.
 */
#include "game/ui/hud/LevelText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelsManager.h"

namespace wg {

namespace {
std::string LevelLabel(int32_t n, bool withPrefix) { return withPrefix ? "LEVEL " + std::to_string(n) : std::to_string(n); }

template <class T>
void Follow(T* self) {
    // The check keeps one subscription per label even if it is enabled while still subscribed.
    const auto handler = Event<>::Handler::Bind<&T::UpdateText>(self);
    if (!GameEvents::AfterGenerationReset.IsSubscribed(handler)) GameEvents::AfterGenerationReset.Subscribe(handler);
}
} // namespace

void LevelText::Awake() { text = gameObject().GetComponent<ui::Text>(); }

void LevelText::OnEnable() {
    // Resets raised while the label was disabled did not reach it, so the text is refreshed here.
    UpdateText();
    Follow(this);
}

void LevelText::OnDisable() {
    Base::OnDisable();
    GameEvents::AfterGenerationReset.Unsubscribe<&LevelText::UpdateText>(this);
}

void LevelText::UpdateText() {
    if (!text) return;
    if (LevelsManager::IsBonusLevel()) {
        // The flag picks the long or short bonus wording; it has no effect on regular levels.
        text->text = consideringBonusLevels ? "BONUS LEVEL" : "B";
        return;
    }
    text->text = LevelLabel(LevelsManager::GetLevelConsideringBonusLevels(), withLevelPrefix);
}

void NextLevelText::Awake() { text = gameObject().GetComponent<ui::Text>(); }

void NextLevelText::OnEnable() {
    UpdateText();
    Follow(this);
}

void NextLevelText::OnDisable() {
    Base::OnDisable();
    GameEvents::AfterGenerationReset.Unsubscribe<&NextLevelText::UpdateText>(this);
}

void NextLevelText::UpdateText() {
    if (text) text->text = LevelLabel(LevelsManager::GetLevel() + 1, withLevelPrefix);
}

} // namespace wg
