// Telling the platform's storage that a durable write has finished. In the browser the data
// folder is a copy of IndexedDB held in memory: the page writes it back after each durable
// write (debounced; it says once on screen when it cannot). Elsewhere the file system is
// the storage and nothing more is needed.
#pragma once

namespace platform {

void StorageWritten();

}  // namespace platform
