// The flying reward icons of UIManager and their pools.
#include "engine/core/random.h"
#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/configs.h"
#include "game/core/utils.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

#include <algorithm>

using engine::Ease;
using engine::Tweens;

namespace {
// The flight's numbers are in interface world units of 100 canvas units (the 1280-unit-tall
// design frame is 12.8 units): the start scatter and the dip of the arc below its ends.
constexpr float kCanvasUnitsPerWorld = 100.0f;
// Scatter and dip are multiplied by the canvas scale factor before use. At a factor of 1.5, one
// world unit is 150, so icons start up to 75 from the given point.
constexpr float kScatter = 0.5f;
constexpr float kDip = 1.0f;
constexpr float kFlight = 0.75f;
constexpr float kStagger = 0.05f;
constexpr int kMaxIcons = 10;
constexpr int kMinIcons = 3;
}  // namespace

// Takes a live icon from the front of the pool and builds one only when none is left. The pool has
// to belong to the source's kind, because a new icon's look is chosen by comparing source with the
// coin counter. The icon stays out of the pool until its flight ends in FlyIcon.
engine::ui::RectTransform* UIManager::TakeIcon(
    std::deque<engine::Handle<engine::ui::RectTransform>>& pool,
    engine::ui::RectTransform* source) {
    while (!pool.empty()) {
        engine::ui::RectTransform* icon = pool.front().Get();
        pool.pop_front();
        // A destroyed icon leaves an empty handle. It is already popped, so the loop just tries
        // the next.
        if (!icon)
            continue;
        icon->GameObject()->SetActive(true);
        icon->Transform().SetAsLastSibling();
        return icon;
    }
    engine::Transform* overlay = LayerTransform(Layer::Overlay);
    if (!source || !overlay)
        return nullptr;
    // The icon gets the counter's own size, so at scale 1 it matches the counter it lands on.
    engine::ui::RectTransform* icon =
        UiStyle::Box(source == _coin.Get() ? "FlyCoin" : "FlyTicket", overlay, glm::vec2(0.5f),
                     glm::vec2(0.0f), source->Size());
    if (source == _coin.Get())
        UiStyle::CoinIcon(icon);
    else
        UiStyle::TicketIcon(icon);
    icon->Transform().SetAsLastSibling();
    return icon;
}

engine::ui::RectTransform* UIManager::GetCoinRect() { return TakeIcon(_coinPool, _coin.Get()); }

engine::ui::RectTransform* UIManager::GetGemsRect() { return TakeIcon(_gemsPool, _gems.Get()); }

void UIManager::ShowRewardAnimation(glm::vec3 position, int type, int count) {
    engine::ui::RectTransform* target = type == 0 ? _coin.Get() : _gems.Get();
    if (!target)
        return;
    engine::ui::Canvas* canvas = target->RootCanvas();
    const float unit = kCanvasUnitsPerWorld * (canvas ? canvas->ScaleFactor() : 1.0f);
    const glm::vec3 to = target->Transform().Position();
    const int n = std::min(count, kMaxIcons);
    // The count sets how many icons fly, not the amount paid: 0 or 2 gives 3 icons, 7 gives 7 and
    // 25 gives 10.
    const int icons = n <= kMinIcons ? kMinIcons : n;
    for (int i = 0; i < icons; ++i) {
        engine::ui::RectTransform* icon = type == 0 ? GetCoinRect() : GetGemsRect();
        if (!icon)
            return;
        // A point inside the unit circle.
        glm::vec2 r;
        // Draws from the square and rejects its corners, which spreads the points evenly over the
        // disc. Roughly four draws in five are kept.
        do {
            r = {UiStyle::Rng().Range(-1.0f, 1.0f), UiStyle::Rng().Range(-1.0f, 1.0f)};
        } while (glm::dot(r, r) > 1.0f);
        const glm::vec3 start(position.x + kScatter * unit * r.x,
                              position.y + kScatter * unit * r.y, position.z);
        // With ten icons the last one waits 0.45 seconds and lands at 1.2.
        FlyIcon(icon, type, start, to, kStagger * static_cast<float>(i));
    }
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::UPDATE_COIN, 1.0f);
}

void UIManager::FlyIcon(engine::ui::RectTransform* icon, int type, glm::vec3 start,
                        glm::vec3 target, float delay) {
    engine::ui::Canvas* canvas = icon->RootCanvas();
    const float dip = kDip * kCanvasUnitsPerWorld * (canvas ? canvas->ScaleFactor() : 1.0f);
    engine::Transform& t = icon->Transform();
    // A reused icon may still carry tweens, which would fight the new position and scale.
    Tweens::KillAll(t);
    t.SetPosition(start);
    // Zero scale hides the icon while it waits out its delay.
    t.SetLocalScale(glm::vec3(0.0f));
    // Both control points sit below their ends. From (0, 0) to (400, 600) with a dip of 100 they
    // are (200, -100) and (400, 500), so the icon sinks first and then rises into the counter.
    const glm::vec3 nearStart((target.x + start.x) * 0.5f, start.y - dip, 0.0f);
    const glm::vec3 nearEnd(target.x, target.y - dip, 0.0f);
    // The manager or the icon can be destroyed during the flight, so the callback holds handles
    // and tests each before use.
    engine::Handle<UIManager> self(this);
    engine::Handle<engine::ui::RectTransform> handle(icon);
    Tweens::MovePath(t, {start, nearStart, nearEnd, target}, kFlight, engine::PathType::CubicBezier,
                     10)
        .SetEase(Ease::InSine)
        .SetDelay(delay)
        .SetUpdate(true)
        .OnComplete([self, handle, type] {
            Utils::Vibrate(20);
            if (!handle)
                return;
            handle->GameObject()->SetActive(false);
            if (!self)
                return;
            (type == 0 ? self->_coinPool : self->_gemsPool).push_back(handle);
            // The counter's icon bumps as each one lands.
            if (engine::ui::RectTransform* counter =
                    type == 0 ? self->_coin.Get() : self->_gems.Get()) {
                // Icons land 0.05 seconds apart but a bump lasts 0.2, so the running bump is
                // stopped and the scale reset. Otherwise the next punch would start from a swollen
                // size.
                Tweens::KillAll(counter->Transform());
                counter->Transform().SetLocalScale(glm::vec3(1.0f));
                Tweens::PunchScale(counter->Transform(), glm::vec3(0.25f), 0.2f, 6, 0.5f)
                    .SetUpdate(true);
            }
        });
    // The two steps add up to 0.75 seconds, the same as kFlight, and share its delay, so the icon
    // is back at scale 1 when it lands. Change them together.
    auto& grow = Tweens::Sequence();
    grow.Append(Tweens::Scale(t, 2.0f, 0.2f))
        .Append(Tweens::Scale(t, 1.0f, 0.55f))
        .SetDelay(delay)
        .SetUpdate(true);
}
