/*
 * Adds up frame time and destroys its object at the limit.
 */
#include "game/board/timed_destroy.h"

#include "engine/core/time.h"
#include "engine/object/game_object.h"

void TimedDestroy::Update() {
    _age += engine::Time::DeltaTime();
    if (_age >= _seconds)
        GameObject()->Destroy();
}
