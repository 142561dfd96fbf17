#include "app/screen_probe.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "battle/letters_to_fire.hpp"
#include "battle/shell.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "words/utf8.hpp"

using namespace platform;

namespace {

// The letter a player types next: the one the target still needs, else (when no shell is
// still choosing a target) the first letter of the ship closest to the base that has
// letters left to fire; "" when there is nothing to type.
std::string NextLetter(Engine& engine) {
    if (Wordship* target = WordshipsManager::activeWordship.get())
        return NextLetterToFire(engine, *target);
    for (GameObject* obj : engine.Objects())
        if (auto* shell = obj->GetComponent<Shell>();
            shell && !obj->isDestroyed() && shell->choosing())
            return "";
    const Vec2 base{0, -1.9f};
    Wordship* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto& ref : WordshipsManager::words) {
        Wordship* ship = ref.get();
        if (!ship || ship->word.empty() || AllLettersOnTheirWay(engine, *ship)) continue;
        const float d = (ship->transform().position().xy() - base).Length();
        if (d < best) {
            best = d;
            closest = ship;
        }
    }
    return closest ? FirstCodePoint(closest->word) : "";
}

}  // namespace

std::string DescribeScreen(Engine& engine, const std::function<Vec2(Vec2)>& canvasToWindow) {
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (GameObject* obj : engine.Objects()) {
        auto* button = obj->GetComponent<Button>();
        auto* rt = obj->GetComponent<RectTransform>();
        if (!button || !rt || obj->isDestroyed() || !obj->activeInHierarchy() ||
            !button->interactable)
            continue;
        const Canvas* canvas = engine.ui().CanvasOf(*obj);
        if (!canvas || canvas->mode != Canvas::Mode::Screen) continue;
        const Rect r = engine.ui().RectOf(*rt);
        const Vec2 a = canvasToWindow({r.x, r.y});
        const Vec2 b = canvasToWindow({r.x + r.w, r.y + r.h});
        nlohmann::ordered_json item;
        item["name"] = obj->name();
        auto* key = obj->GetComponent<KeyBinding>();
        item["letter"] = key ? key->letter : "";
        item["x"] = a.x;
        item["y"] = a.y;
        item["w"] = b.x - a.x;
        item["h"] = b.y - a.y;
        buttons.push_back(std::move(item));
    }
    nlohmann::ordered_json doc;
    doc["scene"] = engine.sceneName();
    doc["time"] = engine.time().time;
    doc["coins"] = Arg::storage.coins;
    doc["nextLetter"] = engine.sceneName() == "MainScene" ? NextLetter(engine) : "";
    doc["buttons"] = std::move(buttons);
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
