/*
 * Builds the loading screen as a tree of UI objects and paints its blurred backdrop in code, so no
 * picture file is loaded for it. Build puts the backdrop into the shared sprite library if it is
 * not there yet, then stacks sky, picture, logo, bar and label under one canvas. MakeBackdrop
 * paints flat rectangles on a small float canvas, blurs them and converts the result to bytes.
 * Along the way Build and MakeBar collect the pieces that change at run time in a Loading::Parts,
 * which goes to the Loading component at the end.
 */
#include "game/scenes/loading_look.h"

#include "engine/core/random.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/board/assets_manager.h"
#include "game/core/bar_material.h"
#include "game/core/loading.h"
#include "game/core/ui_scaler.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr glm::vec2 kLogoSize{560.0f, 360.0f};
constexpr float kLogoY = 150.0f;
constexpr glm::vec2 kBarSize{500.0f, 46.0f};
constexpr float kBarY = 250.0f;  // above the bottom edge
// Inset of the track and the fill from the outline on every side: the 500 by 46 bar leaves 488 by
// 34 inside.
constexpr float kRim = 6.0f;
constexpr float kStripeWidth = 20.0f;
constexpr float kStripeSlant = -25.0f;

// The backdrop is drawn small and stretched: blurred, it needs no more pixels than this.
constexpr int kBackdropWidth = 72;
constexpr int kBackdropHeight = 128;

// A small RGB picture held as floats from 0 to 1, three per pixel, row by row with row 0 at the
// top. The creator must size rgb to w * h * 3, since the methods index it without checking.
struct Canvas {
    int w, h;
    std::vector<float> rgb;
    void Rect(float x0, float y0, float x1, float y1, unsigned hex) {
        const float c[3] = {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
                            (hex & 0xFF) / 255.0f};
        // Partly covered pixels are painted whole: the start is cut down and the end, which is
        // exclusive, is rounded up. A span from 5.54 to 8.04 fills columns 5 to 8. Clamping to the
        // canvas lets callers pass rectangles that run over its edge.
        for (int y = std::max(0, int(y0)); y < std::min(h, int(std::ceil(y1))); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(w, int(std::ceil(x1))); ++x)
                for (int k = 0; k < 3; ++k)
                    rgb[(size_t(y) * w + x) * 3 + k] = c[k];
    }
    // One pass of a box blur along rows, then columns.
    void Blur(int radius) {
        // A separate buffer is needed because each pixel averages neighbours that must still hold
        // their values from before the pass.
        std::vector<float> out(rgb.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int k = 0; k < 3; ++k) {
                        float sum = 0.0f;
                        int n = 0;
                        for (int d = -radius; d <= radius; ++d) {
                            // Past the border the edge pixel is repeated, so each average has 2 *
                            // radius + 1 samples (5 for radius 2) and the borders do not darken.
                            const int sx = pass == 0 ? std::clamp(x + d, 0, w - 1) : x;
                            const int sy = pass == 1 ? std::clamp(y + d, 0, h - 1) : y;
                            sum += rgb[(size_t(sy) * w + sx) * 3 + k];
                            ++n;
                        }
                        out[(size_t(y) * w + x) * 3 + k] = sum / n;
                    }
            // The swap makes the row result the input of the column pass, and after the second
            // pass leaves the finished picture in rgb.
            rgb.swap(out);
        }
    }
};

// Builds the bar from back to front, as later children draw over earlier ones, and writes the fill
// image and its BarMaterial into parts. The caller must therefore run it before handing parts on.
engine::ui::RectTransform* MakeBar(engine::Transform* parent, Loading::Parts& parts) {
    engine::ui::RectTransform* bar =
        UiStyle::Box("Bar", parent, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, kBarY), kBarSize);
    UiStyle::Shape(bar, UiStyle::kOutline, kBarSize.y * 0.5f, 0.45f);
    engine::ui::RectTransform* track = UiStyle::Fill("Track", &bar->Transform());
    track->Stretch(glm::vec2(kRim), glm::vec2(-kRim));
    // The corner radius shrinks by the rim, from 23 to 17, so the track's corners stay concentric
    // with the outline's.
    UiStyle::Shape(track, 0xFFFFFF, kBarSize.y * 0.5f - kRim, 0.55f);

    engine::ui::RectTransform* fillRect = UiStyle::Fill("Fill", &bar->Transform());
    fillRect->Stretch(glm::vec2(kRim), glm::vec2(-kRim));
    engine::ui::Image* fill = UiStyle::Shape(fillRect, UiStyle::kPrimary, 0.0f);
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill->SetFillOrigin(engine::ui::kOriginLeft);
    fill->SetFillAmount(0.0f);

    // The stripes slide inside the filled part only.
    engine::ui::RectTransform* clip = UiStyle::Fill("Pattern", &fillRect->Transform());
    // The fill amount cuts only the fill's own image, not its children, so the stripes and the
    // shine need a mask of their own.
    clip->GameObject()->AddComponent<engine::ui::RectMask>();
    // With the right anchor moved to the left edge, the clip no longer spans the fill by itself;
    // its width has to be set to match the progress. It is passed to the BarMaterial below.
    clip->SetAnchorMax(glm::vec2(0.0f, 1.0f));
    const float width = kBarSize.x - 2.0f * kRim;
    engine::ui::RectTransform* stripes =
        UiStyle::Box("Stripes", &clip->Transform(), glm::vec2(0.0f, 0.5f), glm::vec2(0.0f),
                     glm::vec2(width + 2.0f * BarMaterial::kPeriod, kBarSize.y));
    stripes->SetPivot(glm::vec2(0.0f, 0.5f));
    // The last stripe starts more than one period beyond the inner width, so the row can shift
    // left by a whole period without baring the right end.
    const int count = static_cast<int>(width / BarMaterial::kPeriod) + 3;
    for (int i = 0; i < count; ++i) {
        engine::ui::RectTransform* stripe = UiStyle::Box(
            "Stripe", &stripes->Transform(), glm::vec2(0.0f, 0.5f),
            glm::vec2(i * BarMaterial::kPeriod, 0.0f), glm::vec2(kStripeWidth, kBarSize.y * 1.6f));
        // Stripes are 1.6 times the bar's height, so that once tilted their ends still lie outside
        // the 34 unit high clip.
        stripe->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, kStripeSlant));
        UiStyle::Shape(stripe, 0xFFFFFF, 0.0f, 0.28f);
    }
    // A soft shine along the top of the fill.
    engine::ui::RectTransform* shine = UiStyle::Fill("Shine", &clip->Transform());
    // Offsets from the lower left and upper right corners: the shine runs from 18.7 to 30 units up
    // the 34 unit high inside.
    shine->Stretch(glm::vec2(4.0f, (kBarSize.y - 2.0f * kRim) * 0.55f), glm::vec2(-4.0f, -4.0f));
    UiStyle::Shape(shine, 0xFFFFFF, 6.0f, 0.25f);

    auto* material = fillRect->GameObject()->AddComponent<BarMaterial>();
    material->Wire(fill, clip, stripes);
    parts.loadingProgress = fill;
    parts.barMaterial = material;
    return bar;
}

}  // namespace

// The seed drives each random choice, so the order of the draws is part of the picture: adding or
// moving one changes everything drawn after it.
engine::SpriteImage LoadingLook::MakeBackdrop(uint64_t seed) {
    Canvas c{kBackdropWidth, kBackdropHeight,
             std::vector<float>(size_t(kBackdropWidth) * kBackdropHeight * 3, 0.0f)};
    const int w = kBackdropWidth, h = kBackdropHeight;
    // Top to bottom as the board reads: sky, meadow with the queue, the slot row, the lot.
    c.Rect(0, 0, w, h * 0.16f, kSky);
    // The green runs to the bottom edge, and the later bands are painted over it, so the order of
    // these calls matters.
    c.Rect(0, h * 0.16f, w, h, 0x7CC46A);
    engine::Random random(seed);
    for (int i = 0; i < 14; ++i) {
        const float x = i * (w / 13.0f);
        c.Rect(x, h * 0.22f, x + 2.5f, h * 0.22f + 4.0f,
               AssetsManager::kColorHex[random.Range(0, 10)]);
        c.Rect(x + 2.0f, h * 0.29f, x + 4.5f, h * 0.29f + 4.0f,
               AssetsManager::kColorHex[random.Range(0, 10)]);
    }
    c.Rect(0, h * 0.36f, w, h * 0.42f, 0x8C929B);
    for (int i = 0; i < 6; ++i)
        c.Rect(4 + i * 11.0f, h * 0.365f, 12 + i * 11.0f, h * 0.415f, 0x5B6270);
    c.Rect(w * 0.05f, h * 0.46f, w * 0.95f, h * 0.92f, 0x8C929B);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            // About one place in six stays empty...
            if (random.Range(0, 5) == 0)
                continue;
            const float x = w * 0.09f + col * 15.5f;
            const float y = h * 0.48f + row * 9.8f;
            // Either shape fits its cell: 12 wide against a column step of 15.5, 8.5 high against
            // a row step of 9.8, so neighbours do not cover each other.
            const bool across = random.Range(0, 2) == 0;
            c.Rect(x, y, x + (across ? 12.0f : 6.0f), y + (across ? 6.0f : 8.5f),
                   AssetsManager::kColorHex[random.Range(0, 10)]);
        }
    // Repeating the small box blur gives a smoother falloff than a single wide one; three rounds
    // of radius 2 spread a colour up to 6 pixels each way.
    for (int i = 0; i < 3; ++i)
        c.Blur(2);
    engine::SpriteImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    for (size_t p = 0; p < size_t(w) * h; ++p) {
        // Adding 0.5 before the cast rounds to the nearest byte instead of down: 0.5 becomes 128,
        // not 127.
        for (int k = 0; k < 3; ++k)
            image.rgba[p * 4 + k] =
                static_cast<uint8_t>(std::clamp(c.rgb[p * 3 + k], 0.0f, 1.0f) * 255.0f + 0.5f);
        image.rgba[p * 4 + 3] = 255;
    }
    return image;
}

Loading* LoadingLook::Build(engine::Transform* parent) {
    engine::SpriteLibrary& sprites = engine::SpriteLibrary::Shared();
    if (!sprites.Find(BACKDROP_SPRITE))
        sprites.Set(BACKDROP_SPRITE, MakeBackdrop());

    engine::GameObject* object = engine::GameObject::Create("Loading", parent);
    // Switched off before any component is added, and not switched on again here: the caller
    // receives a hidden screen.
    object->SetActive(false);
    auto* canvas = object->AddComponent<engine::ui::Canvas>();
    canvas->SetSortOrder(SORT_ORDER);
    object->AddComponent<UIScaler>();
    Loading::Parts parts;
    parts.screen = object->AddComponent<engine::ui::CanvasGroup>();
    engine::Transform* root = &object->Transform();

    // The sky takes every press while the screen is up: nothing below can be tapped.
    engine::ui::RectTransform* back = UiStyle::Fill("Background", root);
    UiStyle::Shape(back, kSky, 0.0f)->SetRaycastTarget(true);

    engine::ui::RectTransform* blurRect = UiStyle::Fill("Blur", root);
    // The veil is a child of this group too, so the group's alpha fades picture and veil together
    // and leaves the plain sky behind them.
    parts.blur = blurRect->GameObject()->AddComponent<engine::ui::CanvasGroup>();
    engine::ui::Image* backdrop = UiStyle::Shape(blurRect, 0xFFFFFF, 0.0f);
    backdrop->SetSprite(BACKDROP_SPRITE);
    // A veil over the picture so the logo and the bar stand out of it.
    UiStyle::Shape(UiStyle::Fill("Veil", &blurRect->Transform()), 0xFFFFFF, 0.0f, 0.18f);

    engine::ui::RectTransform* logoRect =
        UiStyle::Box("Logo", root, glm::vec2(0.5f), glm::vec2(0.0f, kLogoY), kLogoSize);
    auto* logo = logoRect->GameObject()->AddComponent<engine::ui::RigGraphic>();
    logo->SetRig("logo");
    parts.logo = logo;

    MakeBar(root, parts);
    engine::ui::RectTransform* label =
        UiStyle::Box("Label", root, glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, kBarY - 70.0f),
                     glm::vec2(kBarSize.x + 100.0f, 64.0f));
    engine::ui::Text* text = UiStyle::Label(label, TextId::LOADING, UiStyle::kCounterSize);
    // Long translations shrink, down to size 28, rather than break onto a second line.
    text->SetBestFit(true, 28, UiStyle::kCounterSize);
    text->SetWrap(false);

    auto* loading = object->AddComponent<Loading>();
    // Comes last, when the screen group, blur group, logo, fill and bar material have all been
    // filled in.
    loading->SetParts(parts);
    return loading;
}
