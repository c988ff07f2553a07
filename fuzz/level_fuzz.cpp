// Level files as a hostile or damaged file could be: parsed and checked as the game reads them.
// A level that is accepted must write back into a file that is accepted again.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resource/json_reader.h"
#include "fuzz_log_check.h"
#include "game/board/level_loader.h"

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
    std::optional<LevelData> level = LevelLoader::Parse(*json, error);
    if (!level)
        return 0;
    std::string again;
    if (!LevelLoader::Parse(LevelLoader::ToJson(*level), again)) {
        std::fprintf(stderr, "an accepted level does not read back: %s\n", again.c_str());
        std::abort();
    }
    return 0;
}
