/*
 * Writes a number to its label at once or through a routine that takes one step a frame. Both ways
 * end in Show, which records the number before writing it, so a language change rewrites what is
 * on screen. A new value stops a count under way before anything else happens.
 */
#include "game/ui/animate_text.h"

#include "engine/core/time.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"

#include <algorithm>
#include <cmath>

engine::ui::Text* AnimateText::MyTex() {
    if (!_text)
        _text = GameObject()->GetComponent<engine::ui::Text>();
    return _text.Get();
}

std::string AnimateText::Format(int64_t value) {
    return value == 0 ? "0" : Utils::FormatNumber(value, UserData::LanguageId());
}

void AnimateText::OnEnable() {
    if (!_listening)
        EventManager::OnUpdateLanguage.Add(this, &AnimateText::OnLanguage);
    _listening = true;
}

void AnimateText::OnDisable() {
    if (_listening)
        EventManager::OnUpdateLanguage.Remove(this, &AnimateText::OnLanguage);
    _listening = false;
}

void AnimateText::OnLanguage() {
    // A count under way writes its own next step.
    if (_shown && !IsCounting())
        Show(_currentValue);
}

void AnimateText::Show(int value) {
    _currentValue = value;
    _shown = true;
    if (engine::ui::Text* text = MyTex())
        text->SetText(Format(value));
}

void AnimateText::SetText(int value, bool isAnimate) {
    StopRoutine(_count);
    if (isAnimate && GameObject()->ActiveInHierarchy()) {
        _count = StartRoutine(Count(value));
        return;
    }
    Show(value);
}

engine::Routine AnimateText::Count(int value) {
    // Starts from the last step shown, not the old target: a count to 100 cut off at 40 goes on
    // from 40.
    const int start = _currentValue;
    double elapsed = 0.0;
    co_await engine::NextFrame();
    while (true) {
        elapsed += engine::Time::DeltaTime();
        // Held at 1, so a long last frame still lands on value itself. Counting from 10 down to 0,
        // a quarter of the way gives 7.5 and shows 8.
        const double t = std::clamp(elapsed / DURATION, 0.0, 1.0);
        // Rounded up; the tolerance keeps summed frame times (2/60 reads 0.0333...4) from
        // lifting a whole number to the next one.
        Show(static_cast<int>(std::ceil(start + (value - start) * t - 1e-6)));
        if (t >= 1.0)
            break;
        co_await engine::NextFrame();
    }
}
