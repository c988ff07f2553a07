#include "engine/platform/sdl_platform.h"

#include "engine/ui/input_field.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/input.h"
#include "engine/platform/system_language.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {
// How hard the motor runs; the game only chooses how long.
constexpr float kRumbleStrength = 0.75f;

// Graphics memory in megabytes as the driver tells it: Mesa's renderer query under GLX, the
// vendors' memory-info extensions otherwise; 0 when none answers.
int QueryGraphicsMemory() {
    using QueryMesa = int (*)(int attribute, unsigned int* value);
    constexpr int kVideoMemoryMesa = 0x8187;  // GLX_RENDERER_VIDEO_MEMORY_MESA
    if (auto query = reinterpret_cast<QueryMesa>(
            SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"))) {
        unsigned int megabytes = 0;
        if (query(kVideoMemoryMesa, &megabytes) && megabytes > 0)
            return static_cast<int>(megabytes);
    }
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kib = 0;
        glGetIntegerv(0x9048, &kib);  // GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
        if (kib > 0)
            return kib / 1024;
    }
    return 0;
}
// Seen as the window or page is hidden or shown, as SDL learns of it rather than at the next
// frame: a hidden browser page makes no more frames until it is shown, and its music must
// stop at once.
int WatchVisibility(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT)
        return 0;
    const bool hidden = e->window.event == SDL_WINDOWEVENT_HIDDEN;
    if (!hidden && e->window.event != SDL_WINDOWEVENT_SHOWN)
        return 0;
    AudioDevice::SetOutOfSight(hidden);
    if (World::HasCurrent())
        World::Current().NotifyApplicationPause(hidden);
    return 0;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options, std::string* error) {
    auto fail = [error](std::string why) -> std::unique_ptr<SdlPlatform> {
        Log::Error("Cannot open the game window: {}", why);
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    SDL_SetMainReady();
    // A touch is handled as a touch; without these SDL would also send it as a mouse click
    // (or a click as a touch) and every tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("SDL video: ") + SDL_GetError());

    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    unsigned flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    GlWindowRequest request{options.title.c_str(), options.width, options.height, flags,
                            options.samples};
    request.multisampleInSoftware = options.multisampleInSoftware;
    GlWindow gl;
    std::string why;
    if (!CreateGlWindow(request, &gl, &why)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(why);
    }
    p->window_ = gl.window;
    p->context_ = gl.context;
    p->gles_ = gl.gles;
    p->samples_ = gl.samples;
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    p->startCounter_ = SDL_GetPerformanceCounter();
    SDL_AddEventWatch(WatchVisibility, nullptr);

    // Haptics are optional: most desktops have none and that is not an error.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        p->hapticsInitialized_ = true;
        if (SDL_NumHaptics() > 0) {
            p->haptic_ = SDL_HapticOpen(0);
            if (p->haptic_ && SDL_HapticRumbleInit(p->haptic_) != 0) {
                SDL_HapticClose(p->haptic_);
                p->haptic_ = nullptr;
            }
        }
    }
    glm::ivec2 size = p->DrawableSize();
    const GLubyte* renderer = glGetString(GL_RENDERER);
    Log::Info("Window {}x{} (drawable {}x{}), {} on {}, {} ({}x multisampling)", options.width,
              options.height, size.x, size.y, p->gles_ ? "OpenGL ES" : "OpenGL",
              SDL_GetCurrentVideoDriver(),
              renderer ? reinterpret_cast<const char*>(renderer) : "unknown renderer", gl.samples);
    DeviceInfo::SetGraphicsMemoryMegabytes(QueryGraphicsMemory());
    p->SyncScreenSize();
    return p;
}

SdlPlatform::~SdlPlatform() {
    SDL_DelEventWatch(WatchVisibility, nullptr);
    AudioDevice::SetOutOfSight(false);
    if (haptic_)
        SDL_HapticClose(haptic_);
    if (hapticsInitialized_)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    GlWindow gl{window_, context_, gles_, samples_};
    DestroyGlWindow(&gl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Scales by the ratio of drawable to window, read afresh on each call so a resize needs no
// bookkeeping. With a 540x960 window and a 1080x1920 drawable, the top-left point (0, 0) becomes
// (0.5 * 2, 959.5 * 2) = (1, 1919). A window side of 0 falls back to a scale of 1 instead of
// dividing by zero.
glm::vec2 SdlPlatform::ToDrawable(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    glm::ivec2 d = DrawableSize();
    float sx = ww > 0 ? static_cast<float>(d.x) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(d.y) / wh : 1.0f;
    // Event coordinates name a pixel; its centre is half a pixel in, and y flips so the
    // bottom row is 0.
    return {(windowX + 0.5f) * sx, (static_cast<float>(wh) - windowY - 0.5f) * sy};
}

void SdlPlatform::SyncScreenSize() {
    if (!World::HasCurrent())
        return;
    glm::ivec2 d = DrawableSize();
    World& world = World::Current();
    // SetScreenSize is called only on a real change, though this check runs at every PumpEvents.
    if (world.ScreenWidth() != d.x || world.ScreenHeight() != d.y)
        world.SetScreenSize(d.x, d.y);
}

void SdlPlatform::OnWindowEvent(unsigned char event) {
    if (!World::HasCurrent())
        return;
    World& world = World::Current();
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: world.NotifyApplicationFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: world.NotifyApplicationFocus(false); break;
        // A minimized window is as good as in the background; restoring brings it back (a
        // restore from maximized repeats "not paused" and tells no one).
        case SDL_WINDOWEVENT_MINIMIZED: world.NotifyApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: world.NotifyApplicationPause(false); break;
        default: break;
    }
}

void SdlPlatform::TellPause(bool paused) {
    if (World::HasCurrent())
        World::Current().NotifyApplicationPause(paused);
}

bool SdlPlatform::PumpEvents() {
    Input::BeginFrame();
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_WINDOWEVENT: OnWindowEvent(e.window.event); break;
            // Sent on phones and tablets as the app leaves or takes back the screen.
            case SDL_APP_WILLENTERBACKGROUND: TellPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: TellPause(false); break;
            case SDL_TEXTINPUT: ui::InputField::OnTextInput(e.text.text); break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    ui::InputField::OnKeyBackspace();
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    ui::InputField::OnKeySubmit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::Press(ToDrawable(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::Release(ToDrawable(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::Move(ToDrawable(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Only the first finger down drives the pointer until it lifts; touch
                // positions are normalized to the window.
                glm::ivec2 d = DrawableSize();
                glm::vec2 p(e.tfinger.x * d.x, (1.0f - e.tfinger.y) * d.y);
                long long finger = static_cast<long long>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) {
                    primaryFinger_ = finger;
                    Input::Press(p);
                } else if (finger == primaryFinger_) {
                    if (e.type == SDL_FINGERUP) {
                        primaryFinger_ = -1;
                        Input::Release(p);
                    } else if (e.type == SDL_FINGERMOTION) {
                        Input::Move(p);
                    }
                }
                break;
            }
            default: break;
        }
    }
    // The system keyboard (and its input method) is up only while a text field has focus.
    const bool wantsText = ui::InputField::WantsTextInput();
    if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wantsText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    // Also covers resizes and a world made after the window opened.
    SyncScreenSize();
    return keepRunning;
}

void SdlPlatform::InjectMouseButton(bool down, glm::vec2 at) {
    // Zeroing the event leaves its mouse id at 0, not SDL_TOUCH_MOUSEID, so PumpEvents accepts it
    // as a real click.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // Event coordinates are whole points, so the fraction is cut off: 10.9 becomes 10.
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void SdlPlatform::SwapBuffers() { SDL_GL_SwapWindow(window_); }

glm::ivec2 SdlPlatform::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::string SdlPlatform::SystemLanguage() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales)
        return "Unknown";
    // The first preference the game can name wins.
    std::string name = "Unknown";
    // SDL ends the list with an entry whose language is null. The country may be null as well, and
    // then the language code stands alone.
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        if (l->country)
            code += std::string("_") + l->country;
        // Each pass overwrites the name, so when no entry can be named the last lookup still
        // leaves "Unknown".
        name = LanguageNameFromCode(code);
        if (name != "Unknown")
            break;
    }
    // The list is one allocation, so a single free releases its strings too; the name is already a
    // copy.
    SDL_free(locales);
    return name;
}

bool SdlPlatform::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("Could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

bool SdlPlatform::Vibrate(int milliseconds) {
    if (!haptic_)
        return false;
    // Negative lengths become 0 before the unsigned cast; otherwise -1 would turn into 4294967295,
    // which SDL takes as an endless rumble.
    return SDL_HapticRumblePlay(haptic_, kRumbleStrength,
                                static_cast<Uint32>(milliseconds > 0 ? milliseconds : 0)) == 0;
}

double SdlPlatform::Now() const {
    // Subtracting while both counters are still integers keeps the full tick precision; the
    // division by ticks per second then gives seconds.
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine
