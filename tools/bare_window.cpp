// The floor under every window figure: the game's own window and GL context (the same SDL
// window, the same context choice) with nothing drawn but a clear, swapped as fast as it goes.
// The window benches run it beside the game, so a figure reads as the game's cost over what
// any window on this machine and driver costs.
//
//   bare_window [--frames 600] [--width 540 --height 960] [--frame-log FILE] [--triangle]
//
// --triangle also draws one flat triangle a frame with the smallest shader there is: the floor
// of a window that draws anything at all. A software driver such as llvmpipe builds machine
// code for its first draw (a compiler that a clear never wakes), and the memory that takes is
// the driver's, not the game's.
//
// Prints the same summary line as the game window ("Drew N frames ... peak memory X MiB").
#include "engine/core/log.h"
#include "engine/platform/process_memory.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/shader.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"A window that only clears and swaps, for the window benches"};
    int frames = 600, width = 540, height = 960;
    std::string frameLog;
    bool triangle = false;
    cli.add_option("--frames", frames, "Frames to draw")->check(CLI::Range(1, 216000));
    cli.add_option("--width", width, "Window width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", height, "Window height")->check(CLI::Range(64, 8192));
    cli.add_option("--frame-log", frameLog, "Write each frame's cost in ms to this file");
    cli.add_flag("--triangle", triangle, "Draw one flat triangle a frame as well");
    CLI11_PARSE(cli, argc, argv);

    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    std::string error;
    auto platform = engine::SdlPlatform::Create(options, &error);
    if (!platform) {
        engine::Log::Error("Cannot open the window: {}", error);
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    engine::Shader flat;
    GLuint vao = 0;
    if (triangle) {
        // Corners made from the vertex index: no buffer to upload.
        const char* vertex =
            "void main() {\n"
            "    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
            "    gl_Position = vec4(p * 0.5, 0.0, 1.0);\n"
            "}\n";
        const char* fragment =
            "out vec4 fragColor;\n"
            "void main() { fragColor = vec4(0.9, 0.5, 0.2, 1.0); }\n";
        if (!flat.Compile(vertex, fragment, &error)) {
            engine::Log::Error("Cannot build the triangle's shader: {}", error);
            return 1;
        }
        glGenVertexArrays(1, &vao);
    }
    std::FILE* log = frameLog.empty() ? nullptr : std::fopen(frameLog.c_str(), "w");
    const double started = platform->Now();
    double frameStart = started, slowest = 0.0;
    int late = 0, frame = 0;
    while (platform->PumpEvents() && frame < frames) {
        // A colour that changes, so no driver can skip the clear as a repeat.
        glClearColor(0.1f, 0.12f, (frame % 2) * 0.01f + 0.15f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (triangle) {
            flat.Use();
            glBindVertexArray(vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        platform->SwapBuffers();
        ++frame;
        const double now = platform->Now();
        const double spent = now - frameStart;
        frameStart = now;
        if (log)
            std::fprintf(log, "%d %.3f 1\n", frame, spent * 1000.0);
        if (frame > 1) {
            slowest = std::max(slowest, spent);
            late += spent > 1.0 / 60.0 ? 1 : 0;
        }
    }
    if (log)
        std::fclose(log);
    if (vao)
        glDeleteVertexArrays(1, &vao);
    const double seconds = platform->Now() - started;
    engine::Log::Info(
        "Drew {} frames in {:.2f} s ({:.1f} a second, slowest {:.1f} ms, {} over 1/60 s); peak "
        "memory {:.1f} MiB",
        frame, seconds, seconds > 0 ? frame / seconds : 0.0, slowest * 1000.0, late,
        engine::PeakResidentBytes() / (1024.0 * 1024.0));
    return 0;
}
