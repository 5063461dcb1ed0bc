#pragma once

namespace bl {

// In the browser, files live in memory and the page copies them to its IndexedDB store; this
// asks for that copy after a file was replaced (the page makes one at a time, each a whole
// snapshot, so a reload keeps the old or the new file). Elsewhere it does nothing.
void persistBrowserStorage();

// In a page, calls task(context) once, `delayMs` after the current browser task ends, and
// returns a handle for cancelLater(); elsewhere (no event loop to wait on: the desktop, the
// node test driver) returns 0 and does nothing, and the caller does the work at once.
long runLater(void (*task)(void*), void* context, double delayMs);
void cancelLater(long handle);  // a handle of runLater() whose task has not run yet, or 0

}  // namespace bl
