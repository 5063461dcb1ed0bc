#include "prefs/BrowserStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/eventloop.h>
#endif

namespace bl {

void persistBrowserStorage() {
#if defined(__EMSCRIPTEN__)
    // The page's script defines Module.persistStorage; the node test driver has none.
    emscripten_run_script("if (Module.persistStorage) Module.persistStorage();");
#endif
}

long runLater(void (*task)(void*), void* context, double delayMs) {
#if defined(__EMSCRIPTEN__)
    // Only a page's event loop: the node test driver runs the whole script inside main, where
    // a timer would fire only after the program's objects are gone.
    static const bool inPage = emscripten_run_script_int("typeof window !== 'undefined'") != 0;
    return inPage ? emscripten_set_timeout(task, delayMs, context) : 0;
#else
    (void)task;
    (void)context;
    (void)delayMs;
    return 0;
#endif
}

void cancelLater(long handle) {
#if defined(__EMSCRIPTEN__)
    if (handle != 0) emscripten_clear_timeout(handle);
#else
    (void)handle;
#endif
}

}  // namespace bl
