/*
 * Describes the current screen as one line of JSON: the buttons that can be pressed, with their
 * places in window coordinates, the texts that can be read, and the scene, time, coins and next
 * letter. It walks the engine's objects once for buttons and once for texts, keeping those that
 * are live, active and on a screen canvas.
 */
#include "app/screen_probe.hpp"

#include <nlohmann/json.hpp>

#include "battle/letters_to_fire.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"

using namespace platform;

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
        // Both corners are converted and the size is their difference, so a scale reaches it too:
        // at half scale, a button 100 wide comes out as 50.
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
    // The texts a player can read now, in the order they were made.
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    for (GameObject* obj : engine.Objects()) {
        auto* label = obj->GetComponent<Label>();
        // A label with zero alpha is active but cannot be seen, so it is skipped.
        if (!label || label->text.empty() || label->color.a <= 0 || obj->isDestroyed() ||
            !obj->activeInHierarchy())
            continue;
        const Canvas* canvas = engine.ui().CanvasOf(*obj);
        if (!canvas || canvas->mode != Canvas::Mode::Screen) continue;
        texts.push_back(label->text);
    }
    nlohmann::ordered_json doc;
    doc["scene"] = engine.sceneName();
    doc["time"] = engine.time().time;
    doc["coins"] = Arg::storage.coins;
    // The next letter is asked for in MainScene only; elsewhere the field is an empty string.
    doc["nextLetter"] = engine.sceneName() == "MainScene" ? NextLetterToType(engine, false) : "";
    doc["buttons"] = std::move(buttons);
    doc["texts"] = std::move(texts);
    // An indent of -1 keeps the document on one line.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
