#pragma once
#include <string>

namespace engine {

// A loaded scene. Objects that survive scene changes belong to the persistent scene; before
// any scene is loaded, objects go to an untitled scene with build index -1.
class Scene {
  public:
    Scene(int buildIndex, std::string name, bool persistent = false)
        : buildIndex_(buildIndex), name_(std::move(name)), persistent_(persistent) {}
    int BuildIndex() const { return buildIndex_; }
    const std::string& Name() const { return name_; }
    bool IsPersistent() const { return persistent_; }

  private:
    int buildIndex_;
    std::string name_;
    bool persistent_;
};

}  // namespace engine
