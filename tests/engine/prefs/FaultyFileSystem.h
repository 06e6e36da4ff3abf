#pragma once
// The real file system with a power cut on demand: from the chosen step on, every change to the
// disk fails (a failing write leaves half its bytes, as a cut mid-write would). Reads still work,
// unless a file is named in readErrors: then reading it fails with that error (root reads any file
// whatever its permission bits, so this is how a test makes a save unreadable).
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/PrefsFileSystem.h"

namespace wg::test {

class FaultyFileSystem final : public PrefsFileSystem {
public:
    // The first change of this name fails, and from then on every change (a power cut); empty
    // never fails.
    std::string failAt;
    // Only that one change fails, the later ones work again (a transient error).
    bool failOnce = false;
    // Whether the change named failAt was reached.
    bool tripped = false;
    // Every change attempted, e.g. "write prefs.json.tmp", "rename prefs.json.tmp", "sync folder".
    std::vector<std::string> steps;
    // File name -> the error reading it gives.
    std::map<std::string, std::error_code> readErrors;

    std::error_code CreateDirectories(const std::filesystem::path& dir) override {
        return Real().CreateDirectories(dir);
    }
    bool Exists(const std::filesystem::path& path) override { return Real().Exists(path); }
    PrefsFileKind KindOf(const std::filesystem::path& path, std::error_code& ec) override {
        return Real().KindOf(path, ec);
    }
    std::error_code ReadFile(const std::filesystem::path& path, std::string& out) override {
        if (auto it = readErrors.find(path.filename().string()); it != readErrors.end()) {
            out.clear();
            return it->second;
        }
        return Real().ReadFile(path, out);
    }
    std::error_code WriteFile(const std::filesystem::path& path, std::string_view data) override {
        if (Fails("write " + path.filename().string())) {
            Real().WriteFile(path, data.substr(0, data.size() / 2));
            return std::make_error_code(std::errc::no_space_on_device);
        }
        return Real().WriteFile(path, data);
    }
    std::error_code SyncFile(const std::filesystem::path& path) override {
        if (Fails("sync " + path.filename().string())) return std::make_error_code(std::errc::io_error);
        return Real().SyncFile(path);
    }
    std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (Fails("rename " + from.filename().string())) return std::make_error_code(std::errc::io_error);
        return Real().Rename(from, to);
    }
    std::error_code SyncDirectory(const std::filesystem::path& dir) override {
        if (Fails("sync folder")) return std::make_error_code(std::errc::io_error);
        return Real().SyncDirectory(dir);
    }

private:
    bool Fails(std::string step) {
        steps.push_back(step);
        if (failAt.empty()) return false;
        if (!tripped && step == failAt) {
            tripped = true;
            return true;
        }
        return tripped && !failOnce;
    }
};

} // namespace wg::test
