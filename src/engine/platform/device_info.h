#pragma once
// What the machine has: its memory, its graphics memory as the driver reports it, and how long
// this process has been running (start-up measurements count from the process's own start).
namespace engine {

class DeviceInfo {
  public:
    // Physical memory in megabytes; 0 where the system does not say.
    static int SystemMemoryMegabytes();
    // Graphics memory in megabytes as the GL driver reported it when the window opened; 0
    // without a window or when the driver does not say.
    static int GraphicsMemoryMegabytes();
    static void SetGraphicsMemoryMegabytes(int megabytes);
    // Seconds since the kernel started this process (10 ms steps on Linux; in a browser, since
    // the page's navigation began); negative where the system does not say.
    static double SecondsSinceProcessStart();
};

// The application's frame settings: the frame rate the window loop paces itself to, the
// vertical sync interval (0: off) and whether more than one finger is taken.
struct FrameSettings {
    int targetFrameRate = 60;
    int vSyncCount = 0;
    bool multiTouchEnabled = true;

    static FrameSettings& Current();
};

}  // namespace engine
