#include "engine/prefs/durable_files.h"

namespace engine {

// The system keeps what SQLite syncs; nothing to add.
void DurableFiles::Install() {}

}  // namespace engine
