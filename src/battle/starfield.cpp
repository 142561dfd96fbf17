/*
 * Fills the sky the camera sees with star sprites and adds more when the view outgrows it.
 * covered_ is the rectangle filled so far: Cover does nothing while the view lies inside it, and
 * otherwise scatters stars only over the new strips and widens covered_ to the union. Stars
 * already placed stay where they are.
 */
#include "battle/starfield.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/layout.hpp"
#include "platform/engine.hpp"

using namespace platform;

void Starfield::OnStart() {
    rng_.Seed(engine().decorRandom().NextU64());
    Cover();
}

void Starfield::Cover() {
    const Camera* view = camera.get();
    if (!view) return;
    // A margin round the view, so that a camera shake finds stars there too.
    constexpr float kMargin = 0.5f;
    Camera::Visible seen = view->VisibleWorld();
    seen.min = seen.min - Vec2{kMargin, kMargin};
    seen.max = seen.max + Vec2{kMargin, kMargin};
    if (any_ && seen.min.x >= covered_.min.x && seen.min.y >= covered_.min.y &&
        seen.max.x <= covered_.max.x && seen.max.y <= covered_.max.y)
        return;
    if (!any_) {
        Scatter(seen.min, seen.max);
        covered_ = seen;
        any_ = true;
        return;
    }
    // The new sky: the strips of the union that the covered rectangle leaves out.
    Camera::Visible all{
        {std::min(seen.min.x, covered_.min.x), std::min(seen.min.y, covered_.min.y)},
        {std::max(seen.max.x, covered_.max.x), std::max(seen.max.y, covered_.max.y)}};
    // Left and right take the full height with the corners, above and below only the old width, so
    // no strips overlap. Growing from 10 by 10 to 14 by 13 upwards adds 26 + 26 + 30 = 82, exactly
    // 182 - 100.
    Scatter({all.min.x, all.min.y}, {covered_.min.x, all.max.y});            // left
    Scatter({covered_.max.x, all.min.y}, {all.max.x, all.max.y});            // right
    Scatter({covered_.min.x, covered_.max.y}, {covered_.max.x, all.max.y});  // above
    Scatter({covered_.min.x, all.min.y}, {covered_.max.x, covered_.min.y});  // below
    covered_ = all;
}

void Starfield::Scatter(Vec2 min, Vec2 max) {
    const float w = max.x - min.x, h = max.y - min.y;
    // A side where the view did not grow gives a strip of zero width or height and ends here; the
    // negated form also turns away NaN.
    if (!(w > 0) || !(h > 0)) return;
    Random& rng = rng_;
    // Rounded for each strip by itself: 2 by 13 units at a density of 0.5 gets 13 stars.
    const long count = std::lround(w * h * density);
    for (long i = 0; i < count; ++i) {
        GameObject& star = engine().CreateObject("Star");
        // Braces evaluate left to right, so x is drawn before y and a seed gives the same sky.
        star.transform().SetPosition({rng.Range(min.x, max.x), rng.Range(min.y, max.y), 0});
        auto& sprite = star.AddComponent<SpriteRenderer>();
        sprite.picture = "star_" + std::to_string(rng.Index(3));
        const float size = rng.Range(0.05f, 0.15f);
        sprite.size = {size, size};
        sprite.color = {1, 1, 1, rng.Range(0.25f, 0.7f)};
        sprite.sortingOrder = layout::world::kBackgroundStars;
    }
}
