// The page's trigonometry, logarithms and powers come from the browser's Math instead of the C
// library (whose sine alone, with its argument reduction, is about 4 KB of the page; exp and pow
// bring 2 KB of tables each). Their last bit may differ from the C library's; they shape only what
// is drawn and heard (curves, angles, the camera, fog, particles, the jelly's easing, synthesized
// sound), while the board's rules work on cells and exact arithmetic
// (fmod is exact either way). The simulator keeps the C library, so its traces stay those of the
// native build. Linked before the C library, these definitions win.
#include <emscripten/em_math.h>

extern "C" {
double sin(double x) { return emscripten_math_sin(x); }
double cos(double x) { return emscripten_math_cos(x); }
double tan(double x) { return emscripten_math_tan(x); }
double atan2(double y, double x) { return emscripten_math_atan2(y, x); }
double log2(double x) { return emscripten_math_log2(x); }
double exp2(double x) { return emscripten_math_pow(2.0, x); }
double exp(double x) { return emscripten_math_exp(x); }
double pow(double x, double y) { return emscripten_math_pow(x, y); }
double fmod(double x, double y) { return emscripten_math_fmod(x, y); }
// Through the browser's functions, not the double ones above: the compiler would turn a float
// cast of sin(double) back into sinf.
float sinf(float x) { return static_cast<float>(emscripten_math_sin(static_cast<double>(x))); }
float cosf(float x) { return static_cast<float>(emscripten_math_cos(static_cast<double>(x))); }
float tanf(float x) { return static_cast<float>(emscripten_math_tan(static_cast<double>(x))); }
float atan2f(float y, float x) {
    return static_cast<float>(emscripten_math_atan2(static_cast<double>(y), static_cast<double>(x)));
}
float log2f(float x) { return static_cast<float>(emscripten_math_log2(static_cast<double>(x))); }
float exp2f(float x) { return static_cast<float>(emscripten_math_pow(2.0, static_cast<double>(x))); }
float expf(float x) { return static_cast<float>(emscripten_math_exp(static_cast<double>(x))); }
float powf(float x, float y) {
    return static_cast<float>(emscripten_math_pow(static_cast<double>(x), static_cast<double>(y)));
}
// Exact, as the C library's: the remainder of two floats is a float.
float fmodf(float x, float y) {
    return static_cast<float>(emscripten_math_fmod(static_cast<double>(x), static_cast<double>(y)));
}
}
