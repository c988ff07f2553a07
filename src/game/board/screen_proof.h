#pragma once
// What the player sees of each vehicle, and where a finger can reach it.
//
// A snapshot of the picture as the board stands: every mesh drawn above the ground (vehicle
// bodies, roofs, arrows, keys, seated passengers, tunnel blocks and arms, queue, scenery) as the
// box its renderer declares, placed by its transform. Look() samples the pixels of one vehicle's
// own boxes and casts the camera's ray through each: a pixel shows the vehicle when the nearest
// box that ray meets is one of the vehicle's, the pixel is on the screen and no interface
// element that takes presses covers it. The share of such pixels among those where the vehicle
// is drawn at all says whether a player can read it; a well-surrounded one of them is where a
// tap aims.
//
// Boxes stand in for the rounded meshes, which lie inside them: a box covers a little more than
// its mesh draws, so the proof errs towards calling a vehicle hidden, never towards calling it
// seen.
#include "engine/math/bounds.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Camera;
class Transform;
class World;
}  // namespace engine
class Vehicle;

class ScreenProof {
  public:
    // A vehicle a player must recognise shows at least this share of its drawn pixels. From the
    // camera's tilt a vehicle's top (the roof with its arrow, the colour's largest patch) is
    // 64-78 % of what it draws: with half of it showing, whether lengthwise or crosswise, some
    // of the roof and the arrow's point or tail still show, and the colour is a patch as large
    // as a passenger. A vehicle tucked behind a garage shows 5-15 %.
    static constexpr float MIN_SHARE = 0.6f;

    struct Sight {
        int drawn = 0;  // sampled pixels where the vehicle is drawn
        int seen = 0;   // of those, the ones where it is in front and no interface covers it
        bool hasAim = false;
        glm::vec2 aim{0.0f};  // a seen pixel with seen pixels all round it where there is one
        float Share() const { return drawn > 0 ? static_cast<float>(seen) / drawn : 0.0f; }
    };

    // The picture as the world's main camera draws it now, on the world's screen.
    explicit ScreenProof(engine::World& world);

    Sight Look(const Vehicle* vehicle) const;

  private:
    // The camera's ray through pixel p, in some box's frame: origin o0 + p.x ox + p.y oy and
    // direction d0 + p.x dx + p.y dy (both are affine in the pixel, for either projection; the
    // direction's length is the same for every box, so distances along it compare).
    struct RayMap {
        glm::vec3 o0{0.0f}, ox{0.0f}, oy{0.0f}, d0{0.0f}, dx{0.0f}, dy{0.0f};
        RayMap In(const glm::mat4& worldToLocal) const;
    };
    struct Box {
        RayMap ray;  // in the box's own frame
        engine::Bounds local;
        glm::vec2 lo{0.0f}, hi{0.0f};  // its screen rectangle
        const Vehicle* owner = nullptr;
        int pass = 0;  // later passes draw over earlier ones whatever the depth
    };

    // An interface element that takes presses, as the event system tests it.
    struct Target {
        glm::mat4 toScreen{1.0f};
        engine::ui::UiRect rect;
        engine::ui::UiClip clip;
        glm::vec2 lo{0.0f}, hi{0.0f};  // its screen rectangle
    };

    bool OverInterface(glm::vec2 p) const;
    // Distance along the ray through pixel p to the box, or a negative number for a miss.
    static float Hit(const Box& box, glm::vec2 p);

    engine::Camera* camera_ = nullptr;
    glm::vec2 screen_{0.0f};
    std::vector<Box> boxes_;
    std::vector<Target> targets_;
};
