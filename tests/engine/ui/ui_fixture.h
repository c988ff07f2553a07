#pragma once
// A world with one canvas at the reference resolution (1 canvas unit = 1 pixel, origin of the
// canvas at the screen's centre) and pointer helpers that step one frame per event.
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ui_test {

using namespace engine;
using namespace engine::ui;

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        world = std::make_unique<World>();
        world->SetScreenSize(1080, 1920);
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
        Input::SetOverUIQuery(nullptr);
    }

    Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto* c = world->CreateObject(name)->AddComponent<Canvas>();
        c->SetSortOrder(sortOrder);
        return c;
    }
    // A box pinned at the centre of its parent, offset by pos, of the given size.
    RectTransform* Box(const std::string& name, RectTransform* parent, glm::vec2 pos,
                       glm::vec2 size) {
        GameObject* o = world->CreateObject(name, &parent->Transform());
        RectTransform* rt = RectTransform::Of(o);
        rt->Place(glm::vec2(0.5f), glm::vec2(0.5f), pos, size);
        return rt;
    }
    Image* ImageBox(const std::string& name, RectTransform* parent, glm::vec2 pos, glm::vec2 size) {
        RectTransform* rt = Box(name, parent, pos, size);
        return rt->GameObject()->AddComponent<Image>();
    }
    RectTransform* Root() { return canvas->Rect(); }
    // Screen pixel of a canvas point (canvas origin at the screen's centre).
    static glm::vec2 Px(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540.0f, 960.0f); }

    void Frame() { world->Step(1.0 / 60.0); }
    void Press(glm::vec2 px) {
        Input::BeginFrame();
        Input::Press(px);
        Frame();
    }
    void MoveTo(glm::vec2 px) {
        Input::BeginFrame();
        Input::Move(px);
        Frame();
    }
    void Release(glm::vec2 px) {
        Input::BeginFrame();
        Input::Release(px);
        Frame();
    }
    void Tap(glm::vec2 px) {
        Press(px);
        Release(px);
    }
    // Press at from, move there in steps frames, release at to.
    void DragPath(glm::vec2 from, glm::vec2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }

    std::unique_ptr<World> world;
    Canvas* canvas = nullptr;
};

}  // namespace ui_test
