/*
 * Installs the icon sprites, then loads the rigs; a static flag makes each call after the first
 * return at once.
 */
#include "engine/ui/interface_art.h"

#include "engine/anim/rig_library.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/icon_font.h"

namespace engine::ui {

void PrepareInterfaceArt() {
    static bool done = false;
    if (done)
        return;
    done = true;
    IconFont::Shared().InstallSprites(SpriteLibrary::Shared());
    RigLibrary::Shared().LoadAll();
}

}  // namespace engine::ui
