#include "battle/battle_field.hpp"

#include <algorithm>
#include <vector>

#include "battle/big_wordship.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"

using namespace platform;

namespace battle_field {

float BigColumnWidth() { return std::min(kBigColumnWidth, kBigColumnShare * kWidth); }

Span FreeSpan() {
    const Span inside{kLeft + kEdgeMargin, kRight - kEdgeMargin};
    std::vector<Span> free{inside};
    const float column = BigColumnWidth();
    for (const auto& ref : WordshipsManager::words) {
        const auto* big = dynamic_cast<const BigWordship*>(ref.get());
        if (!big) continue;
        const float x = big->transform().position().x;
        const Span taken{x - column / 2 - kPlateGap / 2, x + column / 2 + kPlateGap / 2};
        std::vector<Span> rest;
        for (const Span& s : free) {
            if (taken.max <= s.min || taken.min >= s.max) {
                rest.push_back(s);
                continue;
            }
            if (taken.min > s.min) rest.push_back({s.min, taken.min});
            if (taken.max < s.max) rest.push_back({taken.max, s.max});
        }
        free = rest;
    }
    if (free.empty()) return inside;
    return *std::max_element(free.begin(), free.end(),
                             [](const Span& a, const Span& b) { return a.width() < b.width(); });
}

void PlaceInLane(Wordship& ship, float centre, float laneWidth, float jitter, float y) {
    const float room = laneWidth - kPlateGap;
    ship.FitPlate(room);
    const float width = std::max(ship.PlateWidth(), ship.BodyWidth());
    const float slack = std::max(0.0f, (room - width) / 2);
    float x = centre + std::clamp(jitter, -slack, slack);
    // A word wider than its lane spills into its neighbours' room, never off the field.
    const float half = ship.PlateWidth() / 2;
    if (half > 0 && kLeft + kEdgeMargin + half <= kRight - kEdgeMargin - half)
        x = std::clamp(x, kLeft + kEdgeMargin + half, kRight - kEdgeMargin - half);
    ship.basePoint = {x, layout::kBasePoint.y};
    ship.PlaceAt({x, y, 0});
}

void EnterFromTop(Wordship& ship, float above) {
    const Vec3 at = ship.transform().position();
    ship.PlaceAt({at.x, at.y + (kTop + above - ship.PlateBox().top), at.z});
}

}  // namespace battle_field
