#pragma once
// The program's rigs by name, read once from the content folder (content/rigs/<name>.json)
// and shared by every widget showing them. Once a rig has been asked for (Get), its pictures
// are the sprite library's "rig/<name>/<image>", so its bones draw like any other interface
// sprite. They are rasterized from the rig's vector shapes when a renderer first asks for
// them, and the renderer lets the pixels go once they are on the GPU: rig pictures are the
// largest images the interface has (about 9 MiB for all of them), and held in memory beside
// their textures they were most of what the interface kept.
//
// A bad file is reported once (one line naming file and field) and its name reads as none.
#include "engine/anim/rig_data.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteLibrary;

class RigLibrary {
  public:
    static RigLibrary& Shared();

    // Pictures are drawn at this many pixels per rig unit (sharp on a screen up to that
    // scale); set before loading.
    void SetPixelsPerUnit(float ppu);
    // Where rigs are read from: <content root>/rigs unless set.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path Folder() const;
    // Where their pictures go: the shared sprite library unless set.
    void SetSprites(SpriteLibrary* sprites) { sprites_ = sprites; }

    // The rig, loaded on first ask, its pictures drawn; null when it has no good file.
    std::shared_ptr<const RigData> Get(const std::string& name);
    // Reads every rig of the folder now (start-up: a bad file is told at once); returns the
    // names that loaded. Their pictures wait for the first Get.
    std::vector<std::string> LoadAll();
    // Registers a rig made in code (tests, tools) and draws its pictures.
    void Add(std::shared_ptr<const RigData> rig);
    void Clear();

    RigLibrary();
    ~RigLibrary();
    RigLibrary(const RigLibrary&) = delete;
    RigLibrary& operator=(const RigLibrary&) = delete;

  private:
    struct Shown;
    // Makes the rig's pictures available through the sprite library's "rig/" source.
    void Show(const std::shared_ptr<const RigData>& rig);
    // The rig read (or refused) once, without drawing it.
    std::shared_ptr<const RigData> Load(const std::string& name);

    std::unordered_map<std::string, std::shared_ptr<const RigData>> rigs_;  // null: refused
    // Shared with the sprite source, which holds it weakly: a library gone makes no pictures.
    std::shared_ptr<Shown> shown_;
    std::filesystem::path folder_;
    SpriteLibrary* sprites_ = nullptr;
};

}  // namespace engine
