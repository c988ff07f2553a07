#pragma once
// Whether the platform can tell, before any window exists, that OpenGL will be drawn by a
// software rasterizer. The desktop cannot (a hidden probe context finds out); a page can ask
// a throwaway canvas, and must, since its one canvas keeps the first context's attributes: a
// probe context made on it would fix multisampling for good.
namespace engine {

enum class SoftwareGlHint {
    Unknown,   // only a context will tell
    Software,  // a CPU rasterizer
    Hardware,
};

SoftwareGlHint SoftwareGlBeforeWindow();

}  // namespace engine
