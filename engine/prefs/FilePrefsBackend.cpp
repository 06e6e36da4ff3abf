#include "engine/prefs/FilePrefsBackend.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace wg {
namespace {
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kPrevSuffix = ".prev";
constexpr const char* kPrevTempSuffix = ".prev.tmp";
constexpr int kMaxBadFiles = 100000;
} // namespace

FilePrefsBackend::FilePrefsBackend(std::filesystem::path dataDir, PrefsFileSystem& fileSystem)
    : _dir(std::move(dataDir)), _fs(fileSystem) {
    Load();
}

FilePrefsBackend::FilePrefsBackend(std::filesystem::path dataDir, std::string fileName, PrefsFileSystem& fileSystem)
    : _dir(std::move(dataDir)), _fileName(std::move(fileName)), _fs(fileSystem) {
    Load();
}

std::filesystem::path FilePrefsBackend::MainPath() const { return _dir / _fileName; }

std::filesystem::path FilePrefsBackend::PathOf(const char* suffix) const { return _dir / (_fileName + suffix); }

void FilePrefsBackend::Load() {
    if (const std::error_code ec = _fs.CreateDirectories(_dir))
        Log::Error("prefs: cannot create the data folder " + _dir.string() + ": " + ec.message());

    const struct {
        std::filesystem::path path;
        PrefsSource source;
    } candidates[] = {
        {MainPath(), PrefsSource::Main},
        {PathOf(kTempSuffix), PrefsSource::Temp},
        {PathOf(kPrevSuffix), PrefsSource::Previous},
    };
    for (const auto& candidate : candidates) {
        std::string text;
        if (!TryLoad(candidate.path, text)) continue;
        _loadedFrom = candidate.source;
        _onDiskText = std::move(text);
        break;
    }

    switch (_loadedFrom) {
    case PrefsSource::Main:
        _mainIsCurrent = true;
        break;
    case PrefsSource::Temp: {
        // A commit stopped between its flush and its rename: finish it, so the next commit's
        // rewrite of the temp file cannot touch the only copy.
        Log::Warning("prefs: recovered " + PathOf(kTempSuffix).string() + " left by an unfinished save");
        _mainIsCurrent = Step(_fs.Rename(PathOf(kTempSuffix), MainPath()), "renaming", PathOf(kTempSuffix)) &&
                         Step(_fs.SyncDirectory(_dir), "flushing the folder", _dir);
        break;
    }
    case PrefsSource::Previous:
        Log::Warning("prefs: restored the previous save from " + PathOf(kPrevSuffix).string());
        break;
    case PrefsSource::Fresh:
        break;
    }
}

bool FilePrefsBackend::TryLoad(const std::filesystem::path& path, std::string& text) {
    if (const std::error_code ec = _fs.ReadFile(path, text)) {
        if (ec != std::errc::no_such_file_or_directory) MoveAside(path, "cannot be read: " + ec.message());
        return false;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        MoveAside(path, text.empty() ? std::string("the file is empty") : std::string(e.what()));
        return false;
    }
    PrefsTable table;
    std::string error;
    if (!PrefsTable::FromJson(document, path.string(), table, error)) {
        MoveAside(path, error);
        return false;
    }
    MutableValues() = std::move(table);
    return true;
}

void FilePrefsBackend::MoveAside(const std::filesystem::path& path, const std::string& reason) {
    for (int n = 1; n <= kMaxBadFiles; ++n) {
        const std::filesystem::path bad = PathOf((".bad-" + std::to_string(n)).c_str());
        if (_fs.Exists(bad)) continue;
        if (const std::error_code ec = _fs.Rename(path, bad)) {
            Log::Error("prefs: " + path.string() + " is corrupt or truncated (" + reason +
                       ") and could not be moved aside: " + ec.message());
            return;
        }
        Log::Error("prefs: " + path.string() + " is corrupt or truncated (" + reason + "); moved aside as " +
                   bad.string());
        return;
    }
    Log::Error("prefs: " + path.string() + " is corrupt or truncated (" + reason +
               ") and no free name was left to move it aside");
}

bool FilePrefsBackend::Step(std::error_code ec, const char* what, const std::filesystem::path& path) {
    if (!ec) return true;
    Log::Error(std::string("prefs: save failed ") + what + " " + path.string() + ": " + ec.message() +
               "; the values stay in memory and the next save retries");
    return false;
}

bool FilePrefsBackend::Commit() {
    const std::string text = Values().ToText();
    if (_mainIsCurrent && text == _onDiskText && !_folderUnsynced) return true;

    if (!_fs.Exists(_dir)) _fs.CreateDirectories(_dir);

    if (!(_mainIsCurrent && text == _onDiskText)) {
        // The prior generation first, so that one complete copy outlives any step below. Its
        // failure does not hold back the new save, which is itself atomic.
        if (!_onDiskText.empty()) {
            const auto prevTemp = PathOf(kPrevTempSuffix);
            if (Step(_fs.WriteFile(prevTemp, _onDiskText), "writing", prevTemp) &&
                Step(_fs.SyncFile(prevTemp), "flushing", prevTemp))
                Step(_fs.Rename(prevTemp, PathOf(kPrevSuffix)), "renaming", prevTemp);
        }
        const auto temp = PathOf(kTempSuffix);
        if (!Step(_fs.WriteFile(temp, text), "writing", temp) || !Step(_fs.SyncFile(temp), "flushing", temp) ||
            !Step(_fs.Rename(temp, MainPath()), "renaming", temp)) {
            ++_failedCommitCount;
            return false;
        }
        _onDiskText = text;
        _mainIsCurrent = true;
        ++_commitCount;
    }
    // Until the folder is flushed the rename may not survive a power cut; retried on the next save.
    _folderUnsynced = !Step(_fs.SyncDirectory(_dir), "flushing the folder", _dir);
    if (_folderUnsynced) ++_failedCommitCount;
    return !_folderUnsynced;
}

} // namespace wg
