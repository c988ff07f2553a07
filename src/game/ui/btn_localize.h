#pragma once
// One language of the picker: a button with the language's name and a tick shown while it is
// the language in use. Pressing it hides the picker, stores the language, lets the settings
// view show the new name, moves the tick here and announces UPDATE_LANGUAGE.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "game/core/configs.h"

class LanguagePickerHost;
class ViewLanguage;

class BtnLocalize : public engine::Behaviour {
  public:
    Configs::TYPE_COUNTRY TypeCountry() const { return _type_Country; }
    // Authoring: the language and the tick object.
    void SetTypeCountry(Configs::TYPE_COUNTRY type) { _type_Country = type; }
    void SetTick(engine::GameObject* tick);

    // Remembers the settings view and the list this button belongs to.
    void Init(LanguagePickerHost* st, ViewLanguage* viewLanguage);
    void SetActiveTick(bool isActive);
    bool IsTickShown() const;
    // The button's press.
    void OnclickLocalize();

  private:
    Configs::TYPE_COUNTRY _type_Country = Configs::TYPE_COUNTRY::ENGLISH;
    engine::Handle<engine::GameObject> _tick;
    LanguagePickerHost* _settings = nullptr;
    ViewLanguage* viewlg = nullptr;
};
