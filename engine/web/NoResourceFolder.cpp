// The web page's twin of engine/core/ResourceFolder.cpp: a page has no folders. Its content is
// compiled in and installed as the store before anything is read, so the default store only
// answers a mistake.
#include "engine/core/Resources.h"

namespace wg::Resources {
namespace {

class NoFolder final : public ResourceStore {
public:
    bool ReadText(std::string_view relativePath, std::string&, std::string& error) const override {
        error = Describe(relativePath) + ": the web page has no content folder";
        return false;
    }
    std::string Describe(std::string_view relativePath) const override { return std::string(relativePath); }
};

} // namespace

const ResourceStore& DefaultStore() {
    static const NoFolder store;
    return store;
}

} // namespace wg::Resources
