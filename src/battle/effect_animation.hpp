// The look of a short-lived effect: over `duration` seconds of game time it grows from
// `scaleFrom` to `scaleTo`, fades from `alphaFrom` to `alphaTo` (every sprite, image and
// label of its object tree) and rises by `rise` world units per second. Its removal is
// someone else's business (AutoDestroy).
#pragma once

#include <vector>

#include "platform/object.hpp"

class EffectAnimation : public platform::Component {
public:
    float duration = 0.5f;
    float scaleFrom = 1;
    float scaleTo = 1;
    float alphaFrom = 1;
    float alphaTo = 0;
    float rise = 0;

    void OnStart() override;
    void OnFrame() override;

private:
    void Apply(float t);
    struct Faded {
        platform::Color* color;
        float alpha;
    };
    std::vector<Faded> faded_;
    platform::Vec3 baseScale_{1, 1, 1};
    float elapsed_ = 0;
};
