/*
 * Keeps the preferences in memory and mirrors them to disk as whole generations of text.
 * Construction loads the first usable candidate file and remembers its exact text; each commit
 * serialises the values, compares them with that text and replaces the files by write, flush and
 * rename. The remembered text, the flag saying the main file holds it and the flag for an
 * unflushed folder together decide how much work a commit does. An open error set while loading
 * stops every later commit before it reaches the disk.
 */
#include "engine/prefs/FilePrefsBackend.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace wg {
namespace {
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kPrevSuffix = ".prev";
// Not a load candidate, so a half-written copy under this name is never read back.
constexpr const char* kPrevTempSuffix = ".prev.tmp";
// Bounds the search for a free name in MoveAside.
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
    // A folder that cannot be made is reported by the first commit, which tries again.
    _fs.CreateDirectories(_dir);

    const struct {
        std::filesystem::path path;
        PrefsSource source;
    } candidates[] = {
        {MainPath(), PrefsSource::Main},
        {PathOf(kTempSuffix), PrefsSource::Temp},
        {PathOf(kPrevSuffix), PrefsSource::Previous},
    };
    // The first file that loads wins. Absent and damaged files let the search go on, but a blocked
    // one ends it, since falling back to an older generation would let a later commit replace a
    // save that could not be read.
    for (const auto& candidate : candidates) {
        std::string text;
        const LoadResult result = TryLoad(candidate.path, text);
        if (result == LoadResult::Blocked) return;
        if (result != LoadResult::Loaded) continue;
        _loadedFrom = candidate.source;
        // The raw text is kept, not a re-serialised form, so a file with the same values but
        // different formatting is rewritten by the next commit.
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
        std::string failure = CheckReplaceable(MainPath());
        if (failure.empty()) failure = Step(_fs.Rename(PathOf(kTempSuffix), MainPath()), "renaming", PathOf(kTempSuffix));
        if (failure.empty()) failure = Step(_fs.SyncDirectory(_dir), "flushing the folder", _dir);
        _mainIsCurrent = failure.empty();
        if (!_mainIsCurrent) Log::Error("prefs: " + failure + "; the next save retries");
        break;
    }
    // _mainIsCurrent stays false here, so the next commit writes the main file even if no value
    // has changed.
    case PrefsSource::Previous:
        Log::Warning("prefs: restored the previous save from " + PathOf(kPrevSuffix).string());
        break;
    case PrefsSource::Fresh:
        break;
    }
}

FilePrefsBackend::LoadResult FilePrefsBackend::TryLoad(const std::filesystem::path& path, std::string& text) {
    auto block = [&](const std::string& why) {
        _openError = "prefs: " + path.string() + " " + why + "; it was left as it is and nothing was loaded or saved";
        MutableValues().Clear();
        return LoadResult::Blocked;
    };
    std::error_code ec;
    switch (_fs.KindOf(path, ec)) {
    case PrefsFileKind::Missing:
        // Missing together with an error means the lookup itself failed, which is not proof that
        // the file is absent.
        if (ec) return block("cannot be looked at (" + ec.message() + ")");
        return LoadResult::Absent;
    case PrefsFileKind::Directory: return block("is a directory, not a save file");
    case PrefsFileKind::Other: return block("is a device, pipe or socket, not a save file");
    case PrefsFileKind::Regular: break;
    }
    if (const std::error_code readError = _fs.ReadFile(path, text)) {
        // The file can vanish between the lookup and the read; that counts as absent, not as
        // blocked.
        if (readError == std::errc::no_such_file_or_directory) return LoadResult::Absent;
        return block("cannot be read (" + readError.message() + ")");
    }
    JsonParseError bad;
    const std::optional<Json> document = ParseJson(text, &bad);
    if (!document) {
        MoveAside(path, text.empty() ? std::string("the file is empty") : bad.Message());
        return LoadResult::Damaged;
    }
    // Filled apart from the live values, so a document rejected halfway leaves them untouched.
    PrefsTable table;
    std::string error;
    if (!PrefsTable::FromJson(*document, table, error)) {
        MoveAside(path, error);
        return LoadResult::Damaged;
    }
    MutableValues() = std::move(table);
    return LoadResult::Loaded;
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

// The file operation runs while the arguments are evaluated, so the failure.empty() tests in Load
// and Commit are what keep a later step from running after a failed one.
std::string FilePrefsBackend::Step(std::error_code ec, const char* what, const std::filesystem::path& path) {
    if (!ec) return {};
    return std::string("save failed ") + what + " " + path.string() + ": " + ec.message();
}

std::string FilePrefsBackend::CheckReplaceable(const std::filesystem::path& path) {
    std::error_code ec;
    const PrefsFileKind kind = _fs.KindOf(path, ec);
    if (ec) return Step(ec, "looking at", path);
    if (kind == PrefsFileKind::Missing || kind == PrefsFileKind::Regular) return {};
    return "save failed: " + path.string() + " is " +
           (kind == PrefsFileKind::Directory ? "a directory" : "a device, pipe or socket") +
           ", not a save file; it was left as it is";
}

// Always returns false, so that Commit can record a failure and leave in one statement.
bool FilePrefsBackend::Fail(std::string failure) {
    ++_failedCommitCount;
    if (_logFailures) Log::Error("prefs: " + failure + "; the values stay in memory and the next save retries");
    _lastFailure = std::move(failure);
    return false;
}

bool FilePrefsBackend::Commit() {
    // A blocked store counts the failure but does not log it here.
    if (!_openError.empty()) {
        ++_failedCommitCount;
        _lastFailure = _openError;
        return false;
    }
    const std::string text = Values().ToText();
    // An unflushed folder defeats this shortcut even when the text matches; the commit then skips
    // the file writes below and only repeats the folder flush.
    if (_mainIsCurrent && text == _onDiskText && !_folderUnsynced) return true;

    if (!_fs.Exists(_dir))
        if (std::string failure = Step(_fs.CreateDirectories(_dir), "creating the folder", _dir); !failure.empty())
            return Fail(std::move(failure));

    std::string prevFailure;
    // With A on disk, committing B leaves A in .prev and B in the main file; committing C then
    // leaves B and C.
    if (!(_mainIsCurrent && text == _onDiskText)) {
        // The prior generation first, so that one complete copy outlives any step below. Its
        // failure does not hold back the new save, which is itself atomic.
        if (!_onDiskText.empty()) {
            // Written from memory under its own temporary name, so the existing .prev stays whole
            // until the rename.
            const auto prevTemp = PathOf(kPrevTempSuffix);
            prevFailure = Step(_fs.WriteFile(prevTemp, _onDiskText), "writing", prevTemp);
            if (prevFailure.empty()) prevFailure = Step(_fs.SyncFile(prevTemp), "flushing", prevTemp);
            if (prevFailure.empty()) prevFailure = CheckReplaceable(PathOf(kPrevSuffix));
            if (prevFailure.empty()) prevFailure = Step(_fs.Rename(prevTemp, PathOf(kPrevSuffix)), "renaming", prevTemp);
        }
        const auto temp = PathOf(kTempSuffix);
        std::string failure = Step(_fs.WriteFile(temp, text), "writing", temp);
        // The flush must come before the rename, or after a power cut the main name could point at
        // contents that never reached the disk.
        if (failure.empty()) failure = Step(_fs.SyncFile(temp), "flushing", temp);
        if (failure.empty()) failure = CheckReplaceable(MainPath());
        if (failure.empty()) failure = Step(_fs.Rename(temp, MainPath()), "renaming", temp);
        if (!failure.empty()) return Fail(std::move(failure));
        // Updated only after the rename; a commit that fails earlier still has the old generation
        // to keep as .prev next time.
        _onDiskText = text;
        _mainIsCurrent = true;
        // Counted before the folder flush, so a commit whose flush fails raises both counters.
        ++_commitCount;
    }
    // Until the folder is flushed the rename may not survive a power cut; retried on the next save.
    const std::string syncFailure = Step(_fs.SyncDirectory(_dir), "flushing the folder", _dir);
    _folderUnsynced = !syncFailure.empty();
    if (_folderUnsynced) return Fail(syncFailure);
    // Still a success: the new values are on disk, so this is logged without touching the failure
    // count or LastFailure().
    if (!prevFailure.empty())
        Log::Error("prefs: the new save is complete but the previous one was not kept (" + prevFailure + ")");
    return true;
}

} // namespace wg
