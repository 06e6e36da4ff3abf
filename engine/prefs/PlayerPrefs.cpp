#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/StaticState.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefsCommitScope.h"

namespace wg {
namespace {
struct State {
    MemoryPrefsBackend fallback;
    PrefsBackend* current = &fallback;
    // Open PrefsCommitScopes, mirrored as groups on the current back end.
    int openScopes = 0;
};

void Reset();

State& Get() {
    static State* state = [] {
        static State s;
        StaticState::RegisterReset("PlayerPrefs", [] { Reset(); });
        return &s;
    }();
    return *state;
}

void MoveScopes(State& s, PrefsBackend& to) {
    for (int i = 0; i < s.openScopes; ++i) s.current->EndCommitGroup();
    s.current = &to;
    for (int i = 0; i < s.openScopes; ++i) s.current->BeginCommitGroup();
}

void Reset() {
    State& s = Get();
    // The old back end may already be gone: never call into it here.
    s.current = &s.fallback;
    while (s.fallback.CommitGroupDepth() > 0) s.fallback.EndCommitGroup();
    s.openScopes = 0;
    s.fallback.DeleteAll();
}
} // namespace

void PlayerPrefs::SetBackend(PrefsBackend* backend) {
    State& s = Get();
    PrefsBackend& target = backend ? *backend : s.fallback;
    if (&target != s.current) MoveScopes(s, target);
}

PrefsBackend& PlayerPrefs::Backend() { return *Get().current; }

void PlayerPrefs::BeginCommitGroup() {
    State& s = Get();
    ++s.openScopes;
    s.current->BeginCommitGroup();
}

void PlayerPrefs::EndCommitGroup() {
    State& s = Get();
    // A static-state reset may already have closed this scope.
    if (s.openScopes == 0) return;
    --s.openScopes;
    s.current->EndCommitGroup();
}

PrefsCommitScope::PrefsCommitScope() { PlayerPrefs::BeginCommitGroup(); }
PrefsCommitScope::~PrefsCommitScope() { PlayerPrefs::EndCommitGroup(); }

} // namespace wg
