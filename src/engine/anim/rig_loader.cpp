/*
 * Builds a RigData from JSON, checking each field as it is read. The small readers at the top take
 * a value and its path in the document, and call Fail with that path when the value does not fit.
 * Fail throws a RigError, which unwinds out of ParseRig to RigLoader::Parse, where it becomes one
 * line of text for Refuse to log and return as null. A half-built rig therefore never reaches the
 * caller. LoadFile only reads the document and takes the rig's name from the file stem.
 */
#include "engine/anim/rig_loader.h"

#include "engine/core/log.h"
#include "engine/resource/json_reader.h"

#include <filesystem>

namespace engine {
namespace {

using nlohmann::json;

// A problem at a field; caught at the top and turned into the one error line.
struct RigError {
    std::string field;
    std::string problem;
};

// Being noreturn lets callers treat the lines after a failed check as unreachable: EaseByName ends
// without a return, and ParseRig leaves its channel variable unset on the failing branch.
[[noreturn]] void Fail(const std::string& field, const std::string& problem) {
    throw RigError{field, problem};
}

float Number(const json& j, const std::string& field) {
    if (!j.is_number())
        Fail(field, "expected a number");
    double v = j.get<double>();
    if (!std::isfinite(v))
        Fail(field, "expected a finite number");
    return static_cast<float>(v);
}

// Only a missing key yields the fallback. A key that is present with the wrong type, null
// included, is still an error, and the other Opt readers work the same way.
float OptNumber(const json& obj, const char* key, const std::string& at, float fallback) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Number(*it, at + "." + key);
}

glm::vec2 Vec2(const json& j, const std::string& field) {
    if (!j.is_array() || j.size() != 2)
        Fail(field, "expected [x, y]");
    return {Number(j[0], field + "[0]"), Number(j[1], field + "[1]")};
}

glm::vec2 OptVec2(const json& obj, const char* key, const std::string& at, glm::vec2 fallback) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Vec2(*it, at + "." + key);
}

std::string Str(const json& j, const std::string& field) {
    if (!j.is_string())
        Fail(field, "expected a text");
    return j.get<std::string>();
}

glm::vec4 Color(const json& j, const std::string& field) {
    glm::vec4 c;
    // The type test comes first because get<std::string> would throw the JSON library's own error
    // on a non-string, losing the field path.
    if (!j.is_string() || !ParseHexColor(j.get<std::string>(), c))
        Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return c;
}

glm::vec4 OptColor(const json& obj, const char* key, const std::string& at, glm::vec4 fallback) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Color(*it, at + "." + key);
}

void RequireObject(const json& j, const std::string& field) {
    if (!j.is_object())
        Fail(field, "expected an object");
}

Ease EaseByName(const std::string& name, const std::string& field) {
    // The loop relies on InOutBounce being the last enumerator and on the values running from 0
    // without gaps; an ease declared after it would not be found by name.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
        if (name == EaseName(static_cast<Ease>(i)))
            return static_cast<Ease>(i);
    Fail(field, "unknown ease \"" + name + "\"");
}

// The index goes into the path, so a bad y in the third point of a polygon is reported at
// "polygon[2][1]".
std::vector<glm::vec2> Points(const json& j, const std::string& field, size_t least) {
    if (!j.is_array() || j.size() < least)
        Fail(field, "expected a list of at least " + std::to_string(least) + " [x, y] points");
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < j.size(); ++i)
        out.push_back(Vec2(j[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

// The first shape key found in the order below decides the kind; a second one in the same object
// is ignored. Colours and stroke width are read afterwards because they are common to the kinds,
// though their defaults and checks depend on the kind.
VectorShape ParseShape(const json& j, const std::string& at) {
    RequireObject(j, at);
    VectorShape s;
    // Reads exactly n numbers. The key must exist, since operator[] on a const json does not
    // insert a missing one; each caller tests contains first.
    auto arr = [&](const char* key, size_t n) {
        const json& v = j[key];
        std::string f = at + "." + key;
        if (!v.is_array() || v.size() != n)
            Fail(f, "expected " + std::to_string(n) + " numbers");
        std::vector<float> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(Number(v[i], f + "[" + std::to_string(i) + "]"));
        return out;
    };
    if (j.contains("circle")) {
        auto v = arr("circle", 3);
        s.kind = VectorShapeKind::Circle;
        s.center = {v[0], v[1]};
        s.radii = glm::vec2(v[2]);
    } else if (j.contains("ellipse")) {
        auto v = arr("ellipse", 4);
        s.kind = VectorShapeKind::Ellipse;
        s.center = {v[0], v[1]};
        s.radii = {v[2], v[3]};
    } else if (j.contains("rect")) {
        auto v = arr("rect", 4);
        s.kind = VectorShapeKind::Rect;
        // The two corners may come in either order: [10, 0, 2, 5] gives min (2, 0) and max (10,
        // 5).
        s.min = glm::min(glm::vec2(v[0], v[1]), glm::vec2(v[2], v[3]));
        s.max = glm::max(glm::vec2(v[0], v[1]), glm::vec2(v[2], v[3]));
        s.corner = OptNumber(j, "radius", at, 0.0f);
    } else if (j.contains("polygon")) {
        s.kind = VectorShapeKind::Polygon;
        s.points = Points(j["polygon"], at + ".polygon", 3);
    } else if (j.contains("line")) {
        s.kind = VectorShapeKind::Line;
        s.points = Points(j["line"], at + ".line", 1);
    } else if (j.contains("text")) {
        s.kind = VectorShapeKind::Text;
        s.text = Str(j["text"], at + ".text");
        s.center = OptVec2(j, "at", at, glm::vec2(0.0f));
        s.textSize = OptNumber(j, "size", at, 32.0f);
        if (s.textSize <= 0.0f)
            Fail(at + ".size", "must be above 0");
    } else {
        Fail(at, "expected one of circle, ellipse, rect, polygon, line, text");
    }
    s.fill = OptColor(j, "fill", at, glm::vec4(0.0f));
    s.fillBottom = OptColor(j, "fill2", at, glm::vec4(0.0f));
    s.stroke = OptColor(j, "stroke", at, glm::vec4(0.0f));
    // A line gets a width of 4 when none is given; other kinds get 0.
    s.strokeWidth = OptNumber(j, "width", at, s.kind == VectorShapeKind::Line ? 4.0f : 0.0f);
    if (s.strokeWidth < 0.0f)
        Fail(at + ".width", "must not be negative");
    // A shape with no visible paint is refused as a mistake in the file. Alpha is what counts, so
    // a fill of "#FF000000" is the same as no fill. Lines and texts are exempt and pass with
    // neither colour.
    if (s.kind != VectorShapeKind::Line && s.kind != VectorShapeKind::Text && s.fill.a <= 0.0f &&
        s.stroke.a <= 0.0f)
        Fail(at, "has neither a fill nor a stroke");
    return s;
}

std::vector<RigKey> ParseKeys(const json& j, RigChannel channel, const std::string& at) {
    if (!j.is_array() || j.empty())
        Fail(at, "expected a list of keys");
    std::vector<RigKey> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string f = at + "[" + std::to_string(i) + "]";
        const json& k = j[i];
        if (!k.is_array() || k.size() < 2)
            Fail(f, "expected [time, value..., \"Ease\"]");
        size_t n = k.size();
        RigKey key;
        // A trailing string is the ease and is taken off the count, leaving the time and the
        // values. For [0.5, 10, 20, "Linear"] n goes from 4 to 3 and values is 2, while [0.5,
        // "Linear"] ends with 0 values and fails below.
        if (k[n - 1].is_string()) {
            key.ease = EaseByName(k[n - 1].get<std::string>(), f);
            --n;
        }
        key.time = Number(k[0], f + "[0]");
        if (key.time < 0.0f)
            Fail(f + "[0]", "time must not be negative");
        // SampleTimeline does a binary search and needs this order. Equal times are allowed and
        // make a jump: just before that time the earlier key is being approached, just after it
        // the later one applies.
        if (!keys.empty() && key.time < keys.back().time)
            Fail(f + "[0]", "keys must be in time order");
        size_t values = n - 1;
        bool pair = channel == RigChannel::Translate;
        bool either = channel == RigChannel::Scale;
        // Translate takes two values, scale one or two, rotate and alpha exactly one.
        if ((pair && values != 2) || (either && values != 1 && values != 2) ||
            (!pair && !either && values != 1))
            Fail(f, pair     ? "expected [time, x, y]"
                    : either ? "expected [time, s] or [time, sx, sy]"
                             : "expected [time, value]");
        key.value.x = Number(k[1], f + "[1]");
        // A single scale value is copied to y for an even scale; for rotate and alpha y stays 0
        // and is not used.
        key.value.y = values == 2 ? Number(k[2], f + "[2]") : (either ? key.value.x : 0.0f);
        keys.push_back(key);
    }
    return keys;
}

// The sections are read in dependency order: bones look up their images, and animations look up
// their bones. Moving a section up would make valid names fail to resolve.
std::shared_ptr<RigData> ParseRig(const json& doc, const std::string& name) {
    RequireObject(doc, "(top)");
    auto rig = std::make_shared<RigData>();
    rig->name = name;
    rig->size = OptVec2(doc, "size", "", glm::vec2(100.0f));
    if (rig->size.x <= 0.0f || rig->size.y <= 0.0f)
        Fail("size", "must be above 0 both ways");

    if (auto it = doc.find("images"); it != doc.end()) {
        RequireObject(*it, "images");
        for (auto& [imageName, img] : it->items()) {
            std::string at = "images." + imageName;
            RequireObject(img, at);
            VectorImage vi;
            if (!img.contains("size"))
                Fail(at + ".size", "missing");
            vi.size = Vec2(img["size"], at + ".size");
            if (vi.size.x <= 0.0f || vi.size.y <= 0.0f)
                Fail(at + ".size", "must be above 0 both ways");
            // A missing "shapes" comes back as a null value, which fails the array test below, so
            // absent and wrong type give the same message. The const reference keeps the returned
            // temporary alive.
            const json& shapes = img.value("shapes", json());
            if (!shapes.is_array() || shapes.empty())
                Fail(at + ".shapes", "expected a list of shapes");
            for (size_t i = 0; i < shapes.size(); ++i)
                vi.shapes.push_back(
                    ParseShape(shapes[i], at + ".shapes[" + std::to_string(i) + "]"));
            rig->images.emplace(imageName, std::move(vi));
        }
    }

    auto bonesIt = doc.find("bones");
    if (bonesIt == doc.end())
        Fail("bones", "missing");
    if (!bonesIt->is_array() || bonesIt->empty())
        Fail("bones", "expected a list of bones");
    for (size_t i = 0; i < bonesIt->size(); ++i) {
        const json& b = (*bonesIt)[i];
        std::string at = "bones[" + std::to_string(i) + "]";
        RequireObject(b, at);
        RigBone bone;
        if (!b.contains("name"))
            Fail(at + ".name", "missing");
        bone.name = Str(b["name"], at + ".name");
        if (bone.name.empty())
            Fail(at + ".name", "must not be empty");
        // Names must be unique because parents and animations refer to bones by name, and
        // BoneIndex returns the first match.
        if (rig->BoneIndex(bone.name) >= 0)
            Fail(at + ".name", "a second bone named \"" + bone.name + "\"");
        if (auto p = b.find("parent"); p != b.end()) {
            std::string parent = Str(*p, at + ".parent");
            // Only bones already pushed can be found, so a bone naming itself or a later one is
            // refused. This is what guarantees the parent-first order WorldTransforms depends on,
            // and it also rules out cycles.
            bone.parent = rig->BoneIndex(parent);
            if (bone.parent < 0)
                Fail(at + ".parent", "no bone named \"" + parent + "\" before this one");
        }
        bone.position = OptVec2(b, "position", at, glm::vec2(0.0f));
        bone.rotation = OptNumber(b, "rotation", at, 0.0f);
        if (auto s = b.find("scale"); s != b.end())
            bone.scale =
                s->is_number() ? glm::vec2(Number(*s, at + ".scale")) : Vec2(*s, at + ".scale");
        bone.alpha = OptNumber(b, "alpha", at, 1.0f);
        // "image" wins over "sprite" when both are given. An image brings its own size as the
        // default; a sprite has none to offer, so without an explicit "size" it fails the check
        // below.
        if (auto im = b.find("image"); im != b.end()) {
            std::string image = Str(*im, at + ".image");
            auto found = rig->images.find(image);
            if (found == rig->images.end())
                Fail(at + ".image", "no image named \"" + image + "\" in \"images\"");
            bone.sprite = "rig/" + name + "/" + image;
            bone.size = found->second.size;
        } else if (auto sp = b.find("sprite"); sp != b.end()) {
            bone.sprite = Str(*sp, at + ".sprite");
        }
        // An explicit "size" replaces the image's, which stretches or shrinks the picture on the
        // bone without redrawing it.
        bone.size = OptVec2(b, "size", at, bone.size);
        if (!bone.sprite.empty() && (bone.size.x <= 0.0f || bone.size.y <= 0.0f))
            Fail(at + ".size", "an image needs a size above 0");
        bone.pivot = OptVec2(b, "pivot", at, glm::vec2(0.5f));
        bone.color = OptColor(b, "color", at, glm::vec4(1.0f));
        rig->bones.push_back(std::move(bone));
    }

    if (auto it = doc.find("animations"); it != doc.end()) {
        RequireObject(*it, "animations");
        for (auto& [animName, a] : it->items()) {
            std::string at = "animations." + animName;
            RequireObject(a, at);
            RigAnimation anim;
            anim.name = animName;
            // Tracks the latest key over all timelines. Keys at 0.8 and 1.2 give a duration of 1.2
            // by default; a given 1.5 holds the final pose longer, and 1.0 is refused because it
            // would cut keys off. With no timelines it stays 0.
            float last = 0.0f;
            if (auto bones = a.find("bones"); bones != a.end()) {
                RequireObject(*bones, at + ".bones");
                for (auto& [boneName, channels] : bones->items()) {
                    std::string bat = at + ".bones." + boneName;
                    int bone = rig->BoneIndex(boneName);
                    if (bone < 0)
                        Fail(bat, "no bone named \"" + boneName + "\"");
                    RequireObject(channels, bat);
                    for (auto& [channelName, keys] : channels.items()) {
                        RigChannel ch;
                        if (channelName == "rotate")
                            ch = RigChannel::Rotate;
                        else if (channelName == "translate")
                            ch = RigChannel::Translate;
                        else if (channelName == "scale")
                            ch = RigChannel::Scale;
                        else if (channelName == "alpha")
                            ch = RigChannel::Alpha;
                        else
                            Fail(bat + "." + channelName,
                                 "unknown channel (rotate, translate, scale, alpha)");
                        RigTimeline tl{bone, ch, ParseKeys(keys, ch, bat + "." + channelName)};
                        // ParseKeys refuses an empty list and keeps time order, so back() exists
                        // and is the timeline's latest key.
                        last = std::max(last, tl.keys.back().time);
                        anim.timelines.push_back(std::move(tl));
                    }
                }
            }
            anim.duration = OptNumber(a, "duration", at, last);
            if (anim.duration < last)
                Fail(at + ".duration", "shorter than its last key");
            rig->animations.push_back(std::move(anim));
        }
    }
    return rig;
}

// Logs the line and hands the same text to the caller when error is given, so each failure path
// can end in a single return.
std::shared_ptr<const RigData> Refuse(const std::string& line, std::string* error) {
    Log::Error("{}", line);
    if (error)
        *error = line;
    return nullptr;
}

}  // namespace

std::shared_ptr<const RigData> RigLoader::Parse(const json& doc, const std::string& name,
                                                const std::string& label, std::string* error) {
    std::string problem;
    // The RigError is caught inside the lambda, before Guard sees it, so its field and problem are
    // joined here. Guard gets the same problem string, which Refuse reads after a null result.
    std::shared_ptr<const RigData> rig = JsonReader::Guard(
        [&]() -> std::shared_ptr<const RigData> {
            try {
                return ParseRig(doc, name);
            } catch (const RigError& e) {
                problem = (e.field.empty() ? "" : e.field + ": ") + e.problem;
                return nullptr;
            }
        },
        problem);
    if (!rig)
        return Refuse("Rig " + label + ": " + problem, error);
    return rig;
}

std::shared_ptr<const RigData> RigLoader::LoadFile(const std::string& path, std::string* error) {
    std::string problem;
    std::optional<json> doc = JsonReader::ReadFile(path, problem);
    if (!doc)
        return Refuse("Rig " + path + ": " + problem, error);
    // The stem becomes part of the sprite names, so it has to equal the name RigLibrary was asked
    // for. The full path serves as the label in error lines.
    return Parse(*doc, std::filesystem::path(path).stem().string(), path, error);
}

}  // namespace engine
