// The browser build's strtod, strtof and strtold. The C library's own carry its 128-bit
// long-double arithmetic into the page (about 5 KB compressed) for the JSON reader's numbers;
// these read the same values exactly (engine/core/CharConv.h says which text they read). The
// standard library's locale code names the _l forms; the page has the "C" locale only.
#include <cstdlib>

#include "engine/core/CharConv.h"

extern "C" {
double strtod(const char* __restrict text, char** __restrict end) { return wg::CharConv::ReadDouble(text, end); }
float strtof(const char* __restrict text, char** __restrict end) { return wg::CharConv::ReadFloat(text, end); }
long double strtold(const char* __restrict text, char** __restrict end) {
    return wg::CharConv::ReadLongDouble(text, end);
}
double strtod_l(const char* __restrict text, char** __restrict end, locale_t) {
    return wg::CharConv::ReadDouble(text, end);
}
float strtof_l(const char* __restrict text, char** __restrict end, locale_t) {
    return wg::CharConv::ReadFloat(text, end);
}
long double strtold_l(const char* __restrict text, char** __restrict end, locale_t) {
    return wg::CharConv::ReadLongDouble(text, end);
}
}
