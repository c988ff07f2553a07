#include "game/ui/sfx_manager.h"

#include "engine/core/log.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"

namespace {
const char* SoundName(Configs::SOUND_INDEX index) {
    static const char* const kNames[] = {
        "BUTTON_UI",     "CAR_IMPACT",  "CHEST_OPEN", "FULL_ITEM",    "FAIL_LEVEL", "FILL_BOT",
        "PROGRESS_FILL", "REWARD_HIDE", "SPAWN_CAR",  "WIN_LEVEL",    "TOOL_HOLE",  "TOOL_SHUFFLE",
        "UPDATE_COIN",   "WIN_LUCKY",   "LOOP_SPIN",  "VEHICLE_MOVE", "HORN"};
    int i = static_cast<int>(index);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "UNKNOWN";
}
}  // namespace

void SFXManager::PlaySound(Configs::SOUND_INDEX soundIndex, float volume) {
    if (soundIndex == Configs::SOUND_INDEX::BUTTON_UI)
        Utils::Vibrate(100);
    if (UserData::IsSound())
        engine::Log::Info("Sound {} at volume {}", SoundName(soundIndex), volume);
}
