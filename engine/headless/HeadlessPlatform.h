#pragma once
// The platform without a window, for tests and tools.
//   [x] events queued by the test, handed out by the next PollEvents
//   [x] a clock that only moves when the test advances it
//   [x] a framebuffer size the test sets (a resize also queues its event)
//   [x] counts swaps, the frames a program showed
//   [ ] no GL context: programs that draw need the desktop or web back end, or an EGL context
#include <vector>

#include "engine/platform/Platform.h"

namespace wg {

class HeadlessPlatform final : public Platform {
public:
    bool Open(const WindowConfig& config, std::string& error) override;
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override { ++_swaps; }
    glm::ivec2 FramebufferSize() const override { return _size; }
    double Now() const override { return _now; }
    std::string_view Name() const override { return "headless"; }

    void Post(const PlatformEvent& event) { _queue.push_back(event); }
    void Advance(double seconds) { _now += seconds; }
    void Resize(glm::ivec2 size);
    // Open fails with this line when set (a test of what a program does without a window).
    void FailOpen(std::string error) { _openError = std::move(error); }

    bool IsOpen() const { return _open; }
    int SwapCount() const { return _swaps; }

private:
    std::vector<PlatformEvent> _queue;
    glm::ivec2 _size{1080, 1920};
    double _now = 0.0;
    int _swaps = 0;
    bool _open = false;
    std::string _openError;
};

} // namespace wg
