#pragma once
// A tween of any value reached through a getter and a setter: alpha of a fader, fill amount of
// an image, a material value, an anchored position. The getter is read once, when the tween
// starts; the setter gets every frame's value. T is float or a glm vector.
#include "engine/tween/tween.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class ValueTween : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, const T& to, double duration, Object* target)
        : Tween(target, duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(to) {}

  protected:
    void Startup() override {
        if (getter_)
            start_ = getter_();
    }
    void Apply(double eased) override {
        if (!setter_)
            return;
        float e = static_cast<float>(eased);
        setter_(e == 1.0f ? end_ : start_ + (end_ - start_) * e);
    }
    double Distance() const override {
        if constexpr (std::is_same_v<T, float>)
            return std::fabs(end_ - start_);
        else
            return glm::length(end_ - start_);
    }

  private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
};

}  // namespace engine
