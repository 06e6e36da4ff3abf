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

namespace wg::WebPage {

void FirstFrameDrawn() { wg_page_first_frame(); }

void MarkStartup(const char* phase) { wg_page_mark(phase); }

void ShowFailure(std::string_view message) { wg_page_fail(std::string(message).c_str()); }

} // namespace wg::WebPage
