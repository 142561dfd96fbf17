// The look of a short-lived effect: over `duration` seconds of game time it grows from
// `scaleFrom` to `scaleTo`, fades from `alphaFrom` to `alphaTo` (every sprite, image and
// label of its object tree) and rises by `rise` world units per second. Its removal is
// someone else's business (AutoDestroy).
#pragma once

#include <vector>

#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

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
    // One coloured part of the tree (a sprite, an image or a label) and its alpha at start.
    struct Faded {
        platform::Ref<platform::SpriteRenderer> sprite;
        platform::Ref<platform::Image> image;
        platform::Ref<platform::Label> label;
        float alpha;
        platform::Color* color() const;  // valid for the current frame only
    };
    std::vector<Faded> faded_;
    platform::Vec3 baseScale_{1, 1, 1};
    float elapsed_ = 0;
};
