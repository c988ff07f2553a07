#include "engine/anim/rig_library.h"

#include "engine/anim/rig_loader.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "engine/resource/resources.h"

#include <algorithm>

namespace engine {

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
    if (rig && drawn_.insert(name).second)
        DrawImages(*rig);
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
    DrawImages(*rig);
    drawn_.insert(rig->name);
    rigs_[rig->name] = std::move(rig);
}

void RigLibrary::Clear() {
    rigs_.clear();
    drawn_.clear();
}

void RigLibrary::DrawImages(const RigData& rig) {
    SpriteLibrary& sprites = sprites_ ? *sprites_ : SpriteLibrary::Shared();
    for (const auto& [image, vector] : rig.images)
        sprites.Set("rig/" + rig.name + "/" + image, RasterizeVectorImage(vector, pixelsPerUnit_));
}

}  // namespace engine
