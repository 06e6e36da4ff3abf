#pragma once
// Content files held in memory, for tests that need a broken or altered settings file.
#include <map>
#include <string>

#include "engine/core/Resources.h"

namespace wg::test {

class MemoryResourceStore final : public ResourceStore {
public:
    std::map<std::string, std::string> files;

    bool ReadText(std::string_view relativePath, std::string& out, std::string& error) const override {
        const auto it = files.find(std::string(relativePath));
        if (it == files.end()) {
            error = Describe(relativePath) + ": file not found";
            return false;
        }
        out = it->second;
        return true;
    }
    std::string Describe(std::string_view relativePath) const override { return "mem/" + std::string(relativePath); }

    // The shipped file's text, read through the default store.
    static std::string Shipped(std::string_view relativePath) {
        std::string text;
        std::string error;
        Resources::ReadText(relativePath, text, error);
        return text;
    }
};

} // namespace wg::test
