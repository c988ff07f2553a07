// Everything on the board that is not a vehicle or the ground: bays, signs, the tunnel, the
// portal, icons.
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_shapes.h"

#include <vector>

namespace engine::shapes {

namespace {
constexpr unsigned kWhite = 0xF4F4F0;
constexpr unsigned kBay = 0x8A94A6;
constexpr unsigned kSignPlate = 0x3A4150;
constexpr unsigned kGold = 0xF2B632;
constexpr unsigned kGoldLight = 0xFFE08A;
constexpr unsigned kSilver = 0xD9DEE6;
constexpr unsigned kInk = 0x3B2A2E;  // the darkest color anywhere: eyes, keyholes
constexpr unsigned kTunnelMouth = 0x2E2838;
constexpr unsigned kTunnelWall = 0xB8C0CC;
constexpr unsigned kRed = 0xE5484D;
constexpr unsigned kPink = 0xF76FB2;
constexpr unsigned kYellow = 0xF7CE2A;
constexpr unsigned kPortal = 0x7CE3FF;

// Parts painted with Paint::Slot(0) start out in this color; parts with Paint::Fixed keep their
// own.
MeshData WithDefault(MeshData mesh, unsigned hex) {
    mesh.defaultColors[0] = ColorFromHex(hex);
    return mesh;
}
}  // namespace

MeshData Slot(bool vip) {
    MeshBuilder b;
    // A white rim showing round a painted fill that stands a hair above it.
    const PlaneBasis ground = PlaneBasis::Ground();
    b.SetPaint(vip ? Paint::Fixed(kGoldLight) : Paint::Fixed(kWhite));
    // The fill is 0.16 smaller both ways, leaving 0.08 of rim on each side, and its corner radius
    // drops by the same 0.08 (0.3 to 0.22) so the rim stays even round the corners. Prisms are
    // centred on their height, so the tops lie at y 0.01 and 0.014.
    b.AddPrism({0, 0.005f, 0}, ground, MeshBuilder::RoundedRect({1.6f, 4.2f}, 0.3f), 0.01f);
    // A VIP bay is all fixed paint, so material 0 colors only the ordinary one.
    b.SetPaint(vip ? Paint::Fixed(kGold) : Paint::Slot(0));
    b.AddPrism({0, 0.007f, 0}, ground, MeshBuilder::RoundedRect({1.44f, 4.04f}, 0.22f), 0.014f);
    return WithDefault(b.Finish(), kBay);
}

MeshData ParkSign() {
    MeshBuilder b;
    const PlaneBasis ground = PlaneBasis::Ground();
    b.SetPaint(Paint::Fixed(kSignPlate));
    b.AddPrism({0, 0.004f, 0}, ground, MeshBuilder::RoundedRect({0.8f, 0.8f}, 0.14f), 0.008f);
    // Stem, the two bars to the bowl, and the bowl at the top (+z reads as up on screen).
    b.SetPaint(Paint::Slot(0));
    // Without dx the letter spans x -0.24 to 0.095, with its middle near -0.07. At this height it
    // starts at y 0.007, just inside the plate's top at 0.008, so no gap opens beneath it.
    const float y = 0.01f, t = 0.006f, dx = 0.07f;  // dx centres the letter on the plate
    b.AddBox({-0.18f + dx, y, 0.0f}, {0.12f, t, 0.56f});
    // The bars must meet the ends of the bowl: round z 0.125 its radii 0.065 and 0.155 give z 0.19
    // to 0.28 above and -0.03 to 0.06 below, exactly the bars' extents. Change one and the other
    // must follow.
    b.AddBox({-0.09f + dx, y, 0.235f}, {0.07f, t, 0.09f});
    b.AddBox({-0.09f + dx, y, 0.015f}, {0.07f, t, 0.09f});
    b.AddArc({-0.06f + dx, y, 0.125f}, ground, 0.065f, 0.155f, -90.0f, 90.0f, t, 12);
    return WithDefault(b.Finish(), kWhite);
}

MeshData Lock() {
    MeshBuilder b;
    const PlaneBasis front = PlaneBasis::Front();
    b.SetPaint(Paint::Fixed(kSilver));
    b.AddArc({0, 0.31f, 0}, front, 0.09f, 0.14f, 0.0f, 180.0f, 0.06f, 10);
    // Straight legs carry the shackle into the body: they span x 0.09 to 0.14, the arc's two
    // radii, and reach down to y 0.26, below the body's top at 0.3.
    b.AddBox({-0.115f, 0.29f, 0}, {0.05f, 0.06f, 0.06f});
    b.AddBox({0.115f, 0.29f, 0}, {0.05f, 0.06f, 0.06f});
    b.SetPaint(Paint::Slot(0));
    b.AddRoundedBox({0, 0.15f, 0}, {0.4f, 0.3f, 0.12f}, 0.04f);
    b.SetPaint(Paint::Fixed(kInk));
    // The body's front is at z -0.06 and both keyhole pieces reach -0.07, so they show in front of
    // it.
    b.AddCylinder({0, 0.17f, -0.06f}, 2, 0.035f, 0.02f, 8);
    b.AddBox({0, 0.11f, -0.065f}, {0.03f, 0.07f, 0.01f});
    return WithDefault(b.Finish(), kGold);
}

MeshData Tunnel() {
    MeshBuilder b;
    b.SetPaint(Paint::Slot(0));
    b.AddRoundedBox({0, 0.7f, 0}, {1.8f, 1.4f, 2.2f}, 0.08f);
    // The dark mouth on the +z face, framed by two darker pillars.
    b.SetPaint(Paint::Fixed(kTunnelMouth));
    // The wall ends at z 1.1 and the framing boxes are centred there, so half of each stands out:
    // the mouth by 0.01, the pillars and lintel by 0.03. Flush faces would flicker against the
    // wall.
    b.AddBox({0, 0.55f, 1.1f}, {1.2f, 1.1f, 0.02f});
    b.SetPaint(Paint::Slot(0, 0.75f));
    for (float sx : {-1.0f, 1.0f})
        b.AddBox({sx * 0.72f, 0.6f, 1.1f}, {0.16f, 1.2f, 0.06f});
    b.AddBox({0, 1.2f, 1.1f}, {1.6f, 0.16f, 0.06f});
    // Lighter roof slab.
    b.SetPaint(Paint::Slot(0, 1.0f, 0.3f));
    // The slab's underside meets the body's top at y 1.4, and it overhangs by 0.05 on each side.
    b.AddRoundedBox({0, 1.46f, 0}, {1.9f, 0.12f, 2.3f}, 0.05f);
    return WithDefault(b.Finish(), kTunnelWall);
}

MeshData Barrier() {
    MeshBuilder b;
    // An odd count makes both end stripes red.
    const int stripes = 7;
    const float length = 1.4f, stripe = length / stripes;
    for (int i = 0; i < stripes; ++i) {
        b.SetPaint(Paint::Fixed(i % 2 == 0 ? kRed : kWhite));
        // Stripe centres run from x -0.1 to -1.3, so the arm lies wholly on the -x side and a turn
        // about the origin swings it on its hub.
        b.AddBox({-stripe * (i + 0.5f), 0, 0}, {stripe, 0.08f, 0.08f});
    }
    b.SetPaint(Paint::Fixed(0x5A5662));
    b.AddCylinder({0, 0, 0}, 2, 0.07f, 0.12f, 10);
    return b.Finish();
}

MeshData Portal() {
    MeshBuilder b;
    const PlaneBasis ground = PlaneBasis::Ground();
    b.SetPaint(Paint::Slot(0, 1.0f, 0.0f, 0.85f));
    b.AddTorus({0, 0, 0}, ground, 0.7f, 0.08f, 28, 8);
    b.SetPaint(Paint::Slot(0, 1.0f, 0.55f, 1.0f));
    // The outer ring's tube reaches in to radius 0.62 and this one out to 0.53, so a gap of 0.09
    // keeps them apart.
    b.AddTorus({0, 0, 0}, ground, 0.5f, 0.03f, 24, 6);
    return WithDefault(b.Finish(), kPortal);
}

MeshData Key() {
    MeshBuilder b;
    const PlaneBasis front = PlaneBasis::Front();
    b.SetPaint(Paint::Slot(0));
    b.AddArc({-0.1f, 0.1f, 0}, front, 0.06f, 0.14f, 0.0f, 360.0f, 0.08f, 16);
    b.AddBox({0.13f, 0.1f, 0}, {0.24f, 0.07f, 0.08f});
    // Both teeth start at y 0.07, just inside the shaft, whose underside is at 0.065; this one
    // hangs 0.02 lower than the next.
    b.AddBox({0.16f, 0.0f, 0}, {0.04f, 0.14f, 0.08f});
    b.AddBox({0.225f, 0.01f, 0}, {0.04f, 0.12f, 0.08f});
    return WithDefault(b.Finish(), kGold);
}

MeshData Coin() {
    MeshBuilder b;
    const PlaneBasis front = PlaneBasis::Front();
    b.SetPaint(Paint::Slot(0));
    b.AddCylinder({0, 0, 0}, 2, 0.22f, 0.06f, 16);
    b.SetPaint(Paint::Slot(0, 1.0f, 0.35f));
    // The ring covers the disc's edge at radius 0.22 and stands 0.005 proud of both faces.
    b.AddArc({0, 0, 0}, front, 0.2f, 0.25f, 0.0f, 360.0f, 0.07f, 20);
    b.SetPaint(Paint::Slot(0, 0.85f));
    // Shifted towards -z, so the darker centre shows on that face only.
    b.AddCylinder({0, 0, -0.02f}, 2, 0.12f, 0.04f, 12);
    return WithDefault(b.Finish(), kGold);
}

MeshData Disc() {
    MeshBuilder b;
    b.SetPaint(Paint::Slot(0));
    // The underside gets no cap, so the plate is for viewing from above.
    b.AddCylinder({0, 0, 0}, 1, 0.5f, 0.04f, 20, MeshBuilder::kHighCap);
    return WithDefault(b.Finish(), 0xFFFFFF);
}

MeshData RoadSign() {
    // A round plate facing -z (the camera) with a white rim; material 0 paints the face.
    MeshBuilder b;
    const PlaneBasis front = PlaneBasis::Front();
    b.SetPaint(Paint::Slot(0));
    b.AddCylinder({0, 0, 0}, 2, 0.5f, 0.12f, 20);
    b.SetPaint(Paint::Fixed(0xFFFFFF));
    b.AddArc({0, 0, 0}, front, 0.44f, 0.54f, 0.0f, 360.0f, 0.14f, 24);
    return WithDefault(b.Finish(), kGold);
}

MeshData Emoji(int index) {
    // 0 angry (a bumped vehicle, a lost level), 1 happy, 2 sad, 3 love, 4 surprised, 5 cool.
    enum Face { Angry, Happy, Sad, Love, Surprised, Cool };
    // Indexes past the last face wrap round: 6 is Angry again, 7 Happy.
    const Face face = static_cast<Face>(index % 6);
    const PlaneBasis front = PlaneBasis::Front();
    MeshBuilder b;
    // The face takes material 0; the features keep their own colors.
    b.SetPaint(Paint::Slot(0));
    b.AddCylinder({0, 0, 0}, 2, 0.25f, 0.08f, 18);
    // The disc's front is at z -0.04, so features centred here sink partly into it and still stand
    // out.
    const float z = -0.045f;  // the side facing the camera
    // Eyes.
    b.SetPaint(Paint::Fixed(kInk));
    if (face == Love) {
        // The paint stays set until the next SetPaint, so this face's mouth comes out pink too,
        // while the others keep the ink.
        b.SetPaint(Paint::Fixed(kPink));
        for (float sx : {-1.0f, 1.0f}) {
            glm::vec3 c(sx * 0.09f, 0.06f, z);
            b.AddSphere(c + glm::vec3(-0.025f, 0.01f, 0), {0.035f, 0.035f, 0.015f}, 8, 4);
            b.AddSphere(c + glm::vec3(0.025f, 0.01f, 0), {0.035f, 0.035f, 0.015f}, 8, 4);
            b.AddPrism(c, front, {{-0.058f, 0.0f}, {0.058f, 0.0f}, {0.0f, -0.07f}}, 0.02f);
        }
    } else if (face == Cool) {
        // The bar joins the lenses into one pair of glasses; both end at y 0.09, so the top edge
        // is straight.
        b.AddBox({0, 0.07f, z}, {0.36f, 0.04f, 0.02f});
        for (float sx : {-1.0f, 1.0f})
            b.AddRoundedBox({sx * 0.09f, 0.05f, z}, {0.13f, 0.08f, 0.02f}, 0.01f, 1);
    } else if (face == Surprised) {
        for (float sx : {-1.0f, 1.0f})
            b.AddSphere({sx * 0.09f, 0.08f, z}, {0.035f, 0.045f, 0.015f}, 8, 4);
    } else {
        for (float sx : {-1.0f, 1.0f})
            b.AddSphere({sx * 0.09f, 0.06f, z}, {0.03f, 0.04f, 0.015f}, 8, 4);
    }
    // The sign of sx mirrors the slope, so on both sides the inner end sits 0.04 lower than the
    // outer one.
    if (face == Angry)  // brows slanting in
        for (float sx : {-1.0f, 1.0f})
            b.AddPrism({sx * 0.09f, 0.13f, z}, front,
                       {{-0.06f, -sx * 0.02f},
                        {0.06f, sx * 0.02f},
                        {0.06f, sx * 0.02f + 0.03f},
                        {-0.06f, -sx * 0.02f + 0.03f}},
                       0.02f);
    // Mouths.
    switch (face) {
        case Angry:
        // The upper part of a circle, bending down at the ends: a frown. The default case takes
        // the lower part for a smile.
        case Sad: b.AddArc({0, -0.15f, z}, front, 0.07f, 0.1f, 30.0f, 150.0f, 0.02f, 8); break;
        case Surprised:
            b.AddArc({0, -0.09f, z}, front, 0.035f, 0.065f, 0.0f, 360.0f, 0.02f, 12);
            break;
        default: b.AddArc({0, -0.02f, z}, front, 0.09f, 0.12f, 210.0f, 330.0f, 0.02f, 10); break;
    }
    return WithDefault(b.Finish(), face == Angry ? kRed : kYellow);
}

MeshData UnitBox() {
    MeshBuilder b;
    b.SetPaint(Paint::Slot(0));
    // Side 1 and centred on the origin, so a scale applied to it is directly the box's size.
    b.AddBox({0, 0, 0}, glm::vec3(1.0f));
    return b.Finish();
}

}  // namespace engine::shapes
