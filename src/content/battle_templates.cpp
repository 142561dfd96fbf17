/*
 * Makes the recipes for the objects that appear in a battle. Each function returns a Template, a
 * name with a lambda, and nothing is created until that lambda is run on a fresh object. The three
 * ships share BuildShip, which assembles sprite, body, trigger area, target marker and word plate
 * before the ship component that points to them. Ships and shells also carry the recipes of the
 * effects they may leave, so the code that spawns those needs only the ship or shell itself.
 */
#include "content/battle_templates.hpp"

#include <string>

#include "battle/auto_destroy.hpp"
#include "battle/big_wordship.hpp"
#include "battle/char_wordship.hpp"
#include "battle/coin.hpp"
#include "battle/effect_animation.hpp"
#include "battle/hit_feedback.hpp"
#include "battle/layout.hpp"
#include "battle/random_sprite.hpp"
#include "battle/sent_letters_mark.hpp"
#include "battle/shell.hpp"
#include "battle/spin.hpp"
#include "battle/word_plate.hpp"
#include "battle/wordship.hpp"
#include "content/contact_layers.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

using namespace platform;

namespace battle_templates {

namespace {

namespace order = layout::world;

SpriteRenderer& Sprite(GameObject& obj, const std::string& picture, Vec2 size, int order) {
    auto& s = obj.AddComponent<SpriteRenderer>();
    s.picture = picture;
    s.size = size;
    s.sortingOrder = order;
    return s;
}

// A canvas in the world, `size` world units across, at 100 pixels per unit.
Canvas& WorldCanvas(GameObject& obj, Vec2 size, int order) {
    auto& canvas = obj.AddComponent<Canvas>();
    canvas.mode = Canvas::Mode::World;
    canvas.worldSize = size;
    canvas.pixelsPerUnit = 100;
    canvas.sortingOrder = order;
    return canvas;
}

// A short-lived effect: a picture that grows and fades, then goes.
Template Effect(const char* name, const char* picture, float size, float seconds, float grow) {
    // The lambda copies its captures, but for `name` and `picture` that copies only the pointer.
    // The text must outlive the template, so pass string literals.
    return {name, [=](GameObject& obj) {
                Sprite(obj, picture, {size, size}, order::kEffect);
                auto& anim = obj.AddComponent<EffectAnimation>();
                anim.duration = seconds;
                anim.scaleFrom = 0.6f;
                anim.scaleTo = grow;
                // The same `seconds` drives the animation and the removal, so the object goes just
                // as the animation ends. A shorter timer would cut the animation off.
                obj.AddComponent<AutoDestroy>().timer = seconds;
            }};
}

// What differs between the kinds of ship. The callers fill it by position, so reordering the
// fields silently changes every ship.
struct ShipLook {
    const char* picture;
    float size;           // world units of the sprite
    float radius;         // trigger area
    float labelY;         // the word's place under the ship
};

// Everything a ship is made of; the ship component itself comes last, once its parts exist.
template <class Kind>
Kind& BuildShip(GameObject& obj, const ShipLook& look) {
    Engine& engine = obj.engine();
    obj.SetTag(kEnemyTag);
    Sprite(obj, look.picture, {look.size, look.size}, order::kShip);
    auto& body = obj.AddComponent<Rigidbody2D>();
    body.mass = 0.4f;  // a hit's impulse of 1 throws it back at 2.5 units per second
    auto& area = obj.AddComponent<Collider2D>();
    area.radius = look.radius;
    contact_layers::MakeShip(area);

    // The marker is 1.35 times the ship's size, e.g. about 2.03 units round a big ship of 1.5. It
    // starts hidden, and the ship gets a pointer to it below so that it can be shown later.
    GameObject& marker = engine.CreateObject("Target", &obj);
    Sprite(marker, "target_marker", {look.size * 1.35f, look.size * 1.35f}, order::kMarker);
    marker.AddComponent<Spin>();
    marker.SetActive(false);

    GameObject& canvasObj = engine.CreateObject("WordCanvas", &obj);
    // `labelY` has to clear the sprite. For the ordinary ship the plate is 0.38 units high and
    // centred at -0.62, so its top is at -0.43, just under the sprite's lower edge at -0.425.
    canvasObj.transform().SetLocalPosition({0, look.labelY, 0});
    // At 100 pixels per unit this canvas is 320 by 50 pixels. The sizes of the plate, the font and
    // the bar below are in these pixels, not in world units.
    auto& canvas = WorldCanvas(canvasObj, {3.2f, 0.5f}, order::kWord);
    GameObject& plate = engine.CreateObject("Plate", &canvasObj);
    // Only the height is fixed here. The width starts at 0, and the WordPlate added below gets the
    // label, the pixels per letter and the padding.
    plate.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 38});
    auto& plateImage = plate.AddComponent<Image>();
    plateImage.color = {0.13f, 0.17f, 0.36f, 0.85f};  // lighter than space, so words stand apart
    plateImage.cornerRadius = 20;
    plateImage.preserveAspect = false;
    GameObject& text = engine.CreateObject("Word", &canvasObj);
    auto& label = text.AddComponent<Label>();
    label.fontSize = 26;
    label.bold = true;
    label.shrinkToFit = true;
    auto& fit = plate.AddComponent<WordPlate>();
    fit.label.Reset(&label);
    fit.pixelsPerLetter = 17;
    fit.padding = 20;

    // The bar under the letters on their way, from the plate's left edge.
    GameObject& sent = engine.CreateObject("SentLetters", &plate);
    // The bar starts with no width, 10 pixels in from the plate's left (half of the padding of 20)
    // and 3 pixels above its bottom edge. It reads `fit.padding`, so the padding must be set
    // before this line.
    sent.AddComponent<RectTransform>().Place({0, 1}, {0, 5}, {fit.padding / 2, -3}, {0, 1});
    auto& sentBar = sent.AddComponent<Image>();
    // The alpha of 0 keeps the bar invisible until something gives it a colour.
    sentBar.color = {1, 0.86f, 0.3f, 0};
    sentBar.cornerRadius = 2;
    sentBar.preserveAspect = false;

    // The pointers set here refer to objects made above as children of `obj`. SentLettersMark is
    // added after the ship because it needs a reference to it.
    auto& ship = obj.AddComponent<Kind>();
    ship.wordText = &label;
    ship.target = &marker;
    ship.canvas = &canvas;
    ship.plate = &fit;
    auto& mark = sent.AddComponent<SentLettersMark>();
    mark.ship.Reset(&ship);
    mark.plate.Reset(&fit);
    // These calls only make recipes and store them in the ship. No effect exists in the world yet.
    ship.explosion = Explosion();
    ship.coin = CoinPopup();
    ship.flourish = Flourish();
    ship.wordDone = WordDonePopup();
    return ship;
}

}  // namespace

// The last number is the final scale: a picture of 1.3 units grows from 0.6 to 1.8 times its size,
// that is from 0.78 to 2.34 units, in 0.6 seconds.
Template Explosion() { return Effect("Explosion", "effect_explosion", 1.3f, 0.6f, 1.8f); }
Template HitEffect() { return Effect("HitEffect", "effect_hit", 0.6f, 0.3f, 1.4f); }
Template MissEffect() { return Effect("MissEffect", "effect_miss", 0.5f, 0.35f, 1.3f); }

// Uses the hit's picture but ends far larger: 1.1 times 2.6 is 2.86 units, against 0.84 for a hit.
Template Flourish() { return Effect("Flourish", "effect_hit", 1.1f, 0.45f, 2.6f); }

Template WordDonePopup() {
    return {"WordDonePopup", [](GameObject& obj) {
                Engine& engine = obj.engine();
                WorldCanvas(obj, {2.6f, 0.5f}, order::kCoin);
                GameObject& text = engine.CreateObject("Text", &obj);
                text.AddComponent<RectTransform>().Fill();
                auto& label = text.AddComponent<Label>();
                label.fontSize = 40;
                label.bold = true;
                label.color = {0.55f, 1, 0.7f, 1};
                // The leading `::` picks the component. Without it the name would find the
                // function of this namespace that is being defined here. The same holds for Shell
                // and the ships below. The label has no text yet, and the component gets a pointer
                // to it.
                obj.AddComponent<::WordDonePopup>().text = &label;
                auto& anim = obj.AddComponent<EffectAnimation>();
                anim.duration = 0.8f;
                anim.scaleFrom = 0.6f;
                anim.scaleTo = 1.25f;
                anim.rise = 0.4f;
                obj.AddComponent<AutoDestroy>().timer = 0.8f;
            }};
}

Template CoinPopup() {
    return {"CoinPopup", [](GameObject& obj) {
                Engine& engine = obj.engine();
                WorldCanvas(obj, {1.8f, 0.5f}, order::kCoin);
                GameObject& icon = engine.CreateObject("Icon", &obj);
                // Icon and text are placed from the canvas centre and sit side by side: the icon
                // spans -78 to -38 and the text -33 to 77, which leaves a gap of 5 pixels. Both
                // are raised by 30 pixels, so move them together.
                icon.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {40, 40}, {-58, -30});
                icon.AddComponent<Image>().picture = "coin";
                GameObject& text = engine.CreateObject("Text", &obj);
                text.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {110, 50}, {22, -30});
                auto& label = text.AddComponent<Label>();
                label.fontSize = 38;
                label.bold = true;
                label.color = {1, 0.85f, 0.25f, 1};
                label.horizontal = Align::Start;
                obj.AddComponent<Coin>().text = &label;
                auto& anim = obj.AddComponent<EffectAnimation>();
                anim.duration = 1.0f;
                anim.scaleFrom = 0.8f;
                anim.scaleTo = 1.15f;
                anim.rise = 0.9f;
                // Equal to the animation's duration above; change both together.
                obj.AddComponent<AutoDestroy>().timer = 1.0f;
            }};
}

Template Shell() {
    return {"Shell", [](GameObject& obj) {
                obj.SetTag("Shell");
                Sprite(obj, "shell", {0.22f, 0.42f}, order::kShell);
                // Moved by its own handler only: a kinematic body, which the physics leaves
                // out of its solver while it has no velocity.
                obj.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Kinematic;
                auto& area = obj.AddComponent<Collider2D>();
                // A circle slightly wider than the sprite's half width of 0.11, though the sprite
                // is 0.42 long. The ends of the picture therefore reach beyond the trigger area.
                area.radius = 0.12f;
                contact_layers::MakeShell(area);
                auto& shell = obj.AddComponent<::Shell>();
                shell.hit = HitEffect();
                shell.miss = MissEffect();
            }};
}

Template Wordship() {
    return {"Wordship", [](GameObject& obj) {
                BuildShip<::Wordship>(obj, {"enemy_ship", 0.85f, 0.38f, -0.62f});
                // Ordinary ships come in three designs, drawn from the decoration's stream so
                // that a seeded battle plays the same whichever each ship wears.
                obj.AddComponent<RandomSprite>().Offer(
                    {"enemy_ship", "enemy_ship_1", "enemy_ship_2"});
            }};
}

Template CharWordship() {
    return {"CharWordship", [](GameObject& obj) {
                BuildShip<::CharWordship>(obj, {"enemy_char_ship", 0.7f, 0.32f, -0.55f});
            }};
}

Template BigWordship(const Template& launched) {
    // `launched` is captured by value because the recipe may run long after the caller's reference
    // has ended. BuildShip returns the finished ship, so the one field that only this kind has can
    // be set on it here.
    return {"BigWordship", [launched](GameObject& obj) {
                BuildShip<::BigWordship>(obj, {"enemy_big_ship", 1.5f, 0.62f, -0.95f}).wordship = launched;
            }};
}

}  // namespace battle_templates
