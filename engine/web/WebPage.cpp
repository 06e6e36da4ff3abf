/*
 * Connects the program to the page around it: start-up marks, the first frame, failures and the
 * frame loop. The calls to window['wgPage'] allow for a page without that object; a failure then
 * goes to the console.
 */
#include "engine/web/WebPage.h"

#include <string>

#include <emscripten/emscripten.h>

EM_JS(void, wg_page_first_frame, (), {
    var page = window['wgPage'];
    if (page) page['firstFrame']();
});

EM_JS(void, wg_page_fail, (const char* text), {
    var page = window['wgPage'];
    if (page) page['fail'](UTF8ToString(text));
    else console.error(UTF8ToString(text));
});

EM_JS(void, wg_page_mark, (const char* phase), {
    if (window.performance && performance.mark) performance.mark('wg:' + UTF8ToString(phase));
});

namespace {
void (*g_frame)(void*) = nullptr;
void* g_frameArg = nullptr;
} // namespace

// Called by the JavaScript loop, which starts only after RunFrames has set g_frame.
extern "C" EMSCRIPTEN_KEEPALIVE void wg_page_frame() { g_frame(g_frameArg); }

// The next frame is asked for after this one returns: a frame that fails stops the loop.
EM_JS(void, wg_page_run_frames, (), {
    function frame() {
        _wg_page_frame();
        requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
});

namespace wg::WebPage {

void FirstFrameDrawn() { wg_page_first_frame(); }

void MarkStartup(const char* phase) { wg_page_mark(phase); }

void ShowFailure(std::string_view message) { wg_page_fail(std::string(message).c_str()); }

void RunFrames(void (*frame)(void*), void* arg) {
    // A later call only swaps the callback and its argument; a second loop would run each frame
    // twice.
    const bool running = g_frame != nullptr;
    g_frame = frame;
    g_frameArg = arg;
    if (!running) wg_page_run_frames();
}

} // namespace wg::WebPage
