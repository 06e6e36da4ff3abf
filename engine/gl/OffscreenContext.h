#pragma once
// A GL context without a window, for tests, benchmarks and tools: EGL on Mesa's surfaceless
// platform (no display, no X server) with a framebuffer object of a chosen size. Desktop only;
// the web build has its canvas.
//
// Create makes the context current and binds the framebuffer, so drawing goes into it. With
// samples > 0 the framebuffer is multisampled and ReadPixels resolves it first.
#include <cstdint>
#include <string>
#include <vector>

namespace wg::gl {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False with one line naming the step that failed (no EGL, no GLES 3 context, incomplete
    // framebuffer).
    bool Create(int width, int height, std::string& error, int samples = 0);
    void Destroy();

    // Binds the drawing framebuffer again (after someone else bound another).
    void Bind() const;
    // Waits for the GPU and reads the frame as RGBA bytes, bottom row first (GL's order).
    void ReadPixels(std::vector<uint8_t>& rgba) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsValid() const { return _context != nullptr; }

private:
    bool CreateFramebuffer(std::string& error);

    void* _display = nullptr; // EGLDisplay
    void* _context = nullptr; // EGLContext
    int _width = 0;
    int _height = 0;
    int _samples = 0;
    unsigned _drawFbo = 0;     // multisampled when _samples > 0, else also the read target
    unsigned _resolveFbo = 0;  // single-sampled copy that ReadPixels reads
    unsigned _colorRb = 0;
    unsigned _depthRb = 0;
    unsigned _resolveRb = 0;
};

} // namespace wg::gl
