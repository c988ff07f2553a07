/*
 * Keeps named pixel images in memory and makes missing ones on demand through registered
 * callbacks. Find looks among the stored images first, then at the names already refused, and only
 * then calls a source, so a refused name costs one call until something clears the refusal. Names
 * a source made are tracked apart from those given directly, which lets their pixels be dropped
 * without touching the given ones.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/log.h"

#include <iterator>

namespace engine {

SpriteLibrary& SpriteLibrary::Shared() {
    static SpriteLibrary library;
    return library;
}

bool SpriteLibrary::Set(const std::string& name, SpriteImage image) {
    if (!image.Valid()) {
        Log::Warn("Sprite {} has no usable pixels ({}x{}, {} bytes)", name, image.width,
                  image.height, image.rgba.size());
        return false;
    }
    images_[name] = std::move(image);
    asked_.erase(name);
    // The name now counts as given: once out of made_, LetGoMadePixels and ForgetMade leave its
    // pixels alone.
    made_.erase(name);
    ++revision_;
    return true;
}

void SpriteLibrary::Remove(const std::string& name) {
    made_.erase(name);
    if (images_.erase(name) > 0)
        ++revision_;
}

const SpriteImage* SpriteLibrary::Find(const std::string& name) {
    if (auto it = images_.find(name); it != images_.end())
        return &it->second;
    if (asked_.count(name))
        return nullptr;
    const Source* source = source_ ? &source_ : nullptr;
    // The loop does not stop at a match: when several prefixes fit, the one registered last wins,
    // and the general source serves only names that no prefix fits.
    for (const auto& [prefix, s] : prefixSources_)
        if (name.compare(0, prefix.size(), prefix) == 0)
            source = &s;
    if (!source)
        return nullptr;
    SpriteImage image;
    if ((*source)(name, image) && image.Valid()) {
        // Made on demand: no revision bump, renderers that missed it will ask again anyway.
        made_.insert(name);
        return &(images_[name] = std::move(image));
    }
    asked_[name] = true;
    return nullptr;
}

void SpriteLibrary::SetSource(Source source) {
    source_ = std::move(source);
    // Names refused earlier get another chance with the new source; images already made stay until
    // they are dropped.
    asked_.clear();
    ++revision_;
}

void SpriteLibrary::SetPrefixSource(const std::string& prefix, Source source) {
    for (auto& [p, s] : prefixSources_) {
        if (p == prefix) {
            s = std::move(source);
            asked_.clear();
            ++revision_;
            return;
        }
    }
    prefixSources_.emplace_back(prefix, std::move(source));
    asked_.clear();
    ++revision_;
}

bool SpriteLibrary::HasPrefixSource(const std::string& prefix) const {
    for (const auto& entry : prefixSources_)
        if (entry.first == prefix)
            return true;
    return false;
}

void SpriteLibrary::LetGoMadePixels(const std::string& name) {
    if (made_.erase(name) > 0)
        images_.erase(name);
}

void SpriteLibrary::ForgetMade(const std::string& prefix) {
    auto under = [&prefix](const std::string& name) {
        return name.compare(0, prefix.size(), prefix) == 0;
    };
    for (auto it = made_.begin(); it != made_.end();) {
        if (under(*it)) {
            images_.erase(*it);
            it = made_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = asked_.begin(); it != asked_.end();)
        it = under(it->first) ? asked_.erase(it) : std::next(it);
}

void SpriteLibrary::Clear() {
    images_.clear();
    asked_.clear();
    made_.clear();
    source_ = nullptr;
    prefixSources_.clear();
    // Counted on rather than reset, so a renderer comparing revisions sees the change.
    ++revision_;
}

}  // namespace engine
