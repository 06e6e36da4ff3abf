// The bare page of the speed report: the same page, runtime and flags as the game, and a WebGL2
// context that only clears the screen. The time to its first frame is what the game's first frame
// is measured against.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/web/WebPage.h"

namespace {

bool g_reported = false;

void Frame(void*) {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    emscripten_set_canvas_element_size("#canvas", static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    glViewport(0, 0, static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    glClearColor(0.17f, 0.13f, 0.27f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!g_reported) {
        g_reported = true;
        wg::WebPage::FirstFrameDrawn();
    }
}

} // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        wg::WebPage::ShowFailure("no WebGL2 context");
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    wg::WebPage::RunFrames(Frame, nullptr);
    return 0;
}
