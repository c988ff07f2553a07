#pragma once
// What a surface looks like: a base color, an optional texture name and a few flags the renderer
// reads. Materials are shared by pointer, so changing one recolors every renderer using it.
#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};  // linear-space RGBA
    std::string texture;    // empty: untextured
    bool unlit = false;     // ignores lighting (icons, masks, effects)
    bool transparent = false;

    static std::shared_ptr<Material> Make(std::string name, glm::vec4 color) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

// sRGB hex like 0xE5484D to a linear color the lighting math expects.
glm::vec4 ColorFromHex(unsigned rgb, float alpha = 1.0f);

}  // namespace engine
