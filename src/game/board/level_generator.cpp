#include "game/board/level_generator.h"

#include "game/board/level_solver.h"
#include "game/board/vehicle_factory.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// --- the lot and its edges ----------------------------------------------------------------------

// The side roads are where a phone's 9:16 picture still shows a whole vehicle: its edge is at
// x = +-9.84 with the camera's closer framing, and a bus turning onto the road swings about 0.9
// past the road's line. The edges and the lot's width follow from the road.
constexpr float kLotLeft = -6.5f;  // bodies stay inside these
constexpr float kLotRight = 6.5f;
constexpr float kLotTop = 3.0f;
constexpr float kLotBottom = -15.2f;
constexpr float kEdgeX = 7.0f;  // inner faces of the edge colliders
constexpr float kEdgeTop = 3.5f;
constexpr float kEdgeBottom = -15.5f;
constexpr float kRoadX = 7.9f;  // the side roads up to the slots
constexpr float kRoadBottom = -16.6f;
constexpr float kRoadTop = 5.0f;  // the road along the slots' mouths
constexpr float kVBand = 4.3f;
constexpr float kHRow = 1.6f;
constexpr float kBandGap = 0.25f;
constexpr float kTunnelDepth = 3.0f;
// Beyond a garage's far side its block hides the ground this far from the camera's tilt (the
// block is 1.6 tall, the camera pitched about 55 degrees), and a little more.
constexpr float kBlockShade = 1.3f;
constexpr float kBlockWidth = 1.8f;

using Plan = LevelGenerator::Plan;

std::vector<PathFinderData> Edges() {
    std::vector<PathFinderData> edges;
    // Straight up to the slot row: no road needed.
    edges.push_back({"Top", {0, 0, kEdgeTop + 0.25f}, {2 * kEdgeX, 2, 0.5f}, 0, 2, 3, {}});
    for (int side : {-1, 1}) {
        PathFinderData e;
        e.name = side < 0 ? "Left" : "Right";
        e.center = {side * (kEdgeX + 0.25f), 0, -6.0f};
        e.size = {0.5f, 2, 22};
        // Out to the side road at the nearest of these, then up to the slot row.
        for (float z : {-14.0f, -12.0f, -10.0f, -8.0f, -6.0f, -4.0f, -2.0f, 0.0f, 2.0f})
            e.waypoints.push_back({{side * kRoadX, 0, z}, {side * kRoadX, 0, kRoadTop}});
        edges.push_back(e);
    }
    PathFinderData bottom{"Bottom", {0, 0, kEdgeBottom - 0.25f}, {2 * kEdgeX, 2, 0.5f}, 0, 2, 3,
                          {}};
    // Down to the bottom road, round the nearer corner and up the side road.
    for (float x : {-7.0f, -5.0f, -3.0f, -1.0f, 1.0f, 3.0f, 5.0f, 7.0f}) {
        float side = x < 0 ? -1.0f : 1.0f;
        bottom.waypoints.push_back(
            {{x, 0, kRoadBottom}, {side * kRoadX, 0, kRoadBottom}, {side * kRoadX, 0, kRoadTop}});
    }
    edges.push_back(bottom);
    return edges;
}

// --- plans ---------------------------------------------------------------------------------------

Plan AuthoredPlan(int level) {
    Plan p;
    switch (level) {
        case 2: p = {5, 2, {4}, "V V", 0, 0, 0.9, 1.0, 0, 0.0f, 0.5f, 0}; break;
        case 3: p = {7, 3, {4, 6}, "V V", 0, 0, 0.8, 0.97, 1, 0.1f, 0.5f, 0}; break;
        case 4: p = {9, 3, {4, 6}, "V H2 V", 0, 0, 0.65, 0.9, 1, 0.15f, 0.5f, 1}; break;
        case 5: p = {14, 4, {4, 6, 8}, "V H3 V", 0, 0, 0.15, 0.35, 5, 0.25f, 0.5f, 1}; break;
        case 6: p = {11, 4, {4, 6, 8}, "V H3 V", 1, 2, 0.55, 0.85, 2, 0.2f, 0.5f, 1}; break;
        case 7: p = {13, 4, {4, 6, 8}, "V H2 V V", 1, 3, 0.5, 0.8, 2, 0.25f, 0.5f, 1}; break;
        case 8: p = {15, 5, {4, 6, 8, 10}, "V H3 V V", 1, 3, 0.45, 0.75, 3, 0.25f, 0.5f, 2}; break;
        case 9: p = {17, 5, {4, 6, 8, 10}, "V V H3 V", 1, 3, 0.4, 0.7, 3, 0.3f, 0.5f, 2}; break;
        case 10: p = {22, 6, {4, 6, 8, 10}, "V H3 V V", 2, 3, 0.06, 0.2, 7, 0.3f, 0.5f, 2}; break;
        case 11: p = {19, 5, {4, 6, 8, 10}, "V H3 V H2", 1, 4, 0.35, 0.65, 3, 0.3f, 0.5f, 2}; break;
        case 12: p = {21, 6, {4, 6, 8, 10}, "V V H3 V", 1, 4, 0.3, 0.6, 4, 0.3f, 0.5f, 2}; break;
        case 13: p = {21, 6, {4, 6, 8, 10}, "V H3 V H3", 2, 3, 0.3, 0.55, 4, 0.35f, 0.5f, 2}; break;
        case 14: p = {23, 6, {4, 6, 8, 10}, "V H3 V V", 2, 3, 0.25, 0.5, 4, 0.35f, 0.5f, 3}; break;
        case 15: p = {27, 7, {4, 6, 8, 10}, "V H3 V V", 2, 4, 0.03, 0.15, 9, 0.35f, 0.5f, 3}; break;
        case 16: p = {25, 7, {4, 6, 8, 10}, "V V H3 V", 2, 3, 0.2, 0.45, 3, 0.35f, 0.5f, 3}; break;
        case 17: p = {24, 6, {4, 6, 8, 10}, "V H3 V H3", 2, 4, 0.2, 0.45, 3, 0.4f, 0.5f, 3}; break;
        case 18: p = {25, 6, {4, 6, 8, 10}, "V H3 V V", 2, 4, 0.15, 0.4, 3, 0.4f, 0.5f, 3}; break;
        case 19: p = {26, 6, {4, 6, 8, 10}, "V V H3 V", 2, 4, 0.15, 0.4, 3, 0.4f, 0.5f, 3}; break;
        case 20: p = {31, 8, {4, 6, 8, 10}, "V H3 V V", 2, 5, 0.02, 0.1, 11, 0.4f, 0.5f, 4}; break;
        default: break;
    }
    // The hard levels and the ones before them are puzzles of order.
    p.puzzle = level >= 4 && (level % 5 == 0 || level % 5 == 4);
    return p;
}

LevelData First() {
    LevelData level;
    level.enableTutorial = true;
    // Its queue is left in the cars' order (no scramble), so the spotlighted red car fills at its
    // first tap, then the yellow people wait for the yellow car.
    level.swapRange = {0, 0};
    level.pathFinders = Edges();
    level.vehicles = {
        {{-2.0f, -3.0f}, 0, 0, 4, false},
        {{2.0f, -3.0f}, 0, 3, 4, false},
        {{2.0f, -7.5f}, 0, 1, 4, false},
    };
    return level;
}

// --- layout
// ---------------------------------------------------------------------------------------

using Rng = std::mt19937_64;

int Pick(Rng& rng, int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
bool Chance(Rng& rng, float p) { return std::uniform_real_distribution<float>(0, 1)(rng) < p; }

struct Layout {
    std::vector<LotVehicleData> vehicles;  // colors still to deal
    std::vector<TunnelData> tunnels;
};

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text + " ") {
        if (c == ' ') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

// A V band is as deep as the longest body the plan uses, plus room to breathe.
float VBandDepth(const Plan& plan) {
    float longest = 0;
    for (int seats : plan.seats)
        longest = std::max(longest, VehicleFactory::BodySize(seats).z);
    return std::min(kVBand, longest + 0.5f);
}

// Bands filled across [-halfWidth, halfWidth].
Layout MakeLayout(const Plan& plan, float halfWidth, Rng& rng) {
    Layout layout;
    const float lotLeft = -halfWidth;
    const float lotRight = halfWidth;
    const float vBand = VBandDepth(plan);
    std::vector<std::string> bands = Split(plan.bands);
    float height = 0;
    for (const std::string& b : bands)
        height += (b == "V" ? vBand : kHRow * (b[1] - '0')) + kBandGap;
    height -= kBandGap;
    // Small lots sit in the upper middle of the lot, near the slots.
    float top = std::min(kLotTop, (kLotTop + kLotBottom) * 0.5f + height * 0.5f + 2.0f);
    int tunnelsLeft = plan.tunnels;
    int hRowsLeft = 0;
    for (const std::string& b : bands)
        if (b[0] == 'H')
            hRowsLeft += b[1] - '0';

    for (const std::string& band : bands) {
        if (band == "V") {
            const float z = top - vBand * 0.5f;
            float x = lotLeft + (Chance(rng, 0.5f) ? 0.0f : 0.3f);
            for (;;) {
                int seats = plan.seats[Pick(rng, static_cast<int>(plan.seats.size()))];
                glm::vec3 size = VehicleFactory::BodySize(seats);
                if (x + size.x > lotRight)
                    break;
                float heading = Chance(rng, plan.turnDown) ? 180.0f : 0.0f;
                // Long bodies stand against the band's edge they face away from, so the
                // band's rows line up.
                float shift = (vBand - 0.3f - size.z) * 0.5f * (heading == 0.0f ? -1.0f : 1.0f);
                layout.vehicles.push_back({{x + size.x * 0.5f, z + shift}, heading, 0, seats});
                x += size.x + (Chance(rng, 0.15f) ? 1.0f : 0.3f);
            }
            top -= vBand + kBandGap;
            continue;
        }
        const int rows = band[1] - '0';
        for (int r = 0; r < rows; ++r) {
            const float z = top - kHRow * (r + 0.5f);
            float x = lotLeft;
            float end = lotRight;
            bool tunnelHere = tunnelsLeft > 0 && (Chance(rng, 0.5f) || hRowsLeft <= tunnelsLeft);
            --hRowsLeft;
            bool rowHeadsRight = !Chance(rng, plan.turnLeft);
            if (tunnelHere) {
                --tunnelsLeft;
                TunnelData t;
                const bool fromLeft = rowHeadsRight;
                float longest = 0;
                for (int k = 0; k < plan.stock; ++k) {
                    int seats = plan.seats[Pick(rng, static_cast<int>(plan.seats.size()))];
                    t.vehicles.push_back({0, seats, false});
                    longest = std::max(longest, VehicleFactory::BodySize(seats).z);
                }
                const float mouth = fromLeft ? lotLeft + kTunnelDepth : lotRight - kTunnelDepth;
                const float dir = fromLeft ? 1.0f : -1.0f;
                const float spot = mouth + dir * (longest * 0.5f + 0.15f);
                t.position = {mouth, z};
                t.heading = fromLeft ? 90.0f : 270.0f;
                t.releaseSpot = {spot, z};
                layout.tunnels.push_back(t);
                // Whatever stands just beyond the block would show only a strip above it.
                const float blockLo = fromLeft ? mouth - kTunnelDepth : mouth;
                const float blockHi = blockLo + kTunnelDepth;
                const float shadeLo = z + kBlockWidth * 0.5f;
                std::erase_if(layout.vehicles, [&](const LotVehicleData& v) {
                    const glm::vec3 size = VehicleFactory::BodySize(v.seats);
                    const bool across = v.heading == 90.0f || v.heading == 270.0f;
                    const glm::vec2 half = across ? glm::vec2(size.z, size.x) * 0.5f
                                                  : glm::vec2(size.x, size.z) * 0.5f;
                    return v.position.x + half.x > blockLo - 0.1f &&
                           v.position.x - half.x < blockHi + 0.1f &&
                           v.position.y + half.y > shadeLo &&
                           v.position.y - half.y < shadeLo + kBlockShade;
                });
                const float clear = std::max(longest * 0.5f, 1.625f) + 0.3f;
                if (fromLeft)
                    x = spot + clear;
                else
                    end = spot - clear;
            }
            for (;;) {
                int seats = plan.seats[Pick(rng, static_cast<int>(plan.seats.size()))];
                glm::vec3 size = VehicleFactory::BodySize(seats);
                if (x + size.z > end)
                    break;
                // A row mostly heads one way, so the rows read as lanes.
                bool right = Chance(rng, 0.8f) ? rowHeadsRight : !rowHeadsRight;
                layout.vehicles.push_back(
                    {{x + size.z * 0.5f, z}, right ? 90.0f : 270.0f, 0, seats});
                x += size.z + (Chance(rng, 0.15f) ? 0.9f : 0.3f);
            }
        }
        top -= kHRow * rows + kBandGap;
    }
    return layout;
}

// --- order and colors
// -------------------------------------------------------------------------------

LevelData ToLevel(const Layout& layout) {
    LevelData level;
    level.pathFinders = Edges();
    level.vehicles = layout.vehicles;
    level.tunnels = layout.tunnels;
    for (TunnelData& t : level.tunnels)
        t.afterVehicles = -1;
    return level;
}

// Turns vehicles that can never leave (scenery ahead, no edge) round on the first pass, drops
// those that still cannot on the later ones: one look at the lot per pass.
enum class Mend { Again, Sound, Deadlocked };
constexpr int kMendPasses = 3;

Mend MendPass(Layout& layout, int pass) {
    LevelSolver::Analysis a = LevelSolver::Analyze(ToLevel(layout));
    std::vector<int> bad;
    for (size_t i = 0; i < layout.vehicles.size(); ++i)
        if (!a.actors[i].stuck.empty())
            bad.push_back(static_cast<int>(i));
    for (const LevelSolver::Tunnel& t : a.tunnels)
        if (!t.stuck.empty())
            return Mend::Deadlocked;
    for (size_t i = layout.vehicles.size(); i < a.actors.size(); ++i)
        if (!a.actors[i].stuck.empty())
            return Mend::Deadlocked;  // a tunnel whose vehicles cannot get out
    if (bad.empty())
        return Mend::Sound;
    for (auto it = bad.rbegin(); it != bad.rend(); ++it) {
        LotVehicleData& v = layout.vehicles[*it];
        if (pass == 0)
            v.heading = std::fmod(v.heading + 180.0f, 360.0f);
        else
            layout.vehicles.erase(layout.vehicles.begin() + *it);
    }
    return Mend::Again;
}

// Down to the wanted size. False when the lot is left with too few vehicles.
bool Trim(Layout& layout, int wanted, Rng& rng) {
    while (static_cast<int>(layout.vehicles.size()) > wanted)
        layout.vehicles.erase(layout.vehicles.begin() +
                              Pick(rng, static_cast<int>(layout.vehicles.size())));
    return static_cast<int>(layout.vehicles.size()) >= std::max(3, wanted * 3 / 4);
}

// A random order in which the lot can be emptied (slots and colors aside), as a list of units:
// {false, i} lot vehicle i, {true, t} tunnel t (its stock in release order). Empty on deadlock.
std::vector<std::pair<bool, int>> ClearingOrder(const LevelSolver::Analysis& a, int lotCount,
                                                Rng& rng) {
    const int n = static_cast<int>(a.actors.size());
    uint64_t gone = 0;
    std::vector<std::pair<bool, int>> units;
    std::vector<bool> tunnelListed(a.tunnels.size(), false);
    for (int step = 0; step < n; ++step) {
        uint64_t present = 0;
        for (int i = 0; i < lotCount; ++i)
            if (!(gone >> i & 1))
                present |= uint64_t(1) << i;
        for (const LevelSolver::Tunnel& t : a.tunnels) {
            if (t.spotBlockers & ~gone)
                continue;
            for (int id : t.actors)
                if (!(gone >> id & 1)) {
                    present |= uint64_t(1) << id;
                    break;
                }
        }
        std::vector<int> free;
        for (int i = 0; i < n; ++i)
            if ((present >> i & 1) && !(a.actors[i].blockers & present))
                free.push_back(i);
        if (free.empty())
            return {};
        int pick = free[Pick(rng, static_cast<int>(free.size()))];
        gone |= uint64_t(1) << pick;
        if (pick < lotCount) {
            units.push_back({false, pick});
        } else {
            int t = a.actors[pick].tunnel;
            if (!tunnelListed[t]) {
                tunnelListed[t] = true;
                units.push_back({true, t});
            }
        }
    }
    return units;
}

// The level with lot vehicles and tunnels in `units` order and colors dealt along it.
LevelData Arrange(const Layout& layout, std::vector<std::pair<bool, int>> units, const Plan& plan,
                  Rng& rng) {
    // Pull some vehicles earlier than the lot lets them go: they have to be dug out.
    for (int k = 0; k < plan.pulls && units.size() > 2; ++k) {
        int from = 1 + Pick(rng, static_cast<int>(units.size()) - 1);
        int to = std::max(0, from - 1 - Pick(rng, 4));
        auto unit = units[from];
        units.erase(units.begin() + from);
        units.insert(units.begin() + to, unit);
    }
    std::vector<int> palette(10);
    for (int c = 0; c < 10; ++c)
        palette[c] = c;
    std::shuffle(palette.begin(), palette.end(), rng);
    palette.resize(plan.colors);

    LevelData level;
    level.pathFinders = Edges();
    int last = -1;
    auto deal = [&] {
        int c;
        do
            c = palette[Pick(rng, plan.colors)];
        while (plan.colors > 1 && c == last);
        last = c;
        return c;
    };
    for (auto [isTunnel, i] : units) {
        if (isTunnel) {
            TunnelData t = layout.tunnels[i];
            t.afterVehicles = static_cast<int>(level.vehicles.size());
            for (TunnelVehicleData& v : t.vehicles)
                v.colorId = deal();
            level.tunnels.push_back(t);
        } else {
            LotVehicleData v = layout.vehicles[i];
            v.colorId = deal();
            level.vehicles.push_back(v);
        }
    }
    // Tunnels placed after the last lot vehicle say so plainly.
    for (TunnelData& t : level.tunnels)
        if (t.afterVehicles >= static_cast<int>(level.vehicles.size()))
            t.afterVehicles = -1;
    for (int k = 0; k < plan.keys && !level.vehicles.empty(); ++k)
        level.vehicles[Pick(rng, static_cast<int>(level.vehicles.size()))].hasKey = true;
    return level;
}

double Distance(double rate, const Plan& plan) {
    if (rate < plan.winLow)
        return plan.winLow - rate;
    if (rate > plan.winHigh)
        return rate - plan.winHigh;
    return 0.0;
}

// The lot's edges for a lot of any size: sides at +-(halfWidth + 0.5), the bottom below
// `bottom`, each with its way round to the slot row.
std::vector<PathFinderData> GrownEdges(float halfWidth, float bottom) {
    std::vector<PathFinderData> edges;
    const float edgeX = halfWidth + 0.5f;
    const float roadX = edgeX + 0.9f;
    const float edgeBottom = bottom - 0.3f;
    const float height = kEdgeTop - edgeBottom;
    edges.push_back({"Top", {0, 0, kEdgeTop + 0.25f}, {2 * edgeX, 2, 0.5f}, 0, 2, 3, {}});
    for (int side : {-1, 1}) {
        PathFinderData e;
        e.name = side < 0 ? "Left" : "Right";
        e.center = {side * (edgeX + 0.25f), 0, kEdgeTop - height * 0.5f};
        e.size = {0.5f, 2, height};
        for (float z = 2.0f; z > edgeBottom; z -= 2.0f)
            e.waypoints.push_back({{side * roadX, 0, z}, {side * roadX, 0, kRoadTop}});
        edges.push_back(e);
    }
    PathFinderData foot{"Bottom", {0, 0, edgeBottom - 0.25f}, {2 * edgeX, 2, 0.5f}, 0, 2, 3, {}};
    for (float x = -edgeX; x <= edgeX + 1e-3f; x += 2.0f) {
        const float side = x < 0 ? -1.0f : 1.0f;
        foot.waypoints.push_back({{x, 0, edgeBottom - 1.1f},
                                  {side * roadX, 0, edgeBottom - 1.1f},
                                  {side * roadX, 0, kRoadTop}});
    }
    edges.push_back(foot);
    return edges;
}

// One run over a plan's candidates, cut into steps: each step is one look at a lot through
// the physics, a share of a search or of the random games. The work and the random draws come
// in the same order as a loop over the candidates would make them.
class Pass {
  public:
    using Made = LevelGenerator::Made;
    using Clock = std::chrono::steady_clock;

    Pass(int level, const Plan& plan, const LevelSolver::Timing& timing, int candidates,
         std::function<void(const Made&)> report, int firstCandidate)
        : n_(level),
          plan_(plan),
          timing_(timing),
          report_(std::move(report)),
          c_(firstCandidate),
          end_(firstCandidate + candidates) {}

    // Works until `until`; true once every candidate has been tried (or one is on target).
    bool Step(Clock::time_point until) {
        do {
            if (phase_ == Phase::Done)
                break;
            Advance();
        } while (Clock::now() < until);
        return phase_ == Phase::Done;
    }

    bool Done() const { return phase_ == Phase::Done; }
    std::optional<Made>& Best() { return best_; }

  private:
    enum class Phase { Layout, Mend, Shape, Deal, Solving, Rating, Done };
    // The search and the random games are cut this fine: well under a millisecond each.
    static constexpr long SEARCH_TAPS = 400;
    static constexpr int GAMES = 8;

    void NextCandidate() {
        ++c_;
        phase_ = Phase::Layout;
    }

    void Advance() {
        switch (phase_) {
            case Phase::Layout: {
                if (c_ >= end_ || bestDistance_ <= 0) {
                    phase_ = Phase::Done;
                    return;
                }
                rng_ = Rng(1000003ull * static_cast<uint64_t>(n_) + static_cast<uint64_t>(c_));
                // The narrowest lot that still holds the plan's vehicles, so the lot is full.
                layout_ = {};
                for (float half = 2.0f; half <= kLotRight + 1e-3f; half += 0.5f) {
                    layout_ = MakeLayout(plan_, half, rng_);
                    if (static_cast<int>(layout_.vehicles.size()) >= plan_.vehicles)
                        break;
                }
                mendPass_ = 0;
                phase_ = Phase::Mend;
                return;
            }
            case Phase::Mend: {
                const Mend m = MendPass(layout_, mendPass_++);
                if (m == Mend::Again && mendPass_ < kMendPasses)
                    return;
                if (m != Mend::Deadlocked && Trim(layout_, plan_.vehicles, rng_))
                    phase_ = Phase::Shape;
                else
                    NextCandidate();
                return;
            }
            case Phase::Shape: {
                LevelSolver::Analysis shape = LevelSolver::Analyze(ToLevel(layout_));
                units_ = ClearingOrder(shape, static_cast<int>(layout_.vehicles.size()), rng_);
                deal_ = 0;
                if (units_.empty())
                    NextCandidate();
                else
                    phase_ = Phase::Deal;
                return;
            }
            case Phase::Deal: {
                if (deal_ >= 6 || bestDistance_ <= 0) {
                    NextCandidate();
                    return;
                }
                ++deal_;
                cand_ = Made{};
                cand_.level = Arrange(layout_, units_, plan_, rng_);
                analysis_ = LevelSolver::Analyze(cand_.level);
                if (!analysis_.problems.empty())
                    return;
                search_.emplace(analysis_, timing_, 300000);
                phase_ = Phase::Solving;
                return;
            }
            case Phase::Solving: {
                if (!search_->Run(SEARCH_TAPS))
                    return;
                cand_.solved = search_->Answer();
                search_.reset();
                phase_ = Phase::Deal;
                if (!cand_.solved.won)
                    return;
                cand_.greedyWon = LevelSolver::Greedy(analysis_, timing_).won;
                if (plan_.puzzle && cand_.greedyWon)
                    return;
                games_.emplace(analysis_, timing_, 300, 7 + c_, LevelGenerator::WHIM);
                phase_ = Phase::Rating;
                return;
            }
            case Phase::Rating: {
                if (!games_->Run(GAMES))
                    return;
                cand_.winRate = games_->WinRate();
                games_.reset();
                phase_ = Phase::Deal;
                const double d = Distance(cand_.winRate, plan_);
                cand_.onTarget = d <= 0;
                if (report_)
                    report_(cand_);
                if (d < bestDistance_) {
                    bestDistance_ = d;
                    best_ = cand_;
                }
                return;
            }
            case Phase::Done: return;
        }
    }

    int n_;
    Plan plan_;
    LevelSolver::Timing timing_;
    std::function<void(const Made&)> report_;
    int c_;
    int end_;
    Phase phase_ = Phase::Layout;
    Rng rng_;
    Layout layout_;
    int mendPass_ = 0;
    std::vector<std::pair<bool, int>> units_;
    int deal_ = 0;
    Made cand_;
    LevelSolver::Analysis analysis_;
    std::optional<LevelSolver::Search> search_;
    std::optional<LevelSolver::RandomGames> games_;
    std::optional<Made> best_;
    double bestDistance_ = 1e9;
};

}  // namespace

std::vector<PathFinderData> LevelGenerator::StandardEdges() { return Edges(); }

LevelData LevelGenerator::FirstLevel() { return First(); }

LevelGenerator::Plan LevelGenerator::PlanFor(int level) {
    if (level <= 20)
        return AuthoredPlan(level);
    // Past the campaign: the last five levels' shapes again (the lot is full by level 20), a
    // hard puzzle at each multiple of five and the easier ones after it, with one more color
    // every fifteen levels and, outside the puzzles, one more vehicle to dig out every ten, up
    // to what the palette holds; the targets reach a little lower, as the lot cannot grow.
    const int past = level - 21;
    LevelGenerator::Plan p = AuthoredPlan(16 + past % 5);
    p.colors = std::min(p.colors + past / 15, 9);
    if (p.puzzle)  // the hardest campaign plan digs out about as many as still solve
        p.pulls = std::min(p.pulls, 9);
    else
        p.pulls += std::min(past / 10, 4);
    p.winLow = std::max(0.0, p.winLow - 0.1);
    return p;
}

struct LevelGenerator::Job::Impl {
    int level;
    LevelSolver::Timing timing;
    int candidates;
    std::function<void(const Made&)> report;
    std::optional<Pass> pass;
    bool secondPass = false;
    bool done = false;
    std::optional<Made> result;
};

LevelGenerator::Job::Job(int level, const LevelSolver::Timing& timing, int candidates,
                         std::function<void(const Made&)> report)
    : impl_(std::make_unique<Impl>()) {
    Impl& j = *impl_;
    j.level = level;
    j.timing = timing;
    j.candidates = candidates;
    j.report = std::move(report);
    if (level == 1) {
        // The first level is authored by hand: only proven, at once (three cars).
        Made made;
        made.level = First();
        const LevelSolver::Analysis a = LevelSolver::Analyze(made.level);
        made.solved = LevelSolver::Solve(a, timing);
        made.winRate = LevelSolver::RandomWinRate(a, timing, 200, 1, WHIM);
        made.greedyWon = LevelSolver::Greedy(a, timing).won;
        made.onTarget = made.solved.won;
        j.result = made;
        j.done = true;
        return;
    }
    j.pass.emplace(level, PlanFor(level), timing, candidates, j.report, 0);
}

LevelGenerator::Job::~Job() = default;
LevelGenerator::Job::Job(Job&&) noexcept = default;
LevelGenerator::Job& LevelGenerator::Job::operator=(Job&&) noexcept = default;

bool LevelGenerator::Job::Step(std::chrono::steady_clock::time_point until) {
    Impl& j = *impl_;
    while (!j.done) {
        if (!j.pass->Step(until))
            return false;
        j.result = std::move(j.pass->Best());
        if (!j.result && j.level > 20 && !j.secondPass) {
            // Past the campaign the hardest plans sometimes meet only lots that lock themselves
            // (vehicles facing each other) among the candidates: the next ones are tried.
            j.secondPass = true;
            j.pass.emplace(j.level, PlanFor(j.level), j.timing, j.candidates, j.report,
                           j.candidates);
            continue;
        }
        j.pass.reset();
        j.done = true;
    }
    return true;
}

bool LevelGenerator::Job::Done() const { return impl_->done; }
int LevelGenerator::Job::Level() const { return impl_->level; }
const LevelSolver::Timing& LevelGenerator::Job::Timing() const { return impl_->timing; }
const std::optional<LevelGenerator::Made>& LevelGenerator::Job::Result() const {
    return impl_->result;
}

std::optional<LevelGenerator::Made> LevelGenerator::Make(
    int n, const LevelSolver::Timing& timing, int candidates,
    const std::function<void(const Made&)>& report) {
    Job job(n, timing, candidates, report);
    job.Step(std::chrono::steady_clock::time_point::max());
    return job.Result();
}

std::optional<LevelGenerator::Made> LevelGenerator::Make(
    int n, const Plan& plan, const LevelSolver::Timing& timing, int candidates,
    const std::function<void(const Made&)>& report, int firstCandidate) {
    Pass pass(n, plan, timing, candidates, report, firstCandidate);
    pass.Step(std::chrono::steady_clock::time_point::max());
    return std::move(pass.Best());
}

LevelData LevelGenerator::LargeLot(int vehicles, uint64_t seed) {
    Rng rng(seed);
    Plan plan = AuthoredPlan(20);
    plan.tunnels = 0;
    plan.pulls = 0;
    plan.keys = 0;
    plan.vehicles = vehicles;
    plan.colors = 10;
    // A lot about as tall as it is wide, both growing with the square root of the count.
    const float half = std::max(kLotRight, 1.6f * std::sqrt(static_cast<float>(vehicles)));
    Layout layout;
    plan.bands.clear();
    while (static_cast<int>(layout.vehicles.size()) < vehicles) {
        plan.bands += plan.bands.empty() ? "V H3 V V" : " V H3 V V";
        Rng again = rng;
        layout = MakeLayout(plan, half, again);
    }
    layout.vehicles.resize(static_cast<size_t>(vehicles));
    LevelData level;
    float bottom = kLotTop;
    for (LotVehicleData& v : layout.vehicles) {
        v.colorId = Pick(rng, 10);
        bottom = std::min(bottom, v.position.y - 2.0f);
    }
    level.vehicles = layout.vehicles;
    level.pathFinders = GrownEdges(half, bottom);
    return level;
}
