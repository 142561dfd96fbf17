/*
 * Copies the portrait or landscape placement onto the object. OnFrame applies it again only when
 * the screen shape's change count differs from the one last used.
 */
#include "platform/orientation_layout.hpp"

#include "platform/engine.hpp"
#include "platform/screen_shape.hpp"

namespace platform {

OrientationLayout::Placement OrientationLayout::Of(const RectTransform& rt, float scale) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.size, rt.offset, scale};
}

void OrientationLayout::OnFrame() {
    if (!laidOut_ || laidOutFor_ != engine().screenShape().changes()) Apply();
}

void OrientationLayout::Apply() {
    laidOut_ = true;
    laidOutFor_ = engine().screenShape().changes();
    const bool wide = engine().screenShape().landscape();
    const Placement& p = wide ? landscape : portrait;
    // Without a RectTransform the scale is still set and the callback still runs.
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->pivot = p.pivot;
        rt->size = p.size;
        rt->offset = p.offset;
    }
    transform().SetLocalScale({p.scale, p.scale, 1});
    // Runs last, so the callback finds the new placement in force.
    if (onLaidOut) onLaidOut(wide);
}

}  // namespace platform
