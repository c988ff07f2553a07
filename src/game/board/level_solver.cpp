/*
 * Turns a level into a rule board and plays games on it. Analyze builds the lot in a private world
 * and asks the physics which vehicles block which, storing the answers as 64-bit masks. Rules
 * replays taps and boarding on those masks alone, so thousands of games need no further physics.
 * Play checks a given order, Search looks depth first for a winning one, while Greedy and
 * RandomGames imitate players; all of them take their taps from Rules::Tappable and apply them
 * with Rules::Tap. Search and RandomGames can stop between calls and carry on later.
 */
#include "game/board/level_solver.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/level_loader.h"
#include "game/board/path_finder.h"
#include "game/board/queue_controller.h"
#include "game/board/tunnel.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/game_layers.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

// The one is widened before the shift, so indices 32 to 63 work as well. The index must stay
// within 0 to 63, which the vehicle limit in Analyze ensures.
uint64_t Bit(int i) { return uint64_t(1) << i; }

// --- the board as rules ----------------------------------------------------------------------

struct Parked {
    int actor = 0;
    // Seats still to fill; starts at the vehicle's seat count and triggers the dispatch on
    // reaching zero.
    int empty = 0;
    int slot = 0;
    bool dispatched = false;
    int ejectAt = 0;  // chain step before which the full vehicle has left
};

// A position between two taps. It is a plain value, so the search can copy it, try a tap on the
// copy and drop it.
struct Board {
    uint64_t gone = 0;         // sent to a slot (parked or already left)
    int p = 0;                 // passengers boarded so far = index of the head in the sequence
    std::vector<Parked> list;  // ready vehicles in the order they became ready

    // Leaves out dispatched and ejectAt, because Tap returns a board that is still going only
    // after every full vehicle has left. Any new field that can differ between settled boards must
    // be mixed in here, or the search will take two boards for one.
    uint64_t Key() const {
        uint64_t h = gone * 0x9E3779B97F4A7C15ull ^ (uint64_t(p) << 1);
        for (const Parked& v : list) {
            // The running hash feeds into each round, so the order of the list counts: it decides
            // which of two vehicles of the same color boards first.
            h ^= uint64_t(v.actor * 131 + v.empty * 7 + v.slot) + 0x9E3779B97F4A7C15ull + (h << 6) +
                 (h >> 2);
        }
        return h;
    }
};

// Going also covers a board with no legal tap left; callers notice that by an empty Tappable.
enum class Outcome { Going, Won, Lost };

// Holds references only, so the analysis and timing must outlive it, and the sequence must not
// change length after construction.
class Rules {
  public:
    Rules(const LevelSolver::Analysis& a, const LevelSolver::Timing& t) : a_(a), t_(t) {
        n_ = static_cast<int>(a.sequence.size());
    }

    // Mask of the vehicles physically standing on the lot: lot vehicles not yet sent, plus at most
    // one vehicle per tunnel.
    uint64_t Present(const Board& b) const {
        uint64_t present = 0;
        for (size_t i = 0; i < a_.actors.size(); ++i)
            if (a_.actors[i].tunnel < 0 && !(b.gone & Bit(static_cast<int>(i))))
                present |= Bit(static_cast<int>(i));
        for (const LevelSolver::Tunnel& tunnel : a_.tunnels) {
            // The tunnel stays shut while any vehicle covering its release spot is still there.
            // With blockers 2 and 5 and only 2 gone, the mask still holds bit 5 and nothing is
            // released.
            if (!tunnel.stuck.empty() || (tunnel.spotBlockers & ~b.gone))
                continue;
            // Stock comes out in list order, so the first one not yet sent is the one standing on
            // the spot.
            for (int id : tunnel.actors)
                if (!(b.gone & Bit(id))) {
                    present |= Bit(id);
                    break;
                }
        }
        return present;
    }

    // Lowest free slot index, or -1 when all are taken. The index matters, since each slot has its
    // own leaving time.
    int FreeSlot(const Board& b) const {
        for (int s = 0; s < t_.openSlots; ++s) {
            bool taken = std::any_of(b.list.begin(), b.list.end(),
                                     [s](const Parked& v) { return v.slot == s; });
            if (!taken)
                return s;
        }
        return -1;
    }

    // Ids come out in ascending order; Greedy and the stable sort in Search rely on that to break
    // ties the same way each time.
    std::vector<int> Tappable(const Board& b) const {
        std::vector<int> out;
        if (FreeSlot(b) < 0)
            return out;
        if (a_.tutorial && b.gone == 0 && !a_.actors.empty()) {
            // The spotlight accepts only vehicle 0 until it has gone.
            const LevelSolver::Actor& first = a_.actors[0];
            if (first.tunnel < 0 && first.stuck.empty() && !(first.blockers & Present(b)))
                out.push_back(0);
            return out;
        }
        const uint64_t present = Present(b);
        for (size_t i = 0; i < a_.actors.size(); ++i) {
            const LevelSolver::Actor& actor = a_.actors[i];
            // Blockers are tested against what stands there now, so a blocker still inside its
            // tunnel does not count until it is released.
            if ((present & Bit(static_cast<int>(i))) && actor.stuck.empty() &&
                !(actor.blockers & present))
                out.push_back(static_cast<int>(i));
        }
        return out;
    }

    // Sends actor a to the first free slot and lets the board settle.
    Outcome Tap(Board& b, int a) const {
        // The actor must come from Tappable, which guarantees both a free slot and a clear way.
        // The chain starts fresh on each tap, as the previous one was run until nothing was
        // boarding or leaving.
        Chain chain{*this, b};
        b.gone |= Bit(a);
        chain.Register({a, a_.actors[a].seats, FreeSlot(b), false, 0});
        // Runs on after boarding stops while full vehicles are still waiting to leave, so their
        // slots are free again before the next tap.
        while (chain.outcome == Outcome::Going &&
               (chain.boarding || std::any_of(b.list.begin(), b.list.end(),
                                              [](const Parked& v) { return v.dispatched; }))) {
            ++chain.step;
            // Leaving comes before boarding within a step, so a vehicle due at this step is out of
            // the list before the next passenger is matched.
            for (size_t i = 0; i < b.list.size();) {
                if (b.list[i].dispatched && b.list[i].ejectAt <= chain.step) {
                    b.list.erase(b.list.begin() + static_cast<long>(i));
                    // Erasing shifts the indices, so the scan restarts at the oldest ready
                    // vehicle. This can hand the next passenger to a different vehicle of the same
                    // color.
                    chain.idx = 0;
                } else {
                    ++i;
                }
            }
            if (chain.boarding)
                chain.Progress();
        }
        return chain.outcome;
    }

    int SequenceLength() const { return n_; }

  private:
    // The game controller's boarding chain, one call per queue tick.
    struct Chain {
        const Rules& rules;
        Board& b;
        // Place in the list of the vehicle now being offered the head passenger.
        int idx = 0;
        bool boarding = false;
        // Counts queue ticks since the tap; ejectAt is measured on the same count.
        int step = 0;
        Outcome outcome = Outcome::Going;

        // True when the vehicle at this place can take the head passenger. A full one still in its
        // slot cannot, and nobody can once the queue is empty.
        bool Valid(int i) const {
            if (i < 0 || i >= static_cast<int>(b.list.size()) || b.p >= rules.n_)
                return false;
            const Parked& v = b.list[i];
            return !v.dispatched && rules.a_.actors[v.actor].colorId == rules.a_.sequence[b.p];
        }
        void Register(Parked v) {
            b.list.push_back(v);
            if (!boarding) {
                // With nothing boarding, the newcomer gets the first chance; during a running
                // chain it would just wait its turn in the list.
                idx = static_cast<int>(b.list.size()) - 1;
                Progress();
            }
        }
        // Boards exactly one passenger or ends the chain. The same vehicle keeps loading on later
        // steps for as long as the head has its color.
        void Progress() {
            boarding = Valid(idx);
            if (boarding) {
                Parked& v = b.list[idx];
                ++b.p;
                if (--v.empty == 0) {
                    v.dispatched = true;
                    int k = v.slot < static_cast<int>(rules.t_.ejectSteps.size())
                                ? rules.t_.ejectSteps[v.slot]
                                : rules.t_.ejectSteps.back();
                    // Exactly k more steps run with the vehicle still in its slot. Filled at step
                    // 3 with k = 2, it gets ejectAt 6: steps 4 and 5 pass, and it is removed at
                    // the start of step 6.
                    v.ejectAt = step + k + 1;
                }
            } else {
                Remain();
            }
        }
        // Looks for another vehicle for the head passenger, going round the list once from the
        // place after idx. Only when none fits does it stop boarding and judge the board.
        void Remain() {
            const int n = static_cast<int>(b.list.size());
            if (n >= 1) {
                const int start = idx;
                for (int t = 0; t < n; ++t) {
                    idx = idx + 1 >= n ? 0 : idx + 1;
                    // Back at the vehicle Progress has just refused, so every other one has been
                    // asked.
                    if (idx == start)
                        break;
                    if (Valid(idx)) {
                        Progress();
                        return;
                    }
                }
            }
            idx = 0;
            boarding = false;
            // The win is tested before the loss, so an emptied queue wins even with vehicles left
            // in the slots.
            if (b.p >= rules.n_) {
                outcome = Outcome::Won;
                return;
            }
            // Full vehicles about to leave are not counted, because their slots will open again.
            // With four open slots, three stuck and one leaving is still going; four stuck is
            // lost.
            int stuck = 0;
            for (const Parked& v : b.list)
                if (!v.dispatched)
                    ++stuck;
            if (stuck >= rules.t_.openSlots)
                outcome = Outcome::Lost;
        }
    };

    const LevelSolver::Analysis& a_;
    const LevelSolver::Timing& t_;
    int n_ = 0;
};

// One step of SplitMix64. The caller owns the state, so a given seed always yields the same
// numbers.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// --- questions to the physics ------------------------------------------------------------------

std::vector<int> LevelSolver::PassengerSequence(const LevelData& level) {
    std::vector<int> data;
    for (auto [isTunnel, i] : level.ContainerOrder()) {
        if (!isTunnel) {
            // One entry per seat: a vehicle with 4 seats and color 2 adds 2, 2, 2, 2. Before the
            // shuffle the queue therefore has exactly as many passengers as there are seats.
            data.insert(data.end(), level.vehicles[i].seats, level.vehicles[i].colorId);
            continue;
        }
        for (const TunnelVehicleData& v : level.tunnels[i].vehicles)
            data.insert(data.end(), v.seats, v.colorId);
    }
    LevelController::ShuffleData(data, level.swapRange);
    return data;
}

LevelSolver::Analysis LevelSolver::Analyze(const LevelData& level) {
    Analysis out;
    out.sequence = PassengerSequence(level);
    out.tutorial = level.enableTutorial;
    // Beyond this the bit masks cannot name every vehicle, so no actors are filled in. Search,
    // Greedy and RandomGames refuse an analysis that lists a problem.
    if (level.VehicleCount() > MAX_VEHICLES) {
        out.problems.push_back("more than 64 vehicles");
        return out;
    }

    // A world of its own for the questions; only plain ids, masks and texts leave it in the
    // result.
    engine::World world;
    GameLayers::Register(world.Layers());
    engine::GameObject* root = LevelLoader::Build(level);
    world.Step(1.0 / 60.0);
    const uint32_t vehicleMask = world.Layers().GetMask({Configs::LAYER_VEHICLE});

    auto* controller = root->GetComponent<LevelController>();
    std::vector<Vehicle*> vehicles;
    std::vector<::Tunnel*> tunnels;
    for (engine::Transform* child : controller->VehicleContainer()->Children()) {
        if (auto* tunnel = child->GameObject()->GetComponent<::Tunnel>()) {
            // Unqualified, this is the solver's own record; the game's component is written
            // ::Tunnel throughout.
            Tunnel t;
            for (Vehicle* v : tunnel->ListVehicle()) {
                // An actor's id is its place in the vehicles array, so vehicles and out.actors
                // must grow together. A lot vehicle, then a tunnel of two, then another lot
                // vehicle get ids 0, 1 and 2, 3.
                t.actors.push_back(static_cast<int>(vehicles.size()));
                vehicles.push_back(v);
                out.actors.push_back(
                    {v->ColorId(), v->TotalSeats(), static_cast<int>(tunnels.size()), 0, ""});
            }
            out.tunnels.push_back(t);
            tunnels.push_back(tunnel);
        } else if (auto* v = child->GameObject()->GetComponent<Vehicle>()) {
            vehicles.push_back(v);
            out.actors.push_back({v->ColorId(), v->TotalSeats(), -1, 0, ""});
        }
    }

    // Tunnel stock is asked where it will stand: on the release spot, facing out.
    for (size_t t = 0; t < tunnels.size(); ++t) {
        const glm::vec3 spot = tunnels[t]->VehicleTargert()->Transform().Position();
        const glm::quat facing = tunnels[t]->Transform().Rotation();
        for (int id : out.tunnels[t].actors) {
            engine::Transform& v = vehicles[id]->Transform();
            // Detached from the tunnel, so its position and scale no longer depend on the parent.
            // All stock of one tunnel ends up on the same spot, which is why mates are left out of
            // each other's tests below.
            v.SetParent(nullptr, true);
            v.SetLocalScale(glm::vec3(1.0f));
            v.SetPosition(spot);
            v.SetRotation(facing);
        }
    }
    std::unordered_map<const engine::BoxCollider*, int> colliderIndex;
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        // From here on all vehicle colliders are off unless a test turns them on, and each test
        // must turn its own off again. What is hit with all of them off is scenery.
        vehicles[i]->Collider()->SetEnabled(false);
        colliderIndex[vehicles[i]->Collider()] = i;
    }

    // Sweeps the vehicle's own box straight ahead from where it stands, against the vehicle layer
    // only.
    auto cast = [&](Vehicle* v, engine::RaycastHit& hit) {
        const engine::Transform& t = v->Transform();
        return engine::Physics::BoxCast(t.Position() + Vehicle::BOX_CAST_OFFSET,
                                        v->Collider()->Size() * 0.5f, t.Forward(), hit,
                                        t.Rotation(), 1000.0f, vehicleMask, v->Collider());
    };
    const int n = static_cast<int>(vehicles.size());
    for (int a = 0; a < n; ++a) {
        Vehicle* va = vehicles[a];
        engine::RaycastHit hit;
        // No vehicle collider is on yet, so a hit here can never drive away and the vehicle is
        // stuck for good.
        if (cast(va, hit)) {
            out.actors[a].stuck = "scenery ahead";
            continue;
        }
        // The way out: the nearest collider straight ahead must be a lot edge.
        bool edge = false;
        // Only the first hit is looked at. No hit at all leaves edge false, so a vehicle facing
        // out of the lot with no edge ahead is stuck too.
        for (const engine::RaycastHit& h :
             engine::Physics::RaycastAll(va->Transform().Position(), va->Transform().Forward())) {
            edge = h.collider->GameObject()->GetComponent<PathFinder>() != nullptr;
            break;
        }
        if (!edge) {
            out.actors[a].stuck = "no lot edge ahead";
            continue;
        }
        // Everyone else stands at once (a's own tunnel stock aside: it waits behind a). Who is
        // in a's way is peeled off the cast one by one, nearest first: each vehicle the cast
        // would meet standing alone is met once the nearer ones are gone. A few casts per
        // vehicle rather than one per pair, each of which walks every collider.
        std::vector<int> others;
        for (int b = 0; b < n; ++b)
            if (b != a &&
                !(out.actors[a].tunnel >= 0 && out.actors[a].tunnel == out.actors[b].tunnel)) {
                others.push_back(b);
                vehicles[b]->Collider()->SetEnabled(true);
            }
        engine::BoxCollider* ca = va->Collider();
        std::vector<int> overlapping;
        for (engine::BoxCollider* c : engine::Physics::OverlapBox(
                 ca->WorldCenter(), ca->WorldHalfExtents(), ca->WorldRotation(), vehicleMask))
            if (auto at = colliderIndex.find(c); at != colliderIndex.end())
                overlapping.push_back(at->second);
        // Sorted by id so that the problems are listed in an order independent of how the physics
        // returns its hits.
        std::sort(overlapping.begin(), overlapping.end());
        // The test a < b keeps a pair from being reported from both sides. Tunnel stock is exempt,
        // as it does not stand on its spot from the start.
        for (int b : overlapping)
            if (a < b && !(out.actors[a].tunnel >= 0 || out.actors[b].tunnel >= 0))
                out.problems.push_back("vehicles " + std::to_string(a) + " and " +
                                       std::to_string(b) + " overlap");
        while (cast(va, hit)) {
            auto at = colliderIndex.find(hit.collider);
            if (at == colliderIndex.end())
                break;
            out.actors[a].blockers |= Bit(at->second);
            // Switching the hit vehicle off lets the next cast reach the one behind it. If 3
            // stands in front of 7, the casts give 3, then 7, then nothing, and both bits are set.
            hit.collider->SetEnabled(false);
        }
        for (int b : others)
            vehicles[b]->Collider()->SetEnabled(false);
    }

    // Who keeps each tunnel shut.
    for (size_t t = 0; t < tunnels.size(); ++t) {
        ::Tunnel* tunnel = tunnels[t];
        // Vehicle-layer colliders that touch the tunnel's release area and do not belong to the
        // tunnel itself.
        auto onSpot = [&] {
            auto found = engine::Physics::OverlapBox(
                tunnel->VehicleTargert()->Transform().Position() + ::Tunnel::OVELAP_OFFSET,
                ::Tunnel::OVELAP_CHECK, tunnel->Transform().Rotation(), vehicleMask);
            std::erase_if(found, [&](engine::BoxCollider* c) {
                return c->GameObject()->Transform().IsChildOf(&tunnel->Transform());
            });
            return found;
        };
        // Again with every vehicle collider off, so what is found is scenery that will never
        // clear, and the whole stock is stuck with the tunnel.
        if (!onSpot().empty()) {
            out.tunnels[t].stuck = "scenery on the release spot";
            for (int id : out.tunnels[t].actors)
                out.actors[id].stuck = "its tunnel's release spot is covered by scenery";
        }
        for (int b = 0; b < n; ++b) {
            if (out.actors[b].tunnel == static_cast<int>(t))
                continue;
            // One vehicle at a time, so a find can be put down to this vehicle alone.
            vehicles[b]->Collider()->SetEnabled(true);
            auto found = onSpot();
            if (std::find(found.begin(), found.end(), vehicles[b]->Collider()) != found.end()) {
                // Stock of another tunnel reaching this spot is reported as a problem of the
                // layout; a lot vehicle just becomes a blocker that can be cleared.
                if (out.actors[b].tunnel >= 0)
                    out.problems.push_back("the release spots of two tunnels overlap");
                else
                    out.tunnels[t].spotBlockers |= Bit(b);
            }
            vehicles[b]->Collider()->SetEnabled(false);
        }
    }
    world.DestroyAllObjects();
    return out;
}

LevelSolver::Timing LevelSolver::TimingOf(const std::vector<glm::vec3>& openSlots,
                                          glm::vec3 boardingPos, int tickFrames) {
    Timing timing;
    timing.openSlots = static_cast<int>(openSlots.size());
    timing.ejectSteps.clear();
    for (const glm::vec3& slot : openSlots) {
        // Seconds from full to leaving: a fixed part plus a part that grows with the slot's
        // distance from the boarding position.
        const double wait = 0.25 + glm::distance(slot, boardingPos) * 0.075;
        // The tiny subtraction keeps rounding noise from adding a frame to an exact count. At
        // distance 10 the wait is 1.0 s, or 60 frames; with tickFrames 5 that gives 59 / 5 = 11
        // steps.
        const int frames = static_cast<int>(std::ceil(wait * 60.0 - 1e-9));
        // Chain steps that still run before the leaving frame.
        timing.ejectSteps.push_back((frames - 1) / tickFrames);
    }
    return timing;
}

LevelSolver::Timing LevelSolver::SceneTiming(const GameController& game,
                                             const QueueController& queue) {
    std::vector<glm::vec3> open;
    std::vector<BoardingSlot*> slots = game.BoardingSlots();
    // Takes only the slots open from the start, or fewer if the scene has fewer.
    for (int i = 0; i < GameController::DEF_UNLOCK_SLOTS && i < static_cast<int>(slots.size()); ++i)
        open.push_back(slots[i]->Transform().Position());
    return TimingOf(open, queue.BoardingPos());
}

// --- search ------------------------------------------------------------------------------------

LevelSolver::Result LevelSolver::Play(const Analysis& analysis, const Timing& timing,
                                      const std::vector<int>& order) {
    // Replays the order under the same rules as the search and stops at the first illegal tap,
    // loss or win. Taps listed after a win are ignored.
    Result result;
    Rules rules(analysis, timing);
    Board board;
    for (size_t i = 0; i < order.size(); ++i) {
        std::vector<int> tappable = rules.Tappable(board);
        if (std::find(tappable.begin(), tappable.end(), order[i]) == tappable.end()) {
            result.reason = "tap " + std::to_string(i + 1) + ": vehicle " +
                            std::to_string(order[i]) + " cannot go";
            return result;
        }
        result.order.push_back(order[i]);
        Outcome o = rules.Tap(board, order[i]);
        ++result.states;
        // One entry per tap made, holding the total boarded once the board has settled.
        result.boardedAfter.push_back(board.p);
        if (o == Outcome::Won) {
            result.won = true;
            return result;
        }
        if (o == Outcome::Lost) {
            result.reason = "tap " + std::to_string(i + 1) + ": every open slot is stuck";
            return result;
        }
    }
    result.reason = "the order ends before the queue is empty";
    return result;
}

// The search keeps its own stack of boards rather than recursing, so it can stop after any tap
// and carry on where it was.
struct LevelSolver::Search::Impl {
    struct Level {
        Board board;
        std::vector<int> options;  // the taps to try from this board, best first
        size_t next = 0;
    };

    // Declaration order matters: rules refers to the two members above it and reads the sequence
    // length when it is built. They are copies, so the caller's objects need not live on.
    Analysis analysis;
    Timing timing;
    Rules rules{analysis, timing};
    long maxStates = 0;
    // nextOf[c][p]: first place at or after p where color c stands in the sequence.
    std::vector<std::vector<int>> nextOf;
    // Keys of the boards already entered. Different tap orders often meet in the same board, and
    // it is searched only once.
    std::unordered_set<uint64_t> seen;
    std::vector<Level> stack;
    // The taps that lead to the top board. Between rounds of Run it is one shorter than the stack,
    // since the starting board needs no tap.
    std::vector<int> order;
    Result result;
    bool done = false;

    Impl(const Analysis& a, const Timing& t, long limit)
        : analysis(a), timing(t), maxStates(limit) {
        if (!analysis.problems.empty()) {
            result.reason = analysis.problems.front();
            done = true;
            return;
        }
        const int n = rules.SequenceLength();
        // The extra column p = n holds n, meaning the color does not come again. For the sequence
        // 2, 0, 2, color 0 gets 1, 1, 3, 3 and color 2 gets 0, 2, 2, 3.
        nextOf.assign(Configs::TOTAL_COLOR, std::vector<int>(n + 1, n));
        for (int p = n - 1; p >= 0; --p)
            for (int c = 0; c < Configs::TOTAL_COLOR; ++c)
                nextOf[c][p] = analysis.sequence[p] == c ? p : nextOf[c][p + 1];
        Push(Board{});
    }

    void Push(const Board& board) {
        std::vector<int> options = rules.Tappable(board);
        // Vehicles wanted soonest are tried first, which only affects how quickly a win is found.
        // Ties keep id order, so the search is repeatable.
        std::stable_sort(options.begin(), options.end(), [&](int x, int y) {
            return nextOf[analysis.actors[x].colorId][board.p] <
                   nextOf[analysis.actors[y].colorId][board.p];
        });
        stack.push_back({board, std::move(options), 0});
    }

    void Finish(bool won, const char* reason) {
        done = true;
        result.won = won;
        if (won)
            result.order = order;
        else
            result.reason = reason;
        stack.clear();
    }

    // Works through at most this many taps and returns whether the search is over. Backing up
    // costs nothing from the budget; all progress is in the members, so the next call carries on
    // exactly there.
    bool Run(long taps) {
        for (long t = 0; !done && t < taps;) {
            if (stack.empty()) {
                Finish(false, "no winning order");
                break;
            }
            Level& top = stack.back();
            if (top.next >= top.options.size()) {
                // Every tap from here was tried: back up to the board before.
                stack.pop_back();
                // Drops the tap that led to the abandoned board; the starting board has none to
                // drop.
                if (!stack.empty())
                    order.pop_back();
                continue;
            }
            // The cursor moves on before the tap is tried, so coming back to this board takes the
            // next option.
            const int a = top.options[top.next++];
            // A copy, because the board must stay intact for its other options. The reference top
            // must not be used after Push, which may move the stack's storage.
            Board next = top.board;
            const Outcome o = rules.Tap(next, a);
            ++t;
            order.push_back(a);
            if (o == Outcome::Won) {
                Finish(true, "");
                break;
            }
            // A board that loses is visited too: it is where the search backs up from.
            if (o == Outcome::Lost)
                ++result.states;
            if (o == Outcome::Going && seen.insert(next.Key()).second) {
                // Lost boards raise the same count, but the limit is tested only on entering a new
                // board that is still going. Stopping here means undecided, not unwinnable.
                if (++result.states >= maxStates) {
                    Finish(false, "search limit reached");
                    break;
                }
                Push(next);
                continue;
            }
            // Lost or already seen: take the tap back and stay on the same board.
            order.pop_back();
        }
        return done;
    }
};

LevelSolver::Search::Search(const Analysis& analysis, const Timing& timing, long maxStates)
    : impl_(std::make_unique<Impl>(analysis, timing, maxStates)) {}
// Defaulted here, where Impl is a complete type, as the unique_ptr needs to destroy it.
LevelSolver::Search::~Search() = default;
LevelSolver::Search::Search(Search&&) noexcept = default;
LevelSolver::Search& LevelSolver::Search::operator=(Search&&) noexcept = default;
bool LevelSolver::Search::Run(long taps) { return impl_->Run(taps); }
bool LevelSolver::Search::Done() const { return impl_->done; }
// Meaningful once Done. The reference points into this search, so copy the result if it must
// outlast it.
const LevelSolver::Result& LevelSolver::Search::Answer() const { return impl_->result; }

LevelSolver::Result LevelSolver::Solve(const Analysis& analysis, const Timing& timing,
                                       long maxStates) {
    Search search(analysis, timing, maxStates);
    // Each tap sends one more vehicle, so the search is finite and the loop ends even without
    // reaching maxStates.
    while (!search.Run(1 << 20)) {
    }
    return search.Answer();
}

LevelSolver::Result LevelSolver::Greedy(const Analysis& analysis, const Timing& timing) {
    Result result;
    if (!analysis.problems.empty()) {
        result.reason = analysis.problems.front();
        return result;
    }
    Rules rules(analysis, timing);
    const int n = rules.SequenceLength();
    Board board;
    for (;;) {
        const std::vector<int> options = rules.Tappable(board);
        if (options.empty()) {
            result.reason = "no vehicle can go";
            return result;
        }
        int pick = options.front();
        // One past the value for a color that never comes again, so some option is always picked.
        // Only a strictly nearer one replaces it, so ties go to the lowest id.
        int soonest = n + 1;
        for (int a : options) {
            int at = board.p;
            while (at < n && analysis.sequence[at] != analysis.actors[a].colorId)
                ++at;
            if (at < soonest) {
                soonest = at;
                pick = a;
            }
        }
        result.order.push_back(pick);
        ++result.states;
        const Outcome o = rules.Tap(board, pick);
        result.boardedAfter.push_back(board.p);
        if (o == Outcome::Won) {
            result.won = true;
            return result;
        }
        if (o == Outcome::Lost) {
            result.reason =
                "tap " + std::to_string(result.order.size()) + ": every open slot is stuck";
            return result;
        }
    }
}

struct LevelSolver::RandomGames::Impl {
    Analysis analysis;
    Timing timing;
    Rules rules{analysis, timing};
    int games = 0;
    // Games finished so far; together with wins and rng it is the whole state carried between
    // calls to Run.
    int played = 0;
    int wins = 0;
    uint64_t rng = 0;
    // Chance per tap of a random pick: 1 never takes the sensible tap, 0 always does.
    double whim = 1.0;
    int sight = 24;

    Impl(const Analysis& a, const Timing& t, int count, uint64_t seed, double w, int s)
        : analysis(a), timing(t), games(count), rng(seed), whim(w), sight(s) {
        // Nothing to play: the rate is zero.
        if (games <= 0 || !analysis.problems.empty())
            played = games = std::max(games, 0);
    }

    // One game, from the empty board until it is won, lost or stuck.
    void PlayOne() {
        Board board;
        for (;;) {
            std::vector<int> options = rules.Tappable(board);
            if (options.empty())
                break;
            std::vector<int> wanted;
            // The player sees only the next sight passengers, and the random pick is limited to
            // vehicles whose color is among them. If none is, any tappable vehicle will do.
            const int end = std::min<int>(board.p + sight, rules.SequenceLength());
            for (int a : options)
                for (int p = board.p; p < end; ++p)
                    if (analysis.sequence[p] == analysis.actors[a].colorId) {
                        wanted.push_back(a);
                        break;
                    }
            const std::vector<int>& pool = wanted.empty() ? options : wanted;
            // Drawn even when the sensible tap then replaces it, so each tap uses two random
            // numbers whichever way it goes.
            int a = pool[NextRandom(rng) % pool.size()];
            if (static_cast<double>(NextRandom(rng) % 1000000) / 1000000.0 >= whim) {
                // The sensible tap: the vehicle whose first passenger is nearest the head.
                int bestAt = rules.SequenceLength() + 1;
                for (int o : options) {
                    int at = board.p;
                    while (at < rules.SequenceLength() &&
                           analysis.sequence[at] != analysis.actors[o].colorId)
                        ++at;
                    if (at < bestAt) {
                        bestAt = at;
                        a = o;
                    }
                }
            }
            Outcome o = rules.Tap(board, a);
            if (o == Outcome::Won)
                ++wins;
            // A game that runs out of taps leaves the loop above without a win, so it counts the
            // same as a loss.
            if (o != Outcome::Going)
                break;
        }
    }
};

LevelSolver::RandomGames::RandomGames(const Analysis& analysis, const Timing& timing, int games,
                                      uint64_t seed, double whim, int sight)
    : impl_(std::make_unique<Impl>(analysis, timing, games, seed, whim, sight)) {}
LevelSolver::RandomGames::~RandomGames() = default;
LevelSolver::RandomGames::RandomGames(RandomGames&&) noexcept = default;
LevelSolver::RandomGames& LevelSolver::RandomGames::operator=(RandomGames&&) noexcept = default;

// Plays up to this many more games. The random state runs on from one call to the next, so the
// total does not depend on how the games are split up.
bool LevelSolver::RandomGames::Run(int games) {
    for (int g = 0; g < games && impl_->played < impl_->games; ++g, ++impl_->played)
        impl_->PlayOne();
    return Done();
}

bool LevelSolver::RandomGames::Done() const { return impl_->played >= impl_->games; }

// Divides by the games asked for, not those played, so it is the real rate only once Done: 30 wins
// after 50 of 200 games reads 0.15.
double LevelSolver::RandomGames::WinRate() const {
    return impl_->games > 0 ? static_cast<double>(impl_->wins) / impl_->games : 0.0;
}

double LevelSolver::RandomWinRate(const Analysis& analysis, const Timing& timing, int games,
                                  uint64_t seed, double whim, int sight) {
    RandomGames run(analysis, timing, games, seed, whim, sight);
    run.Run(std::max(games, 0));
    return run.WinRate();
}
