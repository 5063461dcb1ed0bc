#pragma once

namespace bl {

// In the browser, files live in memory and the page copies them to its IndexedDB store; this
// asks for that copy after a file was replaced (the page makes one at a time, each a whole
// snapshot, so a reload keeps the old or the new file). Elsewhere it does nothing.
void persistBrowserStorage();

}  // namespace bl
