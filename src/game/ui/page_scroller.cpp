/*
 * Moves a ScrollRect between equally wide pages, using its normalized position from 0 to 1. Drags,
 * direct calls and the auto-slide routine lead to ScrollToPage, which clamps the page and starts
 * one snap tween. While a snap runs, _targetPage is ahead of _currentPage; the two meet again when
 * it completes or when a new drag cuts it short. A drag also stops the auto slide, which a second
 * routine restarts after a pause.
 */
#include "game/ui/page_scroller.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

using engine::ui::RectTransform;
using engine::ui::ScrollRect;

void PageScroller::Awake() {
    _scrollRect = GameObject()->GetComponentInChildren<ScrollRect>(true);
    if (ScrollRect* s = _scrollRect.Get()) {
        // The listeners capture this, so their ids are kept for OnDestroy to remove them.
        _beginListener = s->onBeginDrag.AddListener([this] { OnBeginDrag(); });
        _endListener = s->onEndDrag.AddListener([this] { OnEndDrag(); });
    }
}

void PageScroller::OnDestroy() {
    if (ScrollRect* s = _scrollRect.Get()) {
        s->onBeginDrag.RemoveListener(_beginListener);
        s->onEndDrag.RemoveListener(_endListener);
    }
}

void PageScroller::OnEnable() {
    if (_isAutoSlide)
        StartAutoSlide();
}

void PageScroller::OnDisable() {
    _snap.Kill();
    StopAllRoutines();
}

RectTransform* PageScroller::Rect() const {
    ScrollRect* s = _scrollRect.Get();
    return s ? s->Viewport() : nullptr;
}

RectTransform* PageScroller::Content() const {
    ScrollRect* s = _scrollRect.Get();
    return s ? s->Content() : nullptr;
}

int PageScroller::GetPageCount() const {
    RectTransform* view = Rect();
    RectTransform* content = Content();
    if (!view || !content || view->Rect().Width() <= 0.0f)
        return 0;
    // Rounded to nearest with ties to even (the default rounding mode).
    float pages = std::nearbyint(content->Rect().Width() / view->Rect().Width());
    // Content 2160 wide in a 720 wide view makes 3 pages, so the result is 2, the last index and
    // not the number of pages.
    return static_cast<int>(pages) - 1;
}

float PageScroller::PageWidth() const {
    int last = GetPageCount();
    // With a last index of 2 the step is 0.5, which puts the pages at 0, 0.5 and 1.
    return last > 0 ? 1.0f / static_cast<float>(last) : 0.0f;
}

float PageScroller::GetTargetPagePosition(int page) const {
    return static_cast<float>(page) * PageWidth();
}

int PageScroller::ClampPage(int page) const {
    // GetPageCount can be -1 when the content is much narrower than the view; the inner max keeps
    // the bounds of clamp in order.
    return std::clamp(page, 0, std::max(0, GetPageCount()));
}

float PageScroller::Position() const {
    ScrollRect* s = _scrollRect.Get();
    return s ? s->HorizontalNormalizedPosition() : 0.0f;
}

bool PageScroller::IsSnapping() const { return _snap.IsActive(); }

void PageScroller::SetPage(int index) {
    index = ClampPage(index);
    _snap.Kill();
    if (ScrollRect* s = _scrollRect.Get())
        s->SetHorizontalNormalizedPosition(GetTargetPagePosition(index));
    _currentPage = _targetPage = index;
    OnPageChangeEnded.Invoke(0, index);
}

void PageScroller::ScrollToPage(int page) {
    ScrollRect* s = _scrollRect.Get();
    if (!s)
        return;
    page = ClampPage(page);
    _targetPage = page;
    float target = GetTargetPagePosition(page);
    // Snapping back to the same page is not announced as a start, though its completion still
    // raises the end event.
    if (page != _currentPage)
        OnPageChangeStarted.Invoke(_currentPage, page);
    _snap.Kill();
    s->StopMovement();
    // Interface motion: the slide keeps its pace whatever the game's time scale.
    _snap = engine::Tweens::To([s] { return s->HorizontalNormalizedPosition(); },
                               [s](float v) { s->SetHorizontalNormalizedPosition(v); }, target,
                               _snapDuration, GameObject())
                .SetUpdate(true)
                .OnComplete([this] {
                    // Raised before _currentPage moves on, so the event can name the page being
                    // left.
                    OnPageChangeEnded.Invoke(_currentPage, _targetPage);
                    _currentPage = _targetPage;
                });
}

void PageScroller::OnBeginDrag() {
    // OnEndDrag compares against this position to tell which way the drag went.
    _startNormalizedPosition = Position();
    StopAutoSlide();
    // The finger takes over from a snap under way: that change ends here, where it stands.
    _snap.Kill();
    // Without this, OnEndDrag would measure the drag from the page the interrupted snap had
    // already left.
    if (_currentPage != _targetPage) {
        OnPageChangeEnded.Invoke(_currentPage, _targetPage);
        _currentPage = _targetPage;
    }
}

void PageScroller::OnEndDrag() {
    float x = Position();
    float w = PageWidth();
    int c = _currentPage;
    float d = _minDeltaDrag;
    // A page turns once the drag passes _minDeltaDrag of a page in its own direction. On page 1 of
    // three, with a step of 0.5 and a delta of 0.1, the limits are 0.55 and 0.45: ending at 0.56
    // goes to page 2, ending at 0.53 returns to page 1.
    if (x > _startNormalizedPosition && x > (c + d) * w)
        ScrollToPage(c + 1);
    else if (x <= _startNormalizedPosition && x < (c - d) * w)
        ScrollToPage(c - 1);
    else
        ScrollToPage(c);
    if (_isAutoSlide && IsActiveAndEnabled())
        _resume = StartRoutine(ResumeAutoSlide());
}

void PageScroller::StartAutoSlide() {
    // Ends a running loop and a pending resume first, so two loops never advance the pages
    // together.
    StopAutoSlide();
    _autoSlide = StartRoutine(AutoSlide());
}

void PageScroller::StopAutoSlide() {
    StopRoutine(_autoSlide);
    StopRoutine(_resume);
}

engine::Routine PageScroller::AutoSlide() {
    for (;;) {
        co_await engine::Wait(_autoSlideInterval);
        int next = _currentPage + 1;
        // GetPageCount is the last index, so only a step beyond the last page wraps to 0.
        ScrollToPage(next > GetPageCount() ? 0 : next);
    }
}

engine::Routine PageScroller::ResumeAutoSlide() {
    co_await engine::Wait(_autoSlideWaitTime);
    // Started directly, because StartAutoSlide would stop _resume, the routine running this line.
    // The new loop begins with its own wait, so with the defaults the first advance comes about 7
    // + 3 = 10 seconds after the drag.
    _autoSlide = StartRoutine(AutoSlide());
}
