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

namespace wg::WebPage {

void FirstFrameDrawn() { wg_page_first_frame(); }

void ShowFailure(std::string_view message) { wg_page_fail(std::string(message).c_str()); }

} // namespace wg::WebPage
