/*
 * In the browser, calls the page's onStorageWritten hook if it is defined; elsewhere does nothing.
 */
#include "platform/storage_sync.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform {

void StorageWritten() {
#if defined(__EMSCRIPTEN__)
    emscripten_run_script("Module.onStorageWritten && Module.onStorageWritten()");
#endif
}

}  // namespace platform
