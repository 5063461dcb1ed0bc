#include "platform/BrowserStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace bl {

void persistBrowserStorage() {
#if defined(__EMSCRIPTEN__)
    // The page's script defines Module.persistStorage; the node test driver has none.
    emscripten_run_script("if (Module.persistStorage) Module.persistStorage();");
#endif
}

}  // namespace bl
