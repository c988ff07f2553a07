/*
 * Works out how much of a vehicle shows on the screen and where a press would land on it. The
 * constructor takes a snapshot of the interface's press targets and of the renderers' boxes, with
 * pixel rays already converted into each box's own space. Look then samples a grid over one
 * vehicle's screen rectangle, casts each sample into the boxes and tests it against the interface.
 * Nothing is refreshed afterwards, so a scene, camera or interface that has changed needs a new
 * object.
 */
#include "game/board/screen_proof.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"
#include "game/board/vehicle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Paint on the ground (the road, the bays, the lot's plane) hides nothing standing on it.
constexpr float kGroundTop = 0.1f;
constexpr float kOpaque = 0.99f;
// Pixels sampled along a vehicle's longer side on the screen.
constexpr float kSamplesAcross = 24.0f;

// Starts at the object itself and climbs its parents, so a part nested at any depth counts as its
// vehicle. Null means the object belongs to no vehicle.
const Vehicle* OwnerOf(engine::Transform* t) {
    for (; t; t = t->Parent())
        if (const Vehicle* v = t->GameObject()->GetComponent<Vehicle>())
            return v;
    return nullptr;
}

}  // namespace

// Without a main camera both lists stay empty and Look returns a blank Sight.
ScreenProof::ScreenProof(engine::World& world) : camera_(engine::Camera::Main()) {
    screen_ = glm::vec2(world.ScreenWidth(), world.ScreenHeight());
    if (!camera_)
        return;
    // The interface's press targets once (the event system would walk its tree per pixel).
    engine::ui::UiTree::ForEachGraphic(world, [this](const engine::ui::UiVisit& v) {
        if (!v.graphic->RaycastTarget() || !v.group.blocksRaycasts)
            return;
        Target t{*v.toScreen, v.rect, v.clip, glm::vec2(std::numeric_limits<float>::max()),
                 glm::vec2(std::numeric_limits<float>::lowest())};
        // All four corners are projected because the transform may rotate the rectangle. For a
        // square turned by 45 degrees, two opposite corners alone would bound just a line.
        for (glm::vec2 c : {v.rect.min, v.rect.max, glm::vec2(v.rect.min.x, v.rect.max.y),
                            glm::vec2(v.rect.max.x, v.rect.min.y)}) {
            const glm::vec2 at = glm::vec2(t.toScreen * glm::vec4(c, 0.0f, 1.0f));
            t.lo = glm::min(t.lo, at);
            t.hi = glm::max(t.hi, at);
        }
        targets_.push_back(t);
    });
    // A camera that clears depth draws over everything before it (the spotlight camera draws
    // the tutorial's vehicle above the mask): a box belongs to the last such pass that draws it.
    const std::vector<engine::Camera*> cameras = engine::Camera::AllByDepth();
    // Pass number for the camera at the same index. Cameras that clear, do not clear, then clear
    // again get 1, 1, 2: the second shares depth with the first, so their boxes are compared by
    // distance.
    std::vector<int> passOf;
    int pass = 0;
    for (engine::Camera* c : cameras) {
        if (c->ClearFlags() != engine::CameraClear::Nothing)
            ++pass;
        passOf.push_back(pass);
    }
    // The camera's matrices once, not per corner.
    const glm::mat4 viewProjection = camera_->ProjectionMatrix() * camera_->ViewMatrix();
    const engine::ViewportRect px = camera_->PixelRect();
    auto toScreen = [&](glm::vec3 p) {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // A point level with the camera has w of 0; skipping the division keeps infinities out of
        // the box's screen bounds.
        const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
        return glm::vec2(px.x + (ndc.x + 1.0f) * 0.5f * px.width,
                         px.y + (ndc.y + 1.0f) * 0.5f * px.height);
    };
    // The ray through a pixel from three of them, its direction scaled to unit depth.
    const engine::Ray r00 = camera_->ScreenPointToRay({0.0f, 0.0f});
    const engine::Ray r10 = camera_->ScreenPointToRay({1.0f, 0.0f});
    const engine::Ray r01 = camera_->ScreenPointToRay({0.0f, 1.0f});
    const glm::vec3 forward = camera_->Transform().Forward();
    // With depth fixed at 1 along the camera's forward axis, the direction changes linearly from
    // pixel to pixel, so one base ray plus a step in x and a step in y gives the ray of any pixel.
    // Unit-length directions would not add up this way.
    auto unitDepth = [&](glm::vec3 d) { return d / glm::dot(d, forward); };
    const RayMap rays{r00.origin,
                      r10.origin - r00.origin,
                      r01.origin - r00.origin,
                      unitDepth(r00.direction),
                      unitDepth(r10.direction) - unitDepth(r00.direction),
                      unitDepth(r01.direction) - unitDepth(r00.direction)};
    for (engine::MeshRenderer* r : world.FindObjectsOfType<engine::MeshRenderer>()) {
        // A translucent sheet (the tutorial's dimming mask) lets what lies behind it show.
        if (!r->Enabled() || (r->Material() && r->Material()->color.a < kOpaque))
            continue;
        // The last camera that draws the layer decides the pass. A layer that no camera draws
        // leaves -1 and the renderer is skipped.
        const int layer = r->GameObject()->Layer();
        int drawnIn = -1;
        for (size_t i = 0; i < cameras.size(); ++i)
            if (cameras[i]->Draws(layer))
                drawnIn = passOf[i];
        if (drawnIn < 0)
            continue;
        const glm::mat4 toWorld = r->GameObject()->Transform().LocalToWorld();
        // Scaled to nothing: waiting in a tunnel, or not grown in yet.
        if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-9f)
            continue;
        Box box;
        box.local = r->LocalBounds();
        // The inverse exists because near-zero determinants were skipped above. The direction is
        // not normalised again in local space, so a distance along the ray means the same in
        // differently scaled boxes and can be compared between them.
        box.ray = rays.In(glm::inverse(toWorld));
        box.owner = OwnerOf(&r->GameObject()->Transform());
        box.pass = drawnIn;
        glm::vec2 lo(std::numeric_limits<float>::max());
        glm::vec2 hi(std::numeric_limits<float>::lowest());
        float top = std::numeric_limits<float>::lowest();
        // The three low bits of the index choose the signs: corner 5, binary 101, is +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1,
                                 (corner & 4) ? 1 : -1);
            const glm::vec3 p =
                glm::vec3(toWorld * glm::vec4(box.local.center + sign * box.local.extents, 1.0f));
            top = std::max(top, p.y);
            const glm::vec2 at = toScreen(p);
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
        // A vehicle's own parts are kept however low they lie, since they count towards what is
        // drawn of it.
        if (top < kGroundTop && !box.owner)
            continue;
        box.lo = lo;
        box.hi = hi;
        boxes_.push_back(box);
    }
}

// Goes from cheap to exact: the screen bounds with a pixel of slack, then the clip rectangle, then
// the point in the graphic's own plane, which settles rotated graphics.
bool ScreenProof::OverInterface(glm::vec2 p) const {
    for (const Target& t : targets_) {
        if (p.x < t.lo.x - 1 || p.x > t.hi.x + 1 || p.y < t.lo.y - 1 || p.y > t.hi.y + 1)
            continue;
        if (t.clip.enabled && !(p.x >= t.clip.min.x && p.x <= t.clip.max.x && p.y >= t.clip.min.y &&
                                p.y <= t.clip.max.y))
            continue;
        const auto local = engine::ui::RectTransform::ScreenToLocal(t.toScreen, p);
        if (local && t.rect.Contains(*local))
            return true;
    }
    return false;
}

// The origin moves as a point, translation included. The other five are directions or differences
// between points, so translation must not touch them.
ScreenProof::RayMap ScreenProof::RayMap::In(const glm::mat4& m) const {
    auto point = [&](glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };
    auto vector = [&](glm::vec3 v) { return glm::vec3(m * glm::vec4(v, 0.0f)); };
    return {point(o0), vector(ox), vector(oy), vector(d0), vector(dx), vector(dy)};
}

// Narrows the ray's stretch inside the box one axis at a time and returns where it enters, or -1
// for a miss. Spans of 2 to 4 in x and 3 to 5 in y overlap from 3 to 4, giving 3; a y span of 5 to
// 6 leaves nothing. A ray starting inside gives 0, and a box wholly behind the origin misses.
float ScreenProof::Hit(const Box& box, glm::vec2 p) {
    const RayMap& r = box.ray;
    const glm::vec3 o = r.o0 + p.x * r.ox + p.y * r.oy;
    const glm::vec3 d = r.d0 + p.x * r.dx + p.y * r.dy;
    const glm::vec3 lo = box.local.Min();
    const glm::vec3 hi = box.local.Max();
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by nearly zero. It either runs outside
        // them and misses, or this axis sets no limit.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return -1.0f;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return -1.0f;
    }
    return enter;
}

// The counts drawn and seen are grid samples, not pixels, so they are best read as a ratio. A
// vehicle with no boxes gives a blank Sight.
ScreenProof::Sight ScreenProof::Look(const Vehicle* vehicle) const {
    Sight sight;
    if (!camera_ || !vehicle)
        return sight;
    std::vector<const Box*> own;
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const Box& b : boxes_)
        if (b.owner == vehicle) {
            own.push_back(&b);
            lo = glm::min(lo, b.lo);
            hi = glm::max(hi, b.hi);
        }
    if (own.empty())
        return sight;
    std::vector<const Box*> others;
    // Boxes whose screen rectangle does not touch the vehicle's cannot cover it, so they are
    // dropped before the per-sample work.
    for (const Box& b : boxes_)
        if (b.owner != vehicle && b.lo.x <= hi.x && b.hi.x >= lo.x && b.lo.y <= hi.y &&
            b.hi.y >= lo.y)
            others.push_back(&b);

    const glm::vec2 size = hi - lo;
    // A vehicle 240 by 100 pixels gets a step of 10 and a 24 by 10 grid. The step never falls
    // below one pixel, so small vehicles get fewer samples.
    const float step = std::max(1.0f, std::max(size.x, size.y) / kSamplesAcross);
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / step)));
    const int ny = std::max(1, static_cast<int>(std::ceil(size.y / step)));
    // 0 not drawn, 1 drawn but hidden, 2 seen.
    std::vector<uint8_t> grid(static_cast<size_t>(nx) * ny, 0);
    glm::vec2 sum(0.0f);
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            const glm::vec2 p = lo + glm::vec2((ix + 0.5f) * step, (iy + 0.5f) * step);
            float near = -1.0f;
            int nearPass = 0;
            // Finds the part of the vehicle showing at this sample: a later pass wins whatever its
            // distance, and within a pass the nearest wins.
            for (const Box* b : own) {
                const float t = Hit(*b, p);
                if (t >= 0.0f &&
                    (near < 0.0f || b->pass > nearPass || (b->pass == nearPass && t < near))) {
                    near = t;
                    nearPass = b->pass;
                }
            }
            if (near < 0.0f)
                continue;
            ++sight.drawn;
            uint8_t& cell = grid[static_cast<size_t>(iy) * nx + ix];
            cell = 1;
            // Samples off the screen have already been counted as drawn, so a vehicle partly
            // outside the view shows as partly hidden.
            if (p.x < 0 || p.y < 0 || p.x >= screen_.x || p.y >= screen_.y)
                continue;
            const bool covered = std::any_of(others.begin(), others.end(), [&](const Box* b) {
                if (p.x < b->lo.x || p.x > b->hi.x || p.y < b->lo.y || p.y > b->hi.y)
                    return false;
                if (b->pass < nearPass)
                    return false;
                // A later pass covers at any distance. In the same pass the box must be nearer by
                // more than the small margin, so surfaces touching at equal depth do not hide the
                // vehicle through rounding.
                const float t = Hit(*b, p);
                return t >= 0.0f && (b->pass > nearPass || t < near - 1e-4f);
            });
            if (covered || OverInterface(p))
                continue;
            cell = 2;
            ++sight.seen;
            sum += p;
        }
    }
    if (sight.seen == 0)
        return sight;
    // The aim: the seen pixel nearest the middle of what is seen, preferring one whose four
    // neighbours are seen too, so a finger's width off still lands on the vehicle.
    const glm::vec2 middle = sum / static_cast<float>(sight.seen);
    float best = std::numeric_limits<float>::max();
    bool bestInner = false;
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            if (grid[static_cast<size_t>(iy) * nx + ix] != 2)
                continue;
            auto seenAt = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < nx && y < ny &&
                       grid[static_cast<size_t>(y) * nx + x] == 2;
            };
            // Neighbours beyond the grid count as unseen, so a cell on its border is never an
            // inner one.
            const bool inner = seenAt(ix - 1, iy) && seenAt(ix + 1, iy) && seenAt(ix, iy - 1) &&
                               seenAt(ix, iy + 1);
            const glm::vec2 p = lo + glm::vec2((ix + 0.5f) * step, (iy + 0.5f) * step);
            const float d = glm::distance(p, middle);
            // The first inner sample replaces an edge sample even when farther away: an inner one
            // at distance 5 beats an edge one at 2. From then on, only a closer inner sample can
            // win.
            if ((inner && !bestInner) || (inner == bestInner && d < best)) {
                best = d;
                bestInner = inner;
                sight.aim = p;
                sight.hasAim = true;
            }
        }
    }
    return sight;
}
