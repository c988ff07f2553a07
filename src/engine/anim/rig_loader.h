#pragma once
// Reads rigs from JSON files (content/rigs/<name>.json). A file that is not a rig is refused
// with one error line naming the file, the field and the problem, and the rig reads as none:
// a widget showing it draws nothing and the game goes on.
//
// The format, in short (every field but "bones" may be left out):
//   { "size": [w, h],
//     "images": { "<image>": { "size": [w, h], "shapes": [ <shape>, ... ] } },
//     "bones": [ { "name": "body", "parent": "root", "position": [x, y], "rotation": deg,
//                  "scale": s | [sx, sy], "alpha": a, "image": "<image>" | "sprite": "<name>",
//                  "size": [w, h], "pivot": [px, py], "color": "#RRGGBB[AA]" } ],
//     "animations": { "<name>": { "duration": s,
//         "bones": { "<bone>": { "rotate": [[t, deg, "Ease"]], "translate": [[t, x, y, "Ease"]],
//                                "scale": [[t, s | sx, sy, "Ease"]], "alpha": [[t, a, "Ease"]] } }
//                                } } }
// A shape is one of {"circle": [x, y, r]}, {"ellipse": [x, y, rx, ry]},
// {"rect": [x0, y0, x1, y1], "radius": r}, {"polygon": [[x, y], ...]}, {"line": [[x, y], ...]},
// {"text": "...", "at": [x, y], "size": s}, with "fill", "fill2" (bottom of a gradient),
// "stroke" and "width". A key's ease (one of the tween eases by name, "Linear" when left out)
// shapes the way to the next key.
#include "engine/anim/rig_data.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class RigLoader {
  public:
    // The rig in a file, or null with the one-line reason logged (and in *error).
    static std::shared_ptr<const RigData> LoadFile(const std::string& path,
                                                   std::string* error = nullptr);
    // The rig in a parsed document; `label` names the file in the error.
    static std::shared_ptr<const RigData> Parse(const nlohmann::json& doc, const std::string& name,
                                                const std::string& label,
                                                std::string* error = nullptr);
};

}  // namespace engine
