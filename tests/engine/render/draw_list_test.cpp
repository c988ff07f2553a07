#include "engine/render/draw_list.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
class DrawListTest : public ::testing::Test {
  protected:
    MeshRenderer* Add(const std::string& name, const std::string& mesh, glm::vec3 position,
                      int layer = 0, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->Transform().SetPosition(position);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(mesh, {});
        r->SetMaterial(Material::Make(name, glm::vec4(1.0f)));
        return r;
    }
    Camera* AddCamera(const std::string& name, float depth, uint32_t mask = Layers::kAll) {
        GameObject* o = GameObject::Create(name);
        o->Transform().SetPosition({0, 0, -10});  // looking along +z
        auto* c = o->AddComponent<Camera>();
        c->SetDepth(depth);
        c->SetCullingMask(mask);
        return c;
    }
    // Names of what a pass draws, opaque first then transparent.
    std::vector<std::string> Drawn(size_t pass) {
        std::vector<std::string> out;
        for (const auto* part : {&list.passes[pass].opaque, &list.passes[pass].transparent})
            for (uint32_t i : *part)
                out.push_back(list.items[i].renderer->GameObject()->Name());
        return out;
    }
    void Build() { builder.Build(world, list); }

    World world;
    MeshCatalog catalog;
    DrawListBuilder builder{catalog};
    DrawList list;
};
}  // namespace

TEST_F(DrawListTest, OnlyEnabledRenderersOnActiveObjectsWithAKnownMeshAreDrawn) {
    AddCamera("cam", 0);
    Add("drawn", "box", {0, 0, 0});
    Add("disabled", "box", {0, 0, 0})->SetEnabled(false);
    Add("inactive", "box", {0, 0, 0})->GameObject()->SetActive(false);
    MeshRenderer* parent = Add("hidden parent", "box", {0, 0, 0});
    parent->SetEnabled(false);
    Add("child of inactive", "box", {0, 0, 0}, 0, &parent->Transform());
    parent->GameObject()->SetActive(false);
    Add("unknown mesh", "teapot", {0, 0, 0});
    Add("no mesh", "", {0, 0, 0});
    // Scaled to nothing, like a vehicle waiting inside a tunnel.
    Add("collapsed", "vehicle:4", {0, 0, 0})->Transform().SetLocalScale(glm::vec3(0.0f));
    Add("destroyed this frame", "box", {0, 0, 0})->GameObject()->Destroy();
    Build();
    ASSERT_EQ(list.passes.size(), 1u);
    EXPECT_EQ(Drawn(0), (std::vector<std::string>{"drawn"}));
}

TEST_F(DrawListTest, CamerasDrawInDepthOrderAndOnlyTheLayersTheirMasksAllow) {
    // Made out of order: the list follows depth, not creation.
    AddCamera("highlight", 1, Layers::Bit(7));
    AddCamera("main", 0, Layers::kAll & ~Layers::Bit(7));
    Add("lot", "box", {0, 0, 0}, 0);
    Add("spotlit", "vehicle:4", {0, 0, 0}, 7);
    Add("body", "vehicle:6", {0, 0, 0}, 9);
    Build();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_EQ(list.passes[0].camera->GameObject()->Name(), "main");
    EXPECT_EQ(list.passes[1].camera->GameObject()->Name(), "highlight");
    std::vector<std::string> main = Drawn(0);
    std::sort(main.begin(), main.end());
    EXPECT_EQ(main, (std::vector<std::string>{"body", "lot"}));
    EXPECT_EQ(Drawn(1), (std::vector<std::string>{"spotlit"}));
    // Each renderer is placed once however many cameras see it.
    EXPECT_EQ(list.items.size(), 3u);
}

TEST_F(DrawListTest, DisabledCamerasDrawNothing) {
    AddCamera("off", 0)->SetEnabled(false);
    AddCamera("on", 1);
    Add("lot", "box", {0, 0, 0});
    Build();
    ASSERT_EQ(list.passes.size(), 1u);
    EXPECT_EQ(list.passes[0].camera->GameObject()->Name(), "on");
}

TEST_F(DrawListTest, OpaqueGoesNearToFarByTheFarEndOfItsBoxAndTransparentFarToNear) {
    AddCamera("cam", 0);
    Add("box behind", "box", {0, 0, 3});
    // A slab under everything reaches furthest, so it goes last whatever its centre.
    Add("ground", "box", {0, 0, 0})->SetMesh("box", Bounds{{0, -0.6f, 0}, {4, 0.1f, 4}});
    Add("box a", "box", {0, 0, 0});
    Add("car", "vehicle:4", {0, 0, -0.6f});
    Add("box b", "box", {1, 0, 0});
    auto fade = [](MeshRenderer* r, float alpha) { r->Material()->color.a = alpha; };
    fade(Add("near", "box", {0, 0, -2}), 0.5f);
    fade(Add("far", "box", {0, 0, 5}), 0.5f);
    MeshRenderer* middle = Add("middle", "box", {0, 0, 1});
    middle->Material()->transparent = true;
    Build();
    const CameraPass& pass = list.passes[0];
    std::vector<std::string> opaque;
    for (uint32_t i : pass.opaque)
        opaque.push_back(list.items[i].renderer->GameObject()->Name());
    // The car, 2 long, ends at z = 0.4; the two boxes both end at 0.5 and keep the order they
    // were made in.
    EXPECT_EQ(opaque, (std::vector<std::string>{"car", "box a", "box b", "box behind", "ground"}));
    std::vector<std::string> transparent;
    for (uint32_t i : pass.transparent)
        transparent.push_back(list.items[i].renderer->GameObject()->Name());
    EXPECT_EQ(transparent, (std::vector<std::string>{"far", "middle", "near"}));
}

TEST_F(DrawListTest, RenderersOutsideACamerasViewAreLeftOutOfItsPass) {
    // An orthographic camera of size 5 on a square screen sees x and y in [-5, 5].
    world.SetScreenSize(100, 100);
    AddCamera("cam", 0);
    Add("seen", "box", {0, 0, 0});
    Add("straddling the edge", "box", {5.3f, 0, 0});
    Add("off to the right", "box", {6, 0, 0});
    Add("above", "box", {0, 7, 0});
    // Its body is off screen but its blob shadow, wider than the body, still reaches in.
    Add("shadow reaching in", "passenger", {-5.12f, 0, 0});
    Build();
    // Near to far: the passenger is the thinnest along the camera's forward.
    EXPECT_EQ(Drawn(0),
              (std::vector<std::string>{"shadow reaching in", "seen", "straddling the edge"}));
    EXPECT_EQ(list.passes[0].culled, 2);
    EXPECT_EQ(list.items.size(), 5u) << "placed once for every camera all the same";
}

TEST_F(DrawListTest, MeshIsFittedToTheRendererBoundsOnTopOfItsTransform) {
    AddCamera("cam", 0);
    MeshRenderer* r = Add("slab", "box", {10, 0, 0});
    r->Transform().SetLocalScale({2, 1, 1});
    // A unit cube asked to fill a 1 x 0.2 x 3 box resting on the object's origin.
    r->SetMesh("box", Bounds{{0, 0.1f, 0}, {0.5f, 0.1f, 1.5f}});
    Build();
    ASSERT_EQ(list.items.size(), 1u);
    const glm::mat4& m = list.items[0].model;
    glm::vec3 lo = glm::vec3(m * glm::vec4(-0.5f, -0.5f, -0.5f, 1.0f));
    glm::vec3 hi = glm::vec3(m * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(lo.x, 9.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 11.0f, 1e-4f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.2f, 1e-4f);
    EXPECT_NEAR(lo.z, -1.5f, 1e-4f);
    EXPECT_NEAR(hi.z, 1.5f, 1e-4f);
}

TEST_F(DrawListTest, EachMeshNameIsBuiltOnce) {
    AddCamera("cam", 0);
    for (int i = 0; i < 20; ++i)
        Add("car", "vehicle:8", {static_cast<float>(i), 0, 0});
    Add("lot", "box", {0, 0, 0});
    Build();
    Build();
    EXPECT_EQ(catalog.Size(), 2u);
    EXPECT_EQ(list.items.size(), 21u);
}

TEST_F(DrawListTest, BlobShadowsFollowTheMeshAndTheRendererSwitch) {
    AddCamera("cam", 0);
    Add("car", "vehicle:4", {0, 0, 0});
    Add("car without", "vehicle:4", {0, 0, 0})->SetCastShadow(false);
    Add("lot", "box", {0, 0, 0});
    Build();
    std::vector<bool> shadows;
    for (const DrawItem& item : list.items)
        shadows.push_back(item.blobShadow);
    EXPECT_EQ(shadows, (std::vector<bool>{true, false, false}));
}
