// Replay files as a hostile or damaged file could be: parsed and checked as `replay play`
// reads them. A replay that is accepted must write back into one that reads the same.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resource/json_reader.h"
#include "fuzz_log_check.h"
#include "game/app/replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::CheckLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::string error;
    auto json = engine::JsonReader::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!json)
        return 0;
    std::optional<Replay> replay = Replay::FromJson(*json, error);
    if (!replay)
        return 0;
    std::string again;
    std::optional<Replay> back = Replay::FromJson(replay->ToJson(), again);
    if (!back || back->events != replay->events || back->end != replay->end ||
        back->seed != replay->seed || back->level != replay->level) {
        std::fprintf(stderr, "an accepted replay does not read back the same: %s\n", again.c_str());
        std::abort();
    }
    return 0;
}
