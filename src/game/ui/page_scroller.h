#pragma once
// Turns a horizontal scrolling list whose content is a row of equally wide pages into a paged
// view: after a drag it snaps to the nearest sensible page, it can be sent to a page, and it
// can advance through the pages on its own. Page changes are announced at their start and end
// (a page indicator or the nav bar listens).
//
// The list is the first ScrollRect among the object's children (the object's own counts). Its
// coasting is stopped when a drag ends, so the snap alone moves it. Targets past either end
// (a drag beyond the last page) are kept within the pages.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_handle.h"
#include "game/core/callback_list.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

class PageScroller : public engine::Behaviour {
  public:
    // (from page, to page)
    CallbackList<int, int> OnPageChangeStarted;
    CallbackList<int, int> OnPageChangeEnded;

    float _minDeltaDrag = 0.1f;
    float _snapDuration = 0.3f;
    bool _isAutoSlide = false;
    float _autoSlideWaitTime = 7.0f;
    float _autoSlideInterval = 3.0f;

    engine::ui::RectTransform* Rect() const;
    engine::ui::RectTransform* Content() const;
    engine::ui::ScrollRect* ScrollList() const { return _scrollRect.Get(); }

    // The index of the last page: content width over the visible width, rounded to the
    // nearest (ties to even), minus one.
    int GetPageCount() const;
    // The list's horizontal normalized position that shows a page.
    float GetTargetPagePosition(int page) const;

    // Jumps to a page without animation.
    void SetPage(int index);
    // Slides to a page over _snapDuration.
    void ScrollToPage(int page);
    // The user began and ended dragging the list (wired to the list's own drag events).
    void OnBeginDrag();
    void OnEndDrag();

    int CurrentPage() const { return _currentPage; }
    int TargetPage() const { return _targetPage; }
    bool IsSnapping() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float Position() const;
    // 1 / GetPageCount(), or 0 for a single page (every page at position 0).
    float PageWidth() const;
    int ClampPage(int page) const;
    void StartAutoSlide();
    void StopAutoSlide();
    engine::Routine AutoSlide();
    engine::Routine ResumeAutoSlide();

    engine::Handle<engine::ui::ScrollRect> _scrollRect;
    int _currentPage = 0;
    int _targetPage = 0;
    float _startNormalizedPosition = 0.0f;
    engine::TweenHandle _snap;
    engine::RoutineHandle _autoSlide;
    engine::RoutineHandle _resume;
    int _beginListener = -1;
    int _endListener = -1;
};
