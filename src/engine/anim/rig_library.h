#pragma once
// The program's rigs by name, read once from the content folder (content/rigs/<name>.json)
// and shared by every widget showing them. Loading a rig rasterizes its pictures into the
// sprite library as "rig/<name>/<image>", so its bones draw like any other interface sprite.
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
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 1.0f; }
    // Where rigs are read from: <content root>/rigs unless set.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path Folder() const;
    // Where their pictures go: the shared sprite library unless set.
    void SetSprites(SpriteLibrary* sprites) { sprites_ = sprites; }

    // The rig, loaded on first ask; null when it has no good file.
    std::shared_ptr<const RigData> Get(const std::string& name);
    // Loads every rig of the folder now (start-up); returns the names that loaded.
    std::vector<std::string> LoadAll();
    // Registers a rig made in code (tests, tools) and draws its pictures.
    void Add(std::shared_ptr<const RigData> rig);
    void Clear();

  private:
    void DrawImages(const RigData& rig);

    std::unordered_map<std::string, std::shared_ptr<const RigData>> rigs_;  // null: refused
    std::filesystem::path folder_;
    SpriteLibrary* sprites_ = nullptr;
    float pixelsPerUnit_ = 2.0f;
};

}  // namespace engine
