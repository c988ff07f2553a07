/*
 * Throws a ring of sparks outwards from the object's centre. Play makes the sparks if there are
 * none yet, puts each back at the centre in full size and opacity, then starts its move, shrink
 * and fade together. A spark's active flag is the playing state: the end of its move clears it,
 * and IsPlaying looks for one still set.
 */
#include "game/ui/coin_burst.h"

#include "engine/core/random.h"
#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_style.h"

#include <glm/gtc/constants.hpp>

using engine::Ease;
using engine::Tweens;

void CoinBurst::MakeSparks() {
    for (int i = 0; i < _look.sparks; ++i) {
        engine::ui::RectTransform* rect = UiStyle::Box("Spark", &Transform(), glm::vec2(0.5f),
                                                       glm::vec2(0.0f), glm::vec2(_look.size));
        // Colours repeat by index: with three of them, sparks 0, 3, 6 and 9 share the first. The
        // check for an empty list also prevents a modulo by zero.
        const unsigned color =
            _look.colors.empty() ? UiStyle::kCoin : _look.colors[i % _look.colors.size()];
        engine::ui::Image* spark = UiStyle::Shape(rect, color, _look.size * 0.5f);
        rect->GameObject()->SetActive(false);
        _sparks.emplace_back(spark);
    }
}

bool CoinBurst::IsPlaying() const {
    for (const auto& spark : _sparks)
        if (spark && spark->GameObject()->ActiveSelf())
            return true;
    return false;
}

void CoinBurst::Play() {
    if (_sparks.empty())
        MakeSparks();
    for (int i = 0; i < static_cast<int>(_sparks.size()); ++i) {
        engine::ui::Image* spark = _sparks[i].Get();
        if (!spark)
            continue;
        engine::GameObject* object = spark->GameObject();
        engine::Transform& t = object->Transform();
        // Play may come again in mid-flight; the earlier move's completion would then hide the
        // spark too soon. Move and scale run on the transform and the fade on the image, hence two
        // calls.
        Tweens::KillAll(t);
        Tweens::KillAll(spark);
        object->SetActive(true);
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        spark->SetAlpha(1.0f);
        // Each spark strays at most 0.6 of its slice. With 12 sparks a slice is 30 degrees, so
        // spark 1 flies at 30 to 48 degrees and spark 2 starts at 60.
        const float angle = glm::two_pi<float>() * (i + UiStyle::Rng().Range(0.0f, 0.6f)) /
                            static_cast<float>(_sparks.size());
        const float distance = UiStyle::Rng().Range(_look.minReach, _look.maxReach);
        const glm::vec3 to(std::cos(angle) * distance, std::sin(angle) * distance, 0.0f);
        engine::Handle<engine::GameObject> handle(object);
        Tweens::LocalMove(t, to, kDuration)
            .SetEase(Ease::OutQuad)
            .SetUpdate(true)
            .OnComplete([handle] {
                if (handle)
                    handle->SetActive(false);
            });
        Tweens::Scale(t, 0.3f, kDuration).SetEase(Ease::InQuad).SetUpdate(true);
        Tweens::Fade(
            spark, [spark] { return spark->Alpha(); }, [spark](float a) { spark->SetAlpha(a); },
            0.0f, kDuration)
            .SetEase(Ease::InQuad)
            .SetUpdate(true);
    }
}
