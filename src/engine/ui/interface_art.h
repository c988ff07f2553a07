#pragma once
// Makes the interface's own pictures ready, once at start-up: icons from the icon font become
// "icon/<name>" sprites (drawn on first use), and every rig under content/rigs is read and its
// pictures rasterized into the sprite library. A refused rig is reported in one line and the
// program goes on without it.
namespace engine::ui {

void PrepareInterfaceArt();

}  // namespace engine::ui
