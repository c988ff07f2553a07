#pragma once
// Keeps one finished picture of the world's cameras and draws it again in their place. While
// nothing in the world moves (a view that stops the game clock is up), the cameras' picture is
// the same every frame; on a software rasterizer, drawing the whole lot again under a popup
// costs more than the popup itself. The picture is copied from the framebuffer once, then
// drawn back as one screen-sized copy of its pixels, so the interface drawn over it looks
// exactly as over the live world. On a GPU both copies are framebuffer blits; only a
// multisampled target, which a blit cannot write, needs the copy program, built the first time
// one does (a program is about a megabyte in a software driver). A software rasterizer turns
// a blit to or from the window into a shader it builds on first use, 10 to 30 ms on a launch's
// frame: there the picture is read into memory and uploaded (two copies of its bytes) and drawn
// back with the copy program, built with the renderer's other programs. The picture's storage
// is kept for a few seconds after it is let go, for the next picture, then freed, as a popup
// that stops the clock is up for a short while.
//
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context; destroy it while the context lives.
#include "engine/render/shader.h"

#include <glm/glm.hpp>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace engine {

class WorldPictureHold {
  public:
    WorldPictureHold() = default;
    ~WorldPictureHold();
    WorldPictureHold(const WorldPictureHold&) = delete;
    WorldPictureHold& operator=(const WorldPictureHold&) = delete;

    // Builds now what a software rasterizer draws the picture back with, beside the renderer's
    // own programs: the compiler is let go once they are built, and a program built later
    // brings it back (several MiB). Nothing on a GPU.
    void BuildWithTheOthers();
    // Whether a picture of this size is held.
    bool Holds(int width, int height) const {
        return held_ && width == width_ && height == height_;
    }
    // Copies the color of framebuffer `from` (the one being drawn to; multisampled is fine),
    // width x height pixels from its corner, and leaves `from` bound for drawing.
    void Capture(unsigned from, int width, int height);
    // Draws the held picture over the whole bound framebuffer of the held size, but for the
    // boxes in `hidden` (screen pixels) that what is drawn next paints wholly opaque; false
    // (nothing drawn, the picture let go) when it cannot, so the caller draws the world instead.
    bool Draw(const std::vector<std::array<glm::vec2, 2>>& hidden = {});
    // Forgets the picture (the world moves again); its storage is freed by a later call once
    // it has been let go for the time KeepUnusedFor gives (3 s unless told).
    void Release();
    // Forgets the picture and frees its storage now.
    void FreeStorage();
    // Whether storage for a picture is allocated (held or kept for the next).
    bool HasStorage() const { return fbo_ != 0; }

    void KeepUnusedFor(std::chrono::milliseconds keep) { keptUnused_ = keep; }

  private:
    bool Allocate(int width, int height);
    // The program for a multisampled target, built on first need; false when it fails.
    bool CopyProgram();
    // Asks once whether the context draws on the CPU.
    void KnowTheRasterizer();
    // The picture read from `from` through memory, a strip of rows at a time.
    void CopyThroughMemory(unsigned from, int width, int height);

    Shader copy_;
    std::vector<std::array<glm::vec2, 2>> shown_;
    unsigned fbo_ = 0, color_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
    int allocatedWidth_ = 0, allocatedHeight_ = 0;
    bool held_ = false;
    // Let go and since when: the storage is kept a while for the next picture.
    bool letGo_ = false;
    std::chrono::steady_clock::time_point letGoAt_;
    std::chrono::milliseconds keptUnused_{3000};
    bool copyFailed_ = false;
    // Whether the context draws on the CPU (asked once).
    bool software_ = false, softwareKnown_ = false;
};

}  // namespace engine
