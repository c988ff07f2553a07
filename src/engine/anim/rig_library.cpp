/*
 * Finds rigs by name, reading each from a JSON file at most once, and lets the sprite library draw
 * their images. Loading and showing are separate steps: loading only fills the cache, while
 * showing puts the rig in a table that a sprite source registered under one prefix looks into. An
 * image is rasterized when the sprite library asks that source for it, not when its rig loads.
 */
#include "engine/anim/rig_library.h"

#include "engine/anim/rig_loader.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "engine/resource/resources.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kPrefix = "rig/";
}  // namespace

struct RigLibrary::Shown {
    std::unordered_map<std::string, std::shared_ptr<const RigData>> rigs;
    float pixelsPerUnit = 2.0f;

    // "rig/<rig>/<image>" drawn from the shown rig's vector picture.
    bool Draw(const std::string& sprite, SpriteImage& out) const {
        // For "rig/cat/hat/brim" the search starts at 4 and finds the slash at 7, so the rig is
        // "cat" and the image "hat/brim": later slashes belong to the image name.
        const size_t start = std::char_traits<char>::length(kPrefix);
        const size_t slash = sprite.find('/', start);
        if (slash == std::string::npos)
            return false;
        auto rig = rigs.find(sprite.substr(start, slash - start));
        if (rig == rigs.end())
            return false;
        auto image = rig->second->images.find(sprite.substr(slash + 1));
        if (image == rig->second->images.end())
            return false;
        out = RasterizeVectorImage(image->second, pixelsPerUnit);
        return true;
    }
};

RigLibrary::RigLibrary() : shown_(std::make_shared<Shown>()) {}

RigLibrary::~RigLibrary() = default;

// Draw reads the scale on each call, so a new one applies only to pictures rasterized afterwards.
// Zero or less becomes 1.
void RigLibrary::SetPixelsPerUnit(float ppu) { shown_->pixelsPerUnit = ppu > 0 ? ppu : 1.0f; }

RigLibrary& RigLibrary::Shared() {
    static RigLibrary library;
    return library;
}

void RigLibrary::SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

std::filesystem::path RigLibrary::Folder() const {
    return folder_.empty() ? Resources::ContentRoot() / "rigs" : folder_;
}

std::shared_ptr<const RigData> RigLibrary::Get(const std::string& name) {
    std::shared_ptr<const RigData> rig = Load(name);
    // Tested apart from the cache, because a rig that LoadAll brought in is cached but not yet
    // shown.
    if (rig && !shown_->rigs.count(name))
        Show(rig);
    return rig;
}

std::shared_ptr<const RigData> RigLibrary::Load(const std::string& name) {
    if (auto it = rigs_.find(name); it != rigs_.end())
        return it->second;
    std::shared_ptr<const RigData> rig;
    // Names are plain file stems: nothing that climbs out of the folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "..")
        Log::Error("Rig \"{}\": not a rig name", name);
    else
        rig = RigLoader::LoadFile((Folder() / (name + ".json")).string());
    // A failure is cached as null too, so a bad name is not read again until Clear or an Add under
    // that name.
    rigs_[name] = rig;
    return rig;
}

std::vector<std::string> RigLibrary::LoadAll() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    if (ec)
        Log::Error("Rigs folder {}: {}", Folder().string(), ec.message());
    // Directory order is unspecified; sorting keeps the load order and the result stable.
    std::sort(names.begin(), names.end());
    std::vector<std::string> loaded;
    for (const std::string& n : names)
        if (Load(n))
            loaded.push_back(n);
    return loaded;
}

void RigLibrary::Add(std::shared_ptr<const RigData> rig) {
    if (!rig)
        return;
    rigs_[rig->name] = rig;
    Show(rig);
}

// Rigs already handed out live on through their shared pointers. The sprite source stays
// registered and finds nothing until a rig is shown again.
void RigLibrary::Clear() {
    rigs_.clear();
    shown_->rigs.clear();
}

void RigLibrary::Show(const std::shared_ptr<const RigData>& rig) {
    SpriteLibrary& sprites = sprites_ ? *sprites_ : SpriteLibrary::Shared();
    if (!sprites.HasPrefixSource(kPrefix)) {
        // The source holds the table weakly, so if it is called after this library is gone it
        // answers false instead of touching freed memory.
        std::weak_ptr<Shown> shown = shown_;
        sprites.SetPrefixSource(kPrefix, [shown](const std::string& name, SpriteImage& out) {
            std::shared_ptr<Shown> live = shown.lock();
            return live && live->Draw(name, out);
        });
    }
    // A picture asked for before its rig was shown was answered "none": ask again now. A rig
    // registered anew under a shown name gets its new pictures.
    const std::string prefix = kPrefix + rig->name + "/";
    sprites.ForgetMade(prefix);
    shown_->rigs[rig->name] = rig;
}

}  // namespace engine
