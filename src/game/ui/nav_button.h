#pragma once
// One round tab of the home screen's navigation bar. Selecting it raises the tab (the
// "IsSelect" state) and plays its icon's "on" animation; deselecting plays "off". A press
// asks the home screen to open the tab's page, which then toggles every tab.
#include "game/core/singleton.h"

#include <functional>
#include <string>

class NavButton : public engine::Behaviour {
  public:
    // Plays an animation of the tab's icon by name on its first track, once.
    using IconAnimation = std::function<void(const std::string& name)>;

    void SetIndex(int index) { _index = index; }
    int Index() const { return _index; }
    void SetPreviewAnim(IconAnimation play) { _previewAnim = std::move(play); }
    // The home screen's page opener (HomeController.OnNavigateView).
    void SetNavigator(std::function<void(int)> navigate) { _navigate = std::move(navigate); }

    bool IsSelected() const { return _isSelected; }
    // The animator's "IsSelect" state.
    bool IsSelect() const { return _isSelect; }

    void ToggleSelect(bool select);
    void OnClick();

    // How far a selected tab grows.
    static constexpr float kSelectedScale = 1.15f;

  private:
    int _index = 0;
    IconAnimation _previewAnim;
    std::function<void(int)> _navigate;
    bool _isSelected = false;
    bool _isSelect = false;
};
