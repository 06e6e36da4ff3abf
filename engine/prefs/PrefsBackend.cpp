/*
 * Holds back commits while groups are open: a change inside a group only sets a flag, and the
 * outermost end turns that flag into one Commit.
 */
#include "engine/prefs/PrefsBackend.h"

#include "engine/core/Log.h"

namespace wg {

void PrefsBackend::BeginCommitGroup() { ++_groupDepth; }

void PrefsBackend::EndCommitGroup() {
    if (_groupDepth == 0) {
        Log::Error("prefs: a commit group was ended that was never begun");
        return;
    }
    if (--_groupDepth > 0 || !_changedInGroup) return;
    _changedInGroup = false;
    Commit();
}

void PrefsBackend::OnChanged() {
    if (_groupDepth > 0) {
        _changedInGroup = true;
        return;
    }
    Commit();
}

} // namespace wg
