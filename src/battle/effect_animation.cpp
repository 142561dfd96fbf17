/*
 * Gathers the coloured parts of the object tree once at start, then sets scale and alpha every
 * frame from the values kept at that moment. Neither builds on the previous frame's result, so no
 * error adds up; only the rise moves the object step by step.
 */
#include "battle/effect_animation.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

using namespace platform;

namespace {
template <class Fn>
void ForTree(GameObject& obj, Fn&& fn) {
    fn(obj);
    for (Transform* child : obj.transform().children()) ForTree(child->gameObject(), fn);
}
}  // namespace

void EffectAnimation::OnStart() {
    baseScale_ = transform().localScale();
    // The tree is the template's and stays as it is while the effect plays.
    ForTree(gameObject(), [&](GameObject& o) {
        for (auto& c : o.components()) {
            Faded f{};
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) f.sprite.Reset(s);
            if (auto* i = dynamic_cast<Image*>(c.get())) f.image.Reset(i);
            if (auto* l = dynamic_cast<Label*>(c.get())) f.label.Reset(l);
            // Components of any other kind give null here and are not kept.
            if (const Color* color = f.color()) {
                f.alpha = color->a;
                faded_.push_back(f);
            }
        }
    });
    // Puts the starting look on at once, without waiting for the first frame step.
    Apply(0);
}

void EffectAnimation::OnFrame() {
    const float dt = engine().time().deltaTime;
    elapsed_ += dt;
    if (rise != 0) {
        Vec3 p = transform().position();
        p.y += rise * dt;
        transform().SetPosition(p);
    }
    // At 0.25 s of 0.5 s this passes 0.5; later frames stay at 1, and a duration of zero or less
    // goes straight to the final look without dividing.
    Apply(duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f);
}

void EffectAnimation::Apply(float t) {
    const float k = Lerp(scaleFrom, scaleTo, t);
    transform().SetLocalScale(baseScale_ * k);
    // The factor multiplies each part's own alpha: a part that began at 0.8 gets 0.4 at a factor
    // of 0.5.
    const float a = Lerp(alphaFrom, alphaTo, t);
    for (const Faded& f : faded_)
        if (Color* color = f.color()) color->a = f.alpha * a;
}

Color* EffectAnimation::Faded::color() const {
    if (auto* s = sprite.get()) return &s->color;
    if (auto* i = image.get()) return &i->color;
    if (auto* l = label.get()) return &l->color;
    return nullptr;
}
