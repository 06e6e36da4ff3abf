/*
 * Stands in for a window in tests: events wait in a queue until polled, and size, clock and open
 * result are whatever the test set.
 */
#include "engine/headless/HeadlessPlatform.h"

namespace wg {

bool HeadlessPlatform::Open(const WindowConfig& config, std::string& error) {
    if (!_openError.empty()) {
        error = _openError;
        return false;
    }
    _size = config.preferredSize;
    _open = true;
    return true;
}

void HeadlessPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    // Appends, so events already in `out` stay.
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

void HeadlessPlatform::Resize(glm::ivec2 size) {
    _size = size;
    PlatformEvent e;
    e.kind = PlatformEventKind::FramebufferResized;
    e.size = size;
    _queue.push_back(e);
}

} // namespace wg
