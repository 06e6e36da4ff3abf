#pragma once
// A store of typed values per text key: 32-bit integers, floats and texts. A key holds one value at
// a time; reading it as another type gives the default, as a missing key does.
//
// Writes are committed to the store's storage at once, unless a commit group is open: then the
// outermost group's end commits everything written inside it as one commit (see PrefsCommitScope).
#include <cstdint>
#include <string>
#include <string_view>

namespace wg {

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteAll() = 0;

    // Makes every write so far durable. A failure is logged, never thrown; the values stay in
    // memory and the next commit tries again. Returns whether storage now holds every write.
    virtual bool Commit() = 0;

    // Groups nest; only the outermost end commits, and only when something was written.
    void BeginCommitGroup();
    void EndCommitGroup();
    int CommitGroupDepth() const { return _groupDepth; }

protected:
    // Each store calls this after every change.
    void OnChanged();

private:
    int _groupDepth = 0;
    bool _changedInGroup = false;
};

} // namespace wg
