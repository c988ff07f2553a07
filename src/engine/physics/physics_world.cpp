#include "engine/physics/physics_world.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// A collider whose world half extent along any axis is this small or less has no room inside:
// it is what an object scaled to zero leaves, and no query reports it.
constexpr float kEmptyExtent = 1e-6f;
// Box tests allow this much for rounding: boxes laid flush on a grid, or turned by a quaternion,
// come out a few 1e-7 apart or into each other, and must still read as touching.
constexpr float kSkin = 1e-4f;
// A cast direction whose part along an axis is below this is taken as parallel to it.
constexpr float kParallel = 1e-5f;

// Unit length, or zero when v has no usable direction.
glm::vec3 Direction(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 1e-12f && std::isfinite(len) ? v / len : glm::vec3(0.0f);
}

// One transform of the chain from a collider's object up to its root, as last seen.
struct PlacementLink {
    const Transform* transform;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

btDefaultCollisionConstructionInfo SmallPools() {
    // The collision world wants a dispatcher, but the queries never run Bullet's contact
    // algorithms; the default pools (4096 entries each) would cost megabytes per world.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

// A box in the world: centre, unit axes (the box's own x, y, z) and half size along them.
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.0f};
};

// A collider's entry in the Bullet world. What every query's freshness check reads comes
// first, to share a cache line.
struct PhysicsBody {
    BoxCollider* collider = nullptr;
    const Transform* transform = nullptr;
    const GameObject* owner = nullptr;
    uint32_t shapeVersion = 0;
    int group = 0;
    bool synced = false;
    bool inWorld = false;
    std::vector<PlacementLink> placement;
    size_t index = 0;
    OrientedBox box;
    std::unique_ptr<btBoxShape> shape;
    btCollisionObject object;
};

struct PhysicsWorld::Impl {
    Impl()
        : config(SmallPools()),
          dispatcher(&config),
          broadphase(&pairCache),
          world(&dispatcher, &broadphase, &config) {}

    bool IsCurrent(const PhysicsBody& b) const;
    void Rebuild(PhysicsBody& b);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    // Queries never need the pairs of colliders overlapping each other; keeping none saves
    // the pair bookkeeping on every move.
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase;
    // Declared before the collision world so the world, which unhooks them, goes first.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    btCollisionWorld world;
};

bool PhysicsWorld::Impl::IsCurrent(const PhysicsBody& b) const {
    if (!b.synced || b.shapeVersion != b.collider->shapeVersion_)
        return false;
    if (b.group != static_cast<int>(Layers::Bit(b.owner->Layer())))
        return false;
    // Comparing the local values up the chain is far cheaper than rebuilding world matrices,
    // and catches a moved parent or a change of parent just the same.
    size_t i = 0;
    for (const Transform* t = b.transform; t; t = t->Parent(), ++i) {
        if (i == b.placement.size())
            return false;
        const PlacementLink& link = b.placement[i];
        if (link.transform != t || link.position != t->LocalPosition() ||
            link.rotation != t->LocalRotation() || link.scale != t->LocalScale())
            return false;
    }
    return i == b.placement.size();
}

void PhysicsWorld::Impl::Rebuild(PhysicsBody& b) {
    BoxCollider& c = *b.collider;
    b.placement.clear();
    for (const Transform* t = &c.Transform(); t; t = t->Parent())
        b.placement.push_back({t, t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
    b.shapeVersion = c.shapeVersion_;
    b.group = static_cast<int>(Layers::Bit(c.GameObject()->Layer()));
    b.synced = true;

    glm::vec3 half = c.WorldHalfExtents();
    bool empty = !(half.x > kEmptyExtent && half.y > kEmptyExtent && half.z > kEmptyExtent);
    if (empty || b.group == 0) {
        if (b.inWorld)
            world.removeCollisionObject(&b.object);
        b.inWorld = false;
        return;
    }
    // Bullet keeps the box only for its bounds (the broadphase); the queries test the exact
    // box below against what the broadphase hands them.
    if (!b.shape || half != b.box.half) {
        b.shape = std::make_unique<btBoxShape>(ToBt(half));
        b.object.setCollisionShape(b.shape.get());
    }
    glm::quat rotation = glm::normalize(c.WorldRotation());
    glm::mat3 r = glm::mat3_cast(rotation);
    b.box = OrientedBox{c.WorldCenter(), {r[0], r[1], r[2]}, half};
    b.object.setWorldTransform(btTransform(ToBt(rotation), ToBt(b.box.center)));
    if (!b.inWorld) {
        world.addCollisionObject(&b.object, b.group, -1);
        b.inWorld = true;
    } else {
        b.object.getBroadphaseHandle()->m_collisionFilterGroup = b.group;
        world.updateSingleAabb(&b.object);
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : impl_->bodies) {
        b->collider->world_ = nullptr;
        b->collider->body_ = nullptr;
    }
}

size_t PhysicsWorld::ColliderCount() const { return impl_->bodies.size(); }

void PhysicsWorld::Add(BoxCollider* collider) {
    auto body = std::make_unique<PhysicsBody>();
    body->collider = collider;
    body->transform = &collider->Transform();
    body->owner = collider->GameObject();
    body->index = impl_->bodies.size();
    body->object.setUserPointer(body.get());
    collider->body_ = body.get();
    impl_->bodies.push_back(std::move(body));
}

void PhysicsWorld::Remove(BoxCollider* collider) {
    PhysicsBody* body = collider->body_;
    if (!body)
        return;
    if (body->inWorld)
        impl_->world.removeCollisionObject(&body->object);
    auto& bodies = impl_->bodies;
    size_t at = body->index;
    collider->body_ = nullptr;
    std::swap(bodies[at], bodies.back());
    bodies[at]->index = at;
    bodies.pop_back();
}

void PhysicsWorld::Sync() {
    for (auto& b : impl_->bodies)
        if (!impl_->IsCurrent(*b))
            impl_->Rebuild(*b);
}

namespace {

// Where a ray first enters a box. Bullet's own ray test converges to within about a hundredth
// of a unit; for boxes the exact slab test is as cheap and gives true points and normals.
// A ray starting inside the box (or one the box lies behind) does not hit it.
bool RayEntersBox(const OrientedBox& box, const glm::vec3& from, const glm::vec3& dir,
                  float maxDistance, float& distance, glm::vec3& normal) {
    glm::vec3 rel = from - box.center;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float o = glm::dot(rel, box.axes[i]);
        float d = glm::dot(dir, box.axes[i]);
        float h = box.half[i];
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h)
                return false;
            continue;
        }
        float t1 = (-h - o) / d;
        float t2 = (h - o) / d;
        float s = -1.0f;  // moving up the axis, the ray comes in through the lower face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t2);
    }
    if (axis < 0 || enter > exit || enter < 0.0f || enter > maxDistance)
        return false;
    normal = box.axes[axis] * side;
    distance = enter;
    return true;
}

// The axes that can separate two boxes: each one's three face normals and the nine cross
// products of their edges. Parallel edges give no cross axis; the face axes cover that case.
int SeparatingAxes(const OrientedBox& a, const OrientedBox& b, glm::vec3 (&axes)[15]) {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        axes[n++] = a.axes[i];
        axes[n++] = b.axes[i];
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            glm::vec3 c = glm::cross(a.axes[i], b.axes[j]);
            float len2 = glm::dot(c, c);
            if (len2 > 1e-10f)
                axes[n++] = c / std::sqrt(len2);
        }
    return n;
}

float ProjectedRadius(const OrientedBox& box, const glm::vec3& axis) {
    return box.half.x * std::fabs(glm::dot(box.axes[0], axis)) +
           box.half.y * std::fabs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::fabs(glm::dot(box.axes[2], axis));
}

// Touching counts: boxes whose surfaces meet (to within the skin) overlap.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    glm::vec3 axes[15];
    int n = SeparatingAxes(a, b, axes);
    glm::vec3 d = b.center - a.center;
    for (int k = 0; k < n; ++k) {
        float r = ProjectedRadius(a, axes[k]) + ProjectedRadius(b, axes[k]);
        if (std::fabs(glm::dot(d, axes[k])) > r + kSkin)
            return false;
    }
    return true;
}

glm::vec3 ClosestOnBox(const OrientedBox& box, const glm::vec3& p) {
    glm::vec3 rel = p - box.center;
    glm::vec3 out = box.center;
    for (int i = 0; i < 3; ++i)
        out += box.axes[i] * std::clamp(glm::dot(rel, box.axes[i]), -box.half[i], box.half[i]);
    return out;
}

// Centre of the corner, edge or face of a box that reaches furthest along dir.
glm::vec3 SupportCentre(const OrientedBox& box, const glm::vec3& dir) {
    glm::vec3 out = box.center;
    for (int i = 0; i < 3; ++i) {
        float s = glm::dot(box.axes[i], dir);
        if (std::fabs(s) > 1e-4f)
            out += box.axes[i] * (s > 0 ? box.half[i] : -box.half[i]);
    }
    return out;
}

// Box a sliding along unit dir runs into box b after travelling `travel` (up to maxTravel).
// A box that does not turn while it slides keeps the same candidate separating axes, and on
// each one the two shadows overlap during one interval of travel; the boxes meet where all
// the intervals meet, so the first contact is exact.
// Boxes already interpenetrating at the start (by more than the skin) give no hit: they are
// where the cast stands, not in its way. Touching is not interpenetrating: a box flush against
// the front is hit at travel 0, one flush beside is slid past.
bool SweepHitsBox(const OrientedBox& a, const glm::vec3& dir, float maxTravel, const OrientedBox& b,
                  float& travel, glm::vec3& normal, glm::vec3& point) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    glm::vec3 axes[15];
    int n = SeparatingAxes(a, b, axes);
    glm::vec3 d = b.center - a.center;
    // Two sets of intervals: when the shadows touch (for the distance and normal reported) and
    // when they overlap by more than the skin (for whether the cast is blocked at all).
    float touch = -inf;
    float deep = -inf, deepEnd = inf;
    int entering = -1;
    for (int k = 0; k < n; ++k) {
        float gap = glm::dot(d, axes[k]);
        float r = ProjectedRadius(a, axes[k]) + ProjectedRadius(b, axes[k]);
        float rDeep = r - std::min(kSkin, 0.5f * r);
        float v = glm::dot(dir, axes[k]);
        // A direction a hair off a face still counts as parallel to it: otherwise its drift
        // would run a box into a neighbour it merely sits flush beside.
        if (std::fabs(v) < kParallel) {
            if (std::fabs(gap) >= rDeep)
                return false;  // side by side for the whole sweep
            continue;
        }
        float t0 = (gap - r) / v, d0 = (gap - rDeep) / v, d1 = (gap + rDeep) / v;
        if (v < 0.0f) {
            t0 = (gap + r) / v;
            std::swap(d0, d1);
        }
        if (t0 > touch) {
            touch = t0;
            entering = k;
        }
        deep = std::max(deep, d0);
        deepEnd = std::min(deepEnd, d1);
        if (deep >= deepEnd || deep > maxTravel || deepEnd <= 0.0f)
            return false;
    }
    if (entering < 0 || deep < 0.0f)
        return false;
    travel = std::max(touch, 0.0f);
    float v = glm::dot(dir, axes[entering]);
    normal = v > 0.0f ? -axes[entering] : axes[entering];
    // The touching point: the leading feature of one box put onto the face of the other.
    // Axes 0..5 alternate a's and b's face normals; the rest are edge-on-edge.
    OrientedBox moved = a;
    moved.center += dir * travel;
    glm::vec3 onB = ClosestOnBox(b, SupportCentre(moved, -normal));
    glm::vec3 onA = ClosestOnBox(moved, SupportCentre(b, normal));
    if (entering < 6)
        point = entering % 2 ? onB : onA;
    else
        point = (onA + onB) * 0.5f;
    return true;
}

// The world-aligned half size of a box, for broadphase queries.
glm::vec3 AabbHalf(const OrientedBox& box) {
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        e += glm::abs(box.axes[i]) * box.half[i];
    return e;
}

const PhysicsBody& BodyOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return *static_cast<const PhysicsBody*>(object->getUserPointer());
}

// Walks the colliders whose (widened) bounds the ray or the swept box passes.
struct Along : btBroadphaseRayCallback {
    Along(const glm::vec3& unit, float length) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = std::min(length, static_cast<float>(BT_LARGE_FLOAT));
    }
};

struct RayCandidates : Along {
    RayCandidates(const glm::vec3& origin, const glm::vec3& unit, float maxDistance,
                  uint32_t layerMask)
        : Along(unit, maxDistance),
          from(origin),
          dir(unit),
          maxDistance(maxDistance),
          mask(layerMask) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask))
            return true;
        const PhysicsBody& body = BodyOf(proxy);
        float distance;
        glm::vec3 normal;
        if (!RayEntersBox(body.box, from, dir, maxDistance, distance, normal))
            return true;
        RaycastHit hit{body.collider, from + dir * distance, normal, distance};
        if (all) {
            all->push_back(hit);
        } else if (!found || distance < best.distance) {
            best = hit;
            found = true;
        }
        return true;
    }

    glm::vec3 from, dir;
    float maxDistance;
    uint32_t mask;
    std::vector<RaycastHit>* all = nullptr;
    RaycastHit best;
    bool found = false;
};

struct SweepCandidates : Along {
    SweepCandidates(const OrientedBox& caster, const glm::vec3& unit, float length,
                    uint32_t layerMask, const BoxCollider* ignore)
        : Along(unit, length), caster(caster), dir(unit), mask(layerMask), ignore(ignore) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask))
            return true;
        const PhysicsBody& body = BodyOf(proxy);
        if (body.collider == ignore)
            return true;
        float travel;
        glm::vec3 normal, point;
        float reach = found ? best.distance : m_lambda_max;
        if (!SweepHitsBox(caster, dir, reach, body.box, travel, normal, point))
            return true;
        if (found && travel >= best.distance)
            return true;
        best = RaycastHit{body.collider, point, normal, travel};
        found = true;
        return true;
    }

    OrientedBox caster;
    glm::vec3 dir;
    uint32_t mask;
    const BoxCollider* ignore;
    RaycastHit best;
    bool found = false;
};

struct OverlapCandidates : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask))
            return true;
        const PhysicsBody& body = BodyOf(proxy);
        if (body.collider != ignore && BoxesOverlap(query, body.box))
            out->push_back(body.collider);
        return true;
    }

    OrientedBox query;
    uint32_t mask = 0;
    const BoxCollider* ignore = nullptr;
    std::vector<BoxCollider*>* out = nullptr;
};

OrientedBox QueryBox(const glm::vec3& center, const glm::vec3& halfExtents,
                     const glm::quat& orientation) {
    glm::mat3 r = glm::mat3_cast(glm::normalize(orientation));
    return OrientedBox{center, {r[0], r[1], r[2]}, glm::abs(halfExtents)};
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask) {
    glm::vec3 unit = Direction(direction);
    if (unit == glm::vec3(0.0f) || !(maxDistance >= 0.0f))
        return false;
    Sync();
    RayCandidates candidates(origin, unit, maxDistance, layerMask);
    WalkAlong(origin, unit, candidates, glm::vec3(0.0f));
    if (!candidates.found)
        return false;
    hit = candidates.best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    glm::vec3 unit = Direction(direction);
    if (unit == glm::vec3(0.0f) || !(maxDistance >= 0.0f))
        return hits;
    Sync();
    RayCandidates candidates(origin, unit, maxDistance, layerMask);
    candidates.all = &hits;
    WalkAlong(origin, unit, candidates, glm::vec3(0.0f));
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

bool PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::vec3& direction, RaycastHit& hit,
                           const glm::quat& orientation, float maxDistance, uint32_t layerMask,
                           const BoxCollider* ignore) {
    glm::vec3 unit = Direction(direction);
    if (unit == glm::vec3(0.0f) || !(maxDistance > 0.0f))
        return false;
    Sync();
    OrientedBox caster = QueryBox(center, halfExtents, orientation);
    SweepCandidates candidates(caster, unit, maxDistance, layerMask, ignore);
    WalkAlong(center, unit, candidates, AabbHalf(caster));
    if (!candidates.found)
        return false;
    hit = candidates.best;
    return true;
}

std::vector<BoxCollider*> PhysicsWorld::OverlapBox(const glm::vec3& center,
                                                   const glm::vec3& halfExtents,
                                                   const glm::quat& orientation, uint32_t layerMask,
                                                   const BoxCollider* ignore) {
    std::vector<BoxCollider*> found;
    Sync();
    OverlapCandidates candidates;
    candidates.query = QueryBox(center, halfExtents, orientation);
    candidates.mask = layerMask;
    candidates.ignore = ignore;
    candidates.out = &found;
    glm::vec3 e = AabbHalf(candidates.query);
    impl_->broadphase.aabbTest(ToBt(center - e), ToBt(center + e), candidates);
    return found;
}

void PhysicsWorld::WalkAlong(const glm::vec3& origin, const glm::vec3& unit,
                             btBroadphaseRayCallback& callback, const glm::vec3& widen) {
    btVector3 from = ToBt(origin);
    btVector3 to = from + ToBt(unit) * callback.m_lambda_max;
    impl_->broadphase.rayTest(from, to, callback, ToBt(-widen), ToBt(widen));
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask) {
    return World::Current().Get<PhysicsWorld>().Raycast(origin, direction, hit, maxDistance,
                                                        layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask) {
    return World::Current().Get<PhysicsWorld>().RaycastAll(origin, direction, maxDistance,
                                                           layerMask);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                      const glm::vec3& direction, RaycastHit& hit, const glm::quat& orientation,
                      float maxDistance, uint32_t layerMask, const BoxCollider* ignore) {
    return World::Current().Get<PhysicsWorld>().BoxCast(
        center, halfExtents, direction, hit, orientation, maxDistance, layerMask, ignore);
}

std::vector<BoxCollider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                              const glm::quat& orientation, uint32_t layerMask,
                                              const BoxCollider* ignore) {
    return World::Current().Get<PhysicsWorld>().OverlapBox(center, halfExtents, orientation,
                                                           layerMask, ignore);
}

glm::vec3 Physics::ClosestPoint(const BoxCollider& collider, const glm::vec3& point) {
    return collider.ClosestPoint(point);
}

}  // namespace engine
