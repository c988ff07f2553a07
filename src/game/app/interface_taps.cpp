/*
 * Presses buttons the way a pointer would: steps the session until the button accepts input,
 * raycasts at its centre to see what really lies there, then drags from that point to the same
 * point. The consent and video routines first step until their view is open, and both end in the
 * same button tap. A step that gives up stores its reason for the caller and returns false; a
 * later success does not clear that text, so it means something only right after a false.
 */
#include "game/app/interface_taps.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/app/board_session.h"
#include "game/services/consent_view.h"
#include "game/services/mediation_manager.h"
#include "game/services/test_ad_provider.h"
#include "game/services/test_ad_view.h"
#include "game/ui/popup.h"

#include <chrono>

namespace {

// The view a button sits in, if any.
Popup* ViewOf(engine::GameObject* object) {
    // The walk starts at the object itself, so a Popup on the button's own object counts, and the
    // nearest one upward wins.
    for (engine::Transform* t = &object->Transform(); t; t = t->Parent())
        if (auto* view = t->GameObject()->GetComponent<Popup>())
            return view;
    return nullptr;
}

bool IsUnder(engine::GameObject* object, engine::GameObject* ancestor) {
    // A null object gives false, which is how Tap turns a raycast that hit nothing into a failure.
    // The object itself counts as under the ancestor, as does a child such as a label drawn on a
    // button.
    for (engine::Transform* t = object ? &object->Transform() : nullptr; t; t = t->Parent())
        if (t->GameObject() == ancestor)
            return true;
    return false;
}

// Shown, interactable and inside no group that refuses input.
bool Pressable(engine::ui::Button* button) {
    if (!button || !button->GameObject()->ActiveInHierarchy() || !button->Interactable())
        return false;
    // Groups are checked up to the root, the button's own object included: one that refuses input
    // or has an alpha of zero is enough to block the press.
    for (engine::Transform* t = &button->Transform(); t; t = t->Parent())
        if (auto* group = t->GameObject()->GetComponent<engine::ui::CanvasGroup>())
            if (!group->Interactable() || group->Alpha() <= 0.0f)
                return false;
    Popup* view = ViewOf(button->GameObject());
    return !view || view->IsAllowClick();
}

template <class T>
T* OpenView() {
    // Searches the current world, not session_'s own, so the two have to be the same world while a
    // run taps.
    for (T* view : engine::World::Current().FindObjectsOfType<T>())
        if (view->IsOpen())
            return view;
    return nullptr;
}

}  // namespace

bool InterfaceTaps::Fail(const std::string& why) {
    failure_ = why;
    return false;
}

void InterfaceTaps::TapAt(float x, float y) { session_.Drag({x, y}, {x, y}); }

bool InterfaceTaps::Tap(engine::ui::Button* button, const std::string& what, double maxSeconds) {
    if (!button)
        return Fail(what + ": no such button");
    // The wait runs frames, and those may destroy the button. The handle then reads as empty, so
    // the condition stays false until time runs out instead of touching a dead object.
    engine::Handle<engine::ui::Button> handle(button);
    if (!session_.RunUntil([&] { return handle && Pressable(handle.Get()); }, maxSeconds))
        return Fail(what + ": the button never became pressable");
    // Measured after the wait, so a button that moved while its view opened is tapped where it is
    // now.
    const glm::vec2 at = engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
    engine::GameObject* top = engine::ui::EventSystem::Of(session_.World()).Raycast(at);
    if (!IsUnder(top, button->GameObject()))
        return Fail(what + ": something else lies over the button (" +
                    (top ? top->Name() : std::string("nothing")) + ")");
    session_.Drag(at, at);
    return true;
}

bool InterfaceTaps::AnswerConsent(double maxWallSeconds) {
    // The limit is wall time because the opening waits on a worker thread: stepped frames can run
    // faster than real time, so a count of frames would not bound the wait.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWallSeconds);
    QuillfenSDK::ConsentView* consent = nullptr;
    while (!(consent = OpenView<QuillfenSDK::ConsentView>())) {
        if (std::chrono::steady_clock::now() > until)
            return Fail("the privacy question never came");
        session_.Step();
    }
    return Tap(consent->AcceptButton(), "privacy question: accept");
}

bool InterfaceTaps::WatchVideo() {
    QuillfenSDK::TestAdView* ad = nullptr;
    // The condition also stores the view it finds, so ad is set once the wait succeeds.
    if (!session_.RunUntil([&] { return (ad = OpenView<QuillfenSDK::TestAdView>()) != nullptr; },
                           2.0))
        return Fail("no rewarded video opened");
    auto* mediation = QuillfenSDK::MediationManager::Instance();
    auto* provider =
        mediation ? dynamic_cast<QuillfenSDK::TestAdProvider*>(mediation->Provider()) : nullptr;
    if (!provider)
        return Fail("no test-ad provider");
    // Two seconds beyond the video's length leave room for frames before the reward is marked.
    if (!session_.RunUntil([&] { return provider->Earned(); },
                           QuillfenSDK::TestAdProvider::VIDEO_SECONDS + 2.0))
        return Fail("the video never reached its end");
    engine::Handle<QuillfenSDK::TestAdView> handle(ad);
    if (!Tap(ad->CloseButton(), "video: close"))
        return false;
    // Either outcome counts as closed: the view was destroyed, or it still exists but is no longer
    // open.
    if (!session_.RunUntil([&] { return !handle || !handle->IsOpen(); }, 2.0))
        return Fail("the video did not close");
    return true;
}
