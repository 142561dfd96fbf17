/*
 * Works out how much of the world's width the battle can use and puts ships into it. VisibleSpan
 * measures the width, FreeSpan cuts the big ships' columns out of it, and PlaceInLane sets one
 * ship inside a lane. Nothing is cached: a call reads the camera and the live ships as they are
 * then.
 */
#include "battle/battle_field.hpp"

#include <algorithm>
#include <vector>

#include "battle/big_wordship.hpp"
#include "battle/camera_shake.hpp"
#include "battle/layout.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/render.hpp"
#include "platform/screen_shape.hpp"

using namespace platform;

namespace {
// The camera the battle is seen through: the first active one, as the drawer takes it.
const Camera* BattleCamera(const Engine& engine) {
    for (const GameObject* obj : engine.Objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        if (const auto* camera = obj->GetComponent<Camera>()) return camera;
    }
    return nullptr;
}
}  // namespace

namespace battle_field {

Span VisibleSpan(const Engine& engine) {
    if (const Camera* c = BattleCamera(engine)) {
        // Centred where the base stands: the camera shake moves what is seen, not the field.
        const float half =
            c->VisibleWorldAt(CameraShake::RestingPositionOf(c->transform())).width() / 2;
        return {layout::kBasePoint.x - half, layout::kBasePoint.x + half};
    }
    // With no active camera the width comes from the reference screen and a default camera's
    // scale.
    const float half = ScreenShape::kBaseWidth / 2 * Camera{}.UnitsPerPixel();
    return {layout::kBasePoint.x - half, layout::kBasePoint.x + half};
}

float BigColumnWidth(float fieldWidth) {
    return std::min(kBigColumnWidth, kBigColumnShare * fieldWidth);
}

Span FreeSpan(const Engine& engine) {
    const Span field = VisibleSpan(engine);
    const Span inside{field.min + kEdgeMargin, field.max - kEdgeMargin};
    std::vector<Span> free{inside};
    const float column = BigColumnWidth(field.width());
    for (const auto& ref : WordshipsManager::words) {
        const auto* big = dynamic_cast<const BigWordship*>(ref.get());
        if (!big) continue;
        const float x = big->transform().position().x;
        // Half a plate gap is added on both sides: a big ship at 0 with a column of 2 takes -1.08
        // to 1.08.
        const Span taken{x - column / 2 - kPlateGap / 2, x + column / 2 + kPlateGap / 2};
        std::vector<Span> rest;
        for (const Span& s : free) {
            if (taken.max <= s.min || taken.min >= s.max) {
                rest.push_back(s);
                continue;
            }
            // A column inside a stretch leaves two pieces, one over its end leaves one, and one
            // covering it leaves none.
            if (taken.min > s.min) rest.push_back({s.min, taken.min});
            if (taken.max < s.max) rest.push_back({taken.max, s.max});
        }
        free = rest;
    }
    // Columns covering everything give the whole inside span, overlap accepted, instead of no
    // lane.
    if (free.empty()) return inside;
    return *std::max_element(free.begin(), free.end(),
                             [](const Span& a, const Span& b) { return a.width() < b.width(); });
}

bool PlaceInLane(Wordship& ship, float centre, float laneWidth, float jitter, float y) {
    const float room = laneWidth - kPlateGap;
    ship.FitPlate(room);
    const float width = std::max(ship.PlateWidth(), ship.BodyWidth());
    // Room 1.84 and a ship 1.0 wide leave 0.42 either way, so a jitter of 0.6 becomes 0.42. The
    // floor of 0 keeps the clamp's bounds in order for a ship wider than the room.
    const float slack = std::max(0.0f, (room - width) / 2);
    const float x = centre + std::clamp(jitter, -slack, slack);
    ship.transform().SetPosition({x, y, 0});
    ship.basePoint = {x, layout::kBasePoint.y};
    return width <= room + 1e-4f;
}

}  // namespace battle_field
