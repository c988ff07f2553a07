/*
 * Builds triangle meshes out of boxes, cylinders, spheres, arcs, outlines and other meshes, all
 * gathered in one growing MeshData. The Add methods work out points and normals in their own space
 * and pass them to Vertex, which applies the transform and paint in force at that moment, so both
 * must be set before a shape is added. Triangle takes its winding from the vertex normals, which
 * makes correct normals matter for more than lighting. Finish hands the mesh over with its bounds
 * and empties the builder; SplitIntoParts then works on a finished mesh, regrouping its triangles
 * by ground cell.
 */
#include "engine/render/mesh_builder.h"

#include "engine/render/material.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {
glm::vec3 Axis(int axis) {
    glm::vec3 a(0.0f);
    a[axis] = 1.0f;
    return a;
}
}  // namespace

// The hex color is converted to linear first and its alpha dropped.
Paint Paint::Fixed(unsigned hex, float glow) {
    return FixedLinear(glm::vec3(ColorFromHex(hex)), glow);
}

Paint Paint::FixedLinear(glm::vec3 linear, float glow) {
    Paint p;
    p.color = linear;
    p.glow = glow;
    return p;
}

// Leaves the color at Paint's default; the slot and its three modifiers carry the look.
Paint Paint::Slot(int slot, float multiply, float lighten, float glow) {
    Paint p;
    p.slot = slot;
    p.multiply = multiply;
    p.lighten = lighten;
    p.glow = glow;
    return p;
}

// Affects only vertices added afterwards. Normals need the inverse transpose to stay perpendicular
// under uneven scale: with a scale of (2, 1, 1) the normal (1, 1, 0) turns into (0.5, 1, 0) before
// it is normalized. The matrix must be invertible, so no axis may be scaled to zero.
void MeshBuilder::SetTransform(const glm::mat4& m) {
    transform_ = m;
    normalTransform_ = glm::inverseTranspose(glm::mat3(m));
}

// Appends one vertex and returns its index, which stays valid until Finish because vertices are
// only ever added at the end.
uint32_t MeshBuilder::Vertex(glm::vec3 p, glm::vec3 n) {
    MeshVertex v;
    v.position = glm::vec3(transform_ * glm::vec4(p, 1.0f));
    glm::vec3 tn = normalTransform_ * n;
    float len = glm::length(tn);
    // A normal too short to normalize becomes straight up, which avoids a division by zero.
    v.normal = len > 1e-8f ? tn / len : glm::vec3(0, 1, 0);
    v.color = paint_.color;
    // The slot is stored one higher, so slot 0 becomes 1 and a slot of -1 becomes 0.
    v.paint = glm::vec4(static_cast<float>(paint_.slot + 1), paint_.multiply, paint_.lighten,
                        paint_.glow);
    data_.vertices.push_back(v);
    return static_cast<uint32_t>(data_.vertices.size() - 1);
}

// Takes indices returned by Vertex, in either winding. Positions and normals are both already
// transformed here, so the choice of winding also holds under a mirroring transform.
void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = data_.vertices[a];
    const auto& vb = data_.vertices[b];
    const auto& vc = data_.vertices[c];
    // The length of the cross product is twice the triangle's area, so the test below drops areas
    // under about 5e-8, measured after the transform.
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f)
        return;  // degenerate (a pole of a sphere): nothing to draw
    // The summed normals stand for the outside. When the face points against them, b and c trade
    // places, which reverses the winding.
    glm::vec3 want = va.normal + vb.normal + vc.normal;
    if (glm::dot(face, want) < 0.0f)
        std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

// Corners must go round the edge in order. The quad gets four vertices of its own, so its normal
// is not shared with neighbours and its edges stay hard.
void MeshBuilder::FlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
}

void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size) {
    glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 n = Axis(axis);
        // The other two axes are taken in cyclic order: for axis 1 (y), u runs along z and v along
        // x. Both are scaled to half the box, so adding and subtracting them reaches the corners.
        glm::vec3 u = Axis((axis + 1) % 3) * h[(axis + 1) % 3];
        glm::vec3 v = Axis((axis + 2) % 3) * h[(axis + 2) % 3];
        for (float s : {-1.0f, 1.0f}) {
            glm::vec3 c = center + n * (s * h[axis]);
            FlatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n * s);
        }
    }
}

void MeshBuilder::AddRoundedBox(glm::vec3 center, glm::vec3 size, float radius, int steps,
                                unsigned faces) {
    glm::vec3 h = size * 0.5f;
    // The radius can't pass the smallest half size: a box of (2, 1, 4) with radius 0.8 is rounded
    // by 0.5.
    radius = std::max(0.0f, std::min({radius, h.x, h.y, h.z}));
    // AddBox knows no face mask, so a sharp box with faces left out still goes through the grid
    // below.
    if (radius <= 1e-5f && faces == kAllFaces) {
        AddBox(center, size);
        return;
    }
    steps = std::max(1, steps);
    // The box shrunk by the radius. The rounded surface is every point at distance radius from it.
    glm::vec3 inner = h - glm::vec3(radius);
    // Grid lines along one axis: the round part at each end gets `steps` cells, the flat
    // middle one. Points on the grid are pushed out onto the rounded surface.
    auto lines = [&](int axis) {
        std::vector<float> out;
        // With half size 1, radius 0.25 and two steps the lines are -1, -0.875, -0.75, 0.75, 0.875
        // and 1.
        for (int i = 0; i <= steps; ++i)
            out.push_back(-h[axis] + radius * static_cast<float>(i) / steps);
        for (int i = steps; i >= 0; --i)
            out.push_back(h[axis] - radius * static_cast<float>(i) / steps);
        return out;
    };
    for (int axis = 0; axis < 3; ++axis) {
        int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        std::vector<float> us = lines(ua), vs = lines(va);
        for (float s : {-1.0f, 1.0f}) {
            // Two bits per axis, the low side first: +y is bit 1 * 2 + 1 = 3.
            if (!(faces & (1u << (axis * 2 + (s > 0.0f ? 1 : 0)))))
                continue;
            std::vector<uint32_t> grid;
            for (float vv : vs)
                for (float uu : us) {
                    glm::vec3 p(0.0f);
                    p[axis] = s * h[axis];
                    p[ua] = uu;
                    p[va] = vv;
                    // q is the nearest point of the inner box and p - q the way out. With half
                    // sizes 1 and radius 0.25, p = (1, 1, 0) gives q = (0.75, 0.75, 0), a normal
                    // of (0.707, 0.707, 0) and a final point near (0.927, 0.927, 0). Adjoining
                    // faces work out the same point and normal along their shared edge, so the
                    // shading runs on smoothly though the vertices are separate.
                    glm::vec3 q = glm::clamp(p, -inner, inner);
                    glm::vec3 d = p - q;
                    float len = glm::length(d);
                    // With no radius p and q coincide, and the face's own direction serves as
                    // normal.
                    glm::vec3 n = len > 1e-6f ? d / len : Axis(axis) * s;
                    grid.push_back(Vertex(center + q + n * radius, n));
                }
            // The grid is stored row by row, one row per entry of vs, so point (i, j) is at j *
            // cols + i.
            size_t cols = us.size();
            for (size_t j = 0; j + 1 < vs.size(); ++j)
                for (size_t i = 0; i + 1 < cols; ++i)
                    Quad(grid[j * cols + i], grid[j * cols + i + 1], grid[(j + 1) * cols + i + 1],
                         grid[(j + 1) * cols + i]);
        }
    }
}

// Centred on `center` and reaching half the length each way along the axis. The wall's vertices
// are shared between neighbouring segments and have radial normals, so it shades as round.
void MeshBuilder::AddCylinder(glm::vec3 center, int axis, float radius, float length, int segments,
                              unsigned caps) {
    glm::vec3 a = Axis(axis), u = Axis((axis + 1) % 3), v = Axis((axis + 2) % 3);
    glm::vec3 half = a * (length * 0.5f);
    std::vector<uint32_t> lo, hi;
    for (int i = 0; i < segments; ++i) {
        float t = glm::two_pi<float>() * i / segments;
        glm::vec3 r = u * std::cos(t) + v * std::sin(t);
        lo.push_back(Vertex(center - half + r * radius, r));
        hi.push_back(Vertex(center + half + r * radius, r));
    }
    for (int i = 0; i < segments; ++i) {
        // The last segment joins back to the first vertex, which closes the wall without a doubled
        // seam.
        int j = (i + 1) % segments;
        Quad(lo[i], lo[j], hi[j], hi[i]);
    }
    // Caps have vertices of their own: a hard edge round the rim.
    for (float side : {-1.0f, 1.0f}) {
        if (!(caps & (side < 0.0f ? kLowCap : kHighCap)))
            continue;
        const glm::vec3 end = center + half * side, n = a * side;
        std::vector<uint32_t> rim;
        for (int i = 0; i < segments; ++i) {
            float t = glm::two_pi<float>() * i / segments;
            rim.push_back(Vertex(end + (u * std::cos(t) + v * std::sin(t)) * radius, n));
        }
        uint32_t hub = Vertex(end, n);
        for (int i = 0; i < segments; ++i)
            Triangle(hub, rim[i], rim[(i + 1) % segments]);
    }
}

// `base` is the middle of the bottom disc and the tip lies `height` above it along +Y. The height
// must not be zero, as the slope divides by it.
void MeshBuilder::AddCone(glm::vec3 base, float radius, float height, int segments) {
    uint32_t bottom = Vertex(base, {0, -1, 0});
    // The upward part of the side normal. For radius 1 and height 2 the side runs along (-1, 2)
    // outward and up, and the normal (1, 0.5) is perpendicular to it: -1 + 1 = 0.
    float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        float t0 = glm::two_pi<float>() * i / segments;
        float t1 = glm::two_pi<float>() * (i + 1) / segments;
        float tm = (t0 + t1) * 0.5f;
        glm::vec3 r0(std::cos(t0), 0, std::sin(t0)), r1(std::cos(t1), 0, std::sin(t1));
        // One flat facet per segment: the low-poly look.
        glm::vec3 n = glm::normalize(glm::vec3(std::cos(tm), slope, std::sin(tm)));
        // The tip is a new vertex for each facet, because each needs its own normal there.
        Triangle(Vertex(base + r0 * radius, n), Vertex(base + r1 * radius, n),
                 Vertex(base + glm::vec3(0, height, 0), n));
        Triangle(bottom, Vertex(base + r0 * radius, {0, -1, 0}),
                 Vertex(base + r1 * radius, {0, -1, 0}));
    }
}

// Makes an ellipsoid from rings running from the bottom pole (latitude -90 degrees) to the top.
// Each ring has segments + 1 vertices, the last lying on the first, so the quads need no
// wrap-around.
void MeshBuilder::AddSphere(glm::vec3 center, glm::vec3 radii, int segments, int rings) {
    std::vector<uint32_t> grid;
    for (int j = 0; j <= rings; ++j) {
        float phi = glm::pi<float>() * (static_cast<float>(j) / rings - 0.5f);
        for (int i = 0; i <= segments; ++i) {
            float t = glm::two_pi<float>() * i / segments;
            glm::vec3 d(std::cos(phi) * std::cos(t), std::sin(phi), std::cos(phi) * std::sin(t));
            glm::vec3 p = d * radii;
            // Dividing by the squared radii gives the ellipsoid's true normal; the direction d
            // would be right only for equal radii. With radii (2, 1, 1) and d = (0.707, 0.707, 0)
            // the normal leans to (0.354, 0.707, 0) before normalizing. No radius may be zero.
            grid.push_back(Vertex(center + p, glm::normalize(p / (radii * radii))));
        }
    }
    int cols = segments + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i)
            Quad(grid[j * cols + i], grid[j * cols + i + 1], grid[(j + 1) * cols + i + 1],
                 grid[(j + 1) * cols + i]);
}

// `base` is the lowest point and `height` includes both round ends. A height under twice the
// radius still gives a full sphere, since the straight part stops at zero.
void MeshBuilder::AddCapsule(glm::vec3 base, float radius, float height, int segments, int rings) {
    // Rounded down to an even number of at least 2 (7 becomes 6), so that a ring falls exactly on
    // the equator, where the two halves are parted.
    rings = std::max(2, rings / 2 * 2);
    float straight = std::max(0.0f, height - 2.0f * radius);
    // Rings from the bottom pole to the top one; the equator appears twice, once at each end
    // of the straight part, which makes the cylinder between them.
    std::vector<std::pair<float, float>> rows;  // latitude, lift
    // Four rings give three rows for the lower half and three for the upper, the upper ones lifted
    // by the straight length.
    for (int j = 0; j <= rings / 2; ++j)
        rows.push_back({glm::pi<float>() * (static_cast<float>(j) / rings - 0.5f), 0.0f});
    for (int j = rings / 2; j <= rings; ++j)
        rows.push_back({glm::pi<float>() * (static_cast<float>(j) / rings - 0.5f), straight});
    std::vector<uint32_t> grid;
    glm::vec3 c = base + glm::vec3(0, radius, 0);
    for (auto [phi, lift] : rows)
        for (int i = 0; i <= segments; ++i) {
            float t = glm::two_pi<float>() * i / segments;
            glm::vec3 d(std::cos(phi) * std::cos(t), std::sin(phi), std::cos(phi) * std::sin(t));
            grid.push_back(Vertex(c + d * radius + glm::vec3(0, lift, 0), d));
        }
    int cols = segments + 1;
    for (size_t j = 0; j + 1 < rows.size(); ++j)
        for (int i = 0; i < segments; ++i)
            Quad(grid[j * cols + i], grid[j * cols + i + 1], grid[(j + 1) * cols + i + 1],
                 grid[(j + 1) * cols + i]);
}

// The ring lies in the plane of u and v, with n as its axis; the three must be perpendicular unit
// vectors for an even tube. Both loops repeat their first vertex at the end, so the grid needs no
// wrap-around.
void MeshBuilder::AddTorus(glm::vec3 center, const PlaneBasis& plane, float major, float minor,
                           int segments, int sides) {
    std::vector<uint32_t> grid;
    for (int i = 0; i <= segments; ++i) {
        float t = glm::two_pi<float>() * i / segments;
        glm::vec3 out = plane.u * std::cos(t) + plane.v * std::sin(t);
        for (int k = 0; k <= sides; ++k) {
            float s = glm::two_pi<float>() * k / sides;
            glm::vec3 n = out * std::cos(s) + plane.n * std::sin(s);
            grid.push_back(Vertex(center + out * major + n * minor, n));
        }
    }
    int cols = sides + 1;
    for (int i = 0; i < segments; ++i)
        for (int k = 0; k < sides; ++k)
            Quad(grid[i * cols + k], grid[i * cols + k + 1], grid[(i + 1) * cols + k + 1],
                 grid[(i + 1) * cols + k]);
}

// A flat band with thickness, half on each side of the plane, swept from one angle to the other;
// angles start at plane.u and grow towards plane.v. Every segment gets top, bottom, outer and
// inner quads of its own.
void MeshBuilder::AddArc(glm::vec3 center, const PlaneBasis& plane, float innerRadius,
                         float outerRadius, float fromDegrees, float toDegrees, float thickness,
                         int segments) {
    float a0 = glm::radians(fromDegrees), a1 = glm::radians(toDegrees);
    // A closed ring has no ends, so it gets no end caps.
    bool full = std::abs(toDegrees - fromDegrees) >= 359.99f;
    glm::vec3 up = plane.n * (thickness * 0.5f);
    auto dir = [&](int i) {
        float t = a0 + (a1 - a0) * static_cast<float>(i) / segments;
        return plane.u * std::cos(t) + plane.v * std::sin(t);
    };
    for (int i = 0; i < segments; ++i) {
        glm::vec3 d0 = dir(i), d1 = dir(i + 1);
        glm::vec3 i0 = center + d0 * innerRadius, i1 = center + d1 * innerRadius;
        glm::vec3 o0 = center + d0 * outerRadius, o1 = center + d1 * outerRadius;
        FlatQuad(i0 + up, o0 + up, o1 + up, i1 + up, plane.n);
        FlatQuad(i0 - up, o0 - up, o1 - up, i1 - up, -plane.n);
        // One normal for the whole segment, halfway between its two edges. A segment must span
        // less than half a turn, or the directions cancel and leave nothing to normalize.
        glm::vec3 mid = glm::normalize(d0 + d1);
        FlatQuad(o0 - up, o1 - up, o1 + up, o0 + up, mid);
        FlatQuad(i0 - up, i1 - up, i1 + up, i0 + up, -mid);
    }
    if (!full) {
        glm::vec3 d0 = dir(0), d1 = dir(segments);
        // The cross products run along the sweep, but their sign depends on the sweep's direction.
        // Each is therefore compared with the step towards the neighbouring direction inside the
        // arc, and flipped when it points that way.
        glm::vec3 n0 = glm::cross(plane.n, d0), n1 = glm::cross(plane.n, d1);
        // End caps face away from the arc.
        if (glm::dot(n0, dir(1) - d0) > 0)
            n0 = -n0;
        if (glm::dot(n1, dir(segments - 1) - d1) > 0)
            n1 = -n1;
        FlatQuad(center + d0 * innerRadius - up, center + d0 * outerRadius - up,
                 center + d0 * outerRadius + up, center + d0 * innerRadius + up, n0);
        FlatQuad(center + d1 * innerRadius - up, center + d1 * outerRadius - up,
                 center + d1 * outerRadius + up, center + d1 * innerRadius + up, n1);
    }
}

// Extrudes an outline given in the plane's u and v, with half the thickness on each side of the
// origin. Fewer than three points add nothing. The end faces and side normals are worked out from
// the mean of the corners, so the outline should be convex.
void MeshBuilder::AddPrism(glm::vec3 origin, const PlaneBasis& plane,
                           const std::vector<glm::vec2>& points, float thickness, unsigned faces) {
    if (points.size() < 3)
        return;
    glm::vec3 up = plane.n * (thickness * 0.5f);
    std::vector<glm::vec3> ring;
    glm::vec3 centroid(0.0f);
    for (glm::vec2 p : points) {
        ring.push_back(origin + plane.u * p.x + plane.v * p.y);
        centroid += ring.back();
    }
    centroid /= static_cast<float>(ring.size());
    for (float side : {1.0f, -1.0f}) {
        if (!(faces & (side > 0.0f ? kPrismTop : kPrismBottom)))
            continue;
        const glm::vec3 lift = up * side, n = plane.n * side;
        // Each end has its own vertices with the plane's normal, apart from those of the sides,
        // which keeps the rim hard.
        std::vector<uint32_t> end;
        for (const glm::vec3& p : ring)
            end.push_back(Vertex(p + lift, n));
        if (ring.size() == 3) {
            Triangle(end[0], end[1], end[2]);
            continue;
        }
        // Fanned from the centre: a fan from a corner makes needle-thin triangles across a
        // big rounded rectangle, whose depth comes out too rough and lets what is under show.
        uint32_t centre = Vertex(centroid + lift, n);
        for (size_t i = 0; i < ring.size(); ++i)
            Triangle(centre, end[i], end[(i + 1) % ring.size()]);
    }
    if (!(faces & kPrismSides))
        return;
    for (size_t i = 0; i < ring.size(); ++i) {
        glm::vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
        // Perpendicular to the edge within the plane; its sign depends on the outline's direction,
        // so it is turned away from the centroid and points may run either way round.
        glm::vec3 side = glm::cross(b - a, plane.n);
        if (glm::dot(side, (a + b) * 0.5f - centroid) < 0)
            side = -side;
        float len = glm::length(side);
        // Two equal points in a row make an edge with no direction, which is skipped.
        if (len < 1e-8f)
            continue;
        FlatQuad(a - up, b - up, b + up, a + up, side / len);
    }
}

// Joins point i of the outer outline to point i of the inner one, so both must have equal counts
// and run the same way; unequal counts add nothing. Two RoundedRect outlines can differ in count
// when one has a zero radius, as repeated points are dropped there.
void MeshBuilder::AddFlatRing(glm::vec3 origin, const PlaneBasis& plane,
                              const std::vector<glm::vec2>& outer,
                              const std::vector<glm::vec2>& inner) {
    if (outer.size() != inner.size() || outer.size() < 3)
        return;
    std::vector<uint32_t> out, in;
    for (size_t i = 0; i < outer.size(); ++i) {
        out.push_back(Vertex(origin + plane.u * outer[i].x + plane.v * outer[i].y, plane.n));
        in.push_back(Vertex(origin + plane.u * inner[i].x + plane.v * inner[i].y, plane.n));
    }
    for (size_t i = 0; i < outer.size(); ++i) {
        size_t j = (i + 1) % outer.size();
        Quad(out[i], out[j], in[j], in[i]);
    }
}

// Goes round from the +x side towards +y, one quarter turn per corner, with steps + 1 points on
// each. `steps` must be at least 1 because the angle divides by it.
std::vector<glm::vec2> MeshBuilder::RoundedRect(glm::vec2 size, float radius, int steps) {
    glm::vec2 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(h.x, h.y));
    glm::vec2 inner = h - glm::vec2(radius);
    const glm::vec2 corners[4] = {
        {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    std::vector<glm::vec2> out;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= steps; ++i) {
            float t = glm::half_pi<float>() * (c + static_cast<float>(i) / steps);
            glm::vec2 p = corners[c] + glm::vec2(std::cos(t), std::sin(t)) * radius;
            // With radius 0 all points of a corner coincide and one is kept, so the outline comes
            // out as four points.
            if (out.empty() || glm::distance(out.back(), p) > 1e-6f)
                out.push_back(p);
        }
    return out;
}

// Copies a mesh in under the current transform. Its vertices keep their own color and paint, and
// the builder's current paint is not applied. Triangles are copied as they are, without Triangle's
// size and winding checks.
void MeshBuilder::Append(const MeshData& mesh) {
    const uint32_t base = static_cast<uint32_t>(data_.vertices.size());
    for (const MeshVertex& source : mesh.vertices) {
        MeshVertex v = source;
        v.position = glm::vec3(transform_ * glm::vec4(source.position, 1.0f));
        const glm::vec3 n = normalTransform_ * source.normal;
        const float len = glm::length(n);
        v.normal = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
        data_.vertices.push_back(v);
    }
    // A mirroring transform turns the triangles inside out: wound back the other way.
    const bool mirrored = glm::determinant(glm::mat3(transform_)) < 0.0f;
    // Indices are moved past the vertices already present: with 10 of them, index 3 becomes 13.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        data_.indices.push_back(base + mesh.indices[i]);
        data_.indices.push_back(base + mesh.indices[mirrored ? i + 2 : i + 1]);
        data_.indices.push_back(base + mesh.indices[mirrored ? i + 1 : i + 2]);
    }
}

// An empty mesh keeps the default bounds. The builder can be used again afterwards, but its
// transform and paint stay as last set.
MeshData MeshBuilder::Finish() {
    if (!data_.vertices.empty()) {
        glm::vec3 lo = data_.vertices[0].position, hi = lo;
        for (const MeshVertex& v : data_.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        data_.bounds = Bounds::FromMinMax(lo, hi);
    }
    MeshData out = std::move(data_);
    data_ = MeshData{};
    return out;
}

// Reorders the indices so that each part is one unbroken range, and leaves the vertices alone.
// With no indices or a cell size of zero or less, the mesh is left without parts.
void MeshBuilder::SplitIntoParts(MeshData& mesh, float cellSize) {
    mesh.parts.clear();
    if (mesh.indices.empty() || cellSize <= 0.0f)
        return;
    // Cell of each triangle; the wide ones sort first, under a key below every cell.
    constexpr long kWide = -1;
    // The map's ordering fixes the order of the parts: the wide triangles, then cells by x and
    // then z.
    std::map<std::pair<long, long>, std::vector<uint32_t>> cells;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (size_t k = 0; k < 3; ++k) {
            const glm::vec3& p = mesh.vertices[mesh.indices[t + k]].position;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        std::pair<long, long> key{kWide, kWide};
        // Only the ground extent counts, so a tall, narrow triangle still goes into a cell.
        if (hi.x - lo.x <= cellSize && hi.z - lo.z <= cellSize) {
            // The centre alone picks the cell: with a cell size of 10, x = -3 falls in cell -1,
            // stored as 1048575. A triangle may stick out of its cell by up to half a cell.
            const glm::vec3 c = (lo + hi) * 0.5f;
            // Cell numbers are made non-negative so no cell shares the wide key.
            key = {static_cast<long>(std::floor(c.x / cellSize)) + (1L << 20),
                   static_cast<long>(std::floor(c.z / cellSize)) + (1L << 20)};
        }
        auto& tris = cells[key];
        tris.insert(tris.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t),
                    mesh.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    }
    std::vector<uint32_t> sorted;
    sorted.reserve(mesh.indices.size());
    for (const auto& [key, tris] : cells) {
        MeshPart part;
        part.firstIndex = static_cast<uint32_t>(sorted.size());
        part.indexCount = static_cast<uint32_t>(tris.size());
        // Bounds come from the vertices themselves, not the cell's square, so they also cover what
        // reaches over its edge. A cell exists only once a triangle was put in it, so tris[0] is
        // there.
        glm::vec3 lo = mesh.vertices[tris[0]].position, hi = lo;
        for (uint32_t i : tris) {
            lo = glm::min(lo, mesh.vertices[i].position);
            hi = glm::max(hi, mesh.vertices[i].position);
        }
        part.bounds = Bounds::FromMinMax(lo, hi);
        sorted.insert(sorted.end(), tris.begin(), tris.end());
        mesh.parts.push_back(part);
    }
    // Replaced only now, since the cells were filled from the old order.
    mesh.indices = std::move(sorted);
}

}  // namespace engine
