/*
 * Finds the first waiting passenger who breaks the rules of the line, going from the front, and
 * describes it in one sentence with its index, color, position and due place. Visibility and the
 * lot are tested before the place, so they apply to walkers too. An empty line yields an empty
 * string.
 */
#include "game/board/line_check.h"

#include "engine/object/game_object.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"

#include <fmt/format.h>

namespace {
// Places a tick apart are about a unit from each other; this is well inside that.
constexpr float kAtPlace = 1e-3f;
}  // namespace

std::string LineCheck::FirstFault(const QueueController& queue, const Area& lot) {
    const std::vector<Passenger*> line = queue.WaitingPassengers();
    for (size_t i = 0; i < line.size(); ++i) {
        const Passenger* p = line[i];
        const glm::vec3 at = p->Transform().Position();
        // Same numbering as Passenger::UpdatePositionInQueue: with UnassignSlot at 3, the
        // passenger at index 2 belongs at place 5.
        const glm::vec3 place = queue.GetQueuePosition(queue.UnassignSlot() + static_cast<int>(i));
        auto fault = [&](const char* what) {
            return fmt::format(
                "passenger {} of the line (color {}) {}: at ({:.2f}, {:.2f}), its "
                "place ({:.2f}, {:.2f})",
                i, p->ColorId(), what, at.x, at.z, place.x, place.z);
        };
        if (!p->GameObject()->ActiveInHierarchy())
            return fault("is not shown");
        if (lot.Contains(at))
            return fault("stands on the lot");
        if (glm::length(at - place) <= kAtPlace)
            continue;
        // A walker is legitimately between places, so its target is compared instead of its
        // position.
        if (glm::length(p->TargetPos() - place) > kAtPlace)
            return fault("is not heading for its place");
        if (!p->IsMove())
            return fault("stands short of its place");
    }
    return {};
}
