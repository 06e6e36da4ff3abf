#pragma once
// Groups every preferences write made while it lives into one commit, made when the outermost
// scope ends: a won level that stores its flag and its coins reaches the disk as one save, so a
// crash can never keep one without the other. Scopes nest and may span event raises; they follow
// the PlayerPrefs back end. Outside any scope each write commits at once.
namespace wg {

class PrefsCommitScope {
public:
    PrefsCommitScope();
    ~PrefsCommitScope();
    PrefsCommitScope(const PrefsCommitScope&) = delete;
    PrefsCommitScope& operator=(const PrefsCommitScope&) = delete;
};

} // namespace wg
