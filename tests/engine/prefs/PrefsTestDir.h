/*
 * Gives tests a scratch folder and small helpers that write, read, check and remove files in it by
 * name. The constructor picks a base, builds a unique name and creates the folder; the destructor
 * deletes it with its contents, so the object must outlive whatever still uses the path.
 */
#pragma once
// A fresh folder per test under $WOBBLEGRID_DATA_DIR (CTest sets it) or the system's temp folder,
// removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace wg::test {

class PrefsTestDir {
public:
    PrefsTestDir() {
        const char* root = std::getenv("WOBBLEGRID_DATA_DIR");
        // A variable that is set but empty counts as unset.
        std::filesystem::path base = root && *root ? std::filesystem::path(root)
                                                   : std::filesystem::temp_directory_path() / "wobblegrid-tests";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "prefs";
        // Parameterized tests have '/' in their names, which would otherwise make nested folders.
        for (char& c : name)
            if (c == '/' || c == '\\') c = '_';
        // The pid keeps parallel processes apart, the counter several folders within one process.
        static int counter = 0;
        _path = base / (name + "." + std::to_string(::getpid()) + "." + std::to_string(++counter));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~PrefsTestDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    PrefsTestDir(const PrefsTestDir&) = delete;
    PrefsTestDir& operator=(const PrefsTestDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_path / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Read(const std::string& name) const {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(_path / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(_path / name); }
    void Remove(const std::string& name) const { std::filesystem::remove(_path / name); }

private:
    std::filesystem::path _path;
};

} // namespace wg::test
