#pragma once

// The GL functions: libepoxy on the desktop (it follows whichever context is current, ES or
// core); in the browser, emscripten's own OpenGL ES 3 (WebGL 2), which has no loader to use.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
