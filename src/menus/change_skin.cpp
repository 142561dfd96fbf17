/*
 * Puts the equipped look's picture, once at start, on whichever of the two picture components the
 * object has.
 */
#include "menus/change_skin.hpp"

#include "platform/render.hpp"
#include "state/arg.hpp"

void ChangeSkin::OnStart() {
    const std::int32_t i = Arg::storage.indexOfMyWordships;
    // An index outside 0 to 5 leaves the picture as it was.
    if (i < 0 || i >= static_cast<std::int32_t>(spr.size())) return;
    const std::string& picture = spr[static_cast<std::size_t>(i)];
    if (auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>())
        sprite->picture = picture;
    if (auto* image = gameObject().GetComponent<platform::Image>()) image->picture = picture;
}
