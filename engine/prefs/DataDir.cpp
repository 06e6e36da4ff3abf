/*
 * Picks the data folder by trying environment variables in order of precedence, then the user
 * database, then the current directory. It only computes a path and creates nothing.
 */
#include "engine/prefs/DataDir.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace wg {
namespace {
std::optional<std::string> NonEmpty(EnvLookup env, const char* name) {
    auto value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}
} // namespace

std::filesystem::path ResolveDataDirFrom(EnvLookup env) {
    // Used exactly as given, relative or not, with no subfolder added.
    if (auto dir = NonEmpty(env, "WOBBLEGRID_DATA_DIR")) return std::filesystem::path(*dir);
    if (auto xdg = NonEmpty(env, "XDG_DATA_HOME")) {
        const std::filesystem::path base(*xdg);
        // With /data this gives /data/wobblegrid; a relative value falls through to the home
        // rules.
        if (base.is_absolute()) return base / "wobblegrid";
    }
    std::filesystem::path home;
    if (auto h = NonEmpty(env, "HOME")) {
        home = *h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        // No home at all (a bare service account): keep the data beside where we run.
        home = ".";
    }
    return home / ".local" / "share" / "wobblegrid";
}

std::filesystem::path ResolveDataDir() {
    return ResolveDataDirFrom([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

} // namespace wg
