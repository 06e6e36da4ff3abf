// Linked into every page (cmake/Web.cmake). The pages run their own animation-frame loop
// (WebPage::RunFrames), so emscripten's main-loop object, with its fullscreen, pointer-lock and
// canvas-resizing helpers, is never needed; only its OpenAL library reads it, for the timing mode
// (1: animation frames, when a hidden page gets none and sound is not fed). This small stand-in
// replaces it.
mergeInto(LibraryManager.library, {
  $Browser__deps: [],
  $Browser__postset: '',
  $Browser: { mainLoop: { timingMode: 1 } },
});
