// Small builders for the scenes' UI: canvases, panels, labels, images and buttons in the
// game's look. Every scene recipe uses these, so the menus and the battle look alike.
#pragma once

#include <functional>
#include <string>

#include "menus/button_role.hpp"
#include "platform/engine.hpp"
#include "platform/orientation_layout.hpp"
#include "platform/ui.hpp"
#include "state/texts.hpp"

namespace ui_kit {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

/// The game's colours.
namespace palette {
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kDimText{0.72f, 0.78f, 0.92f, 1};
inline constexpr Color kAccent{1, 0.6509804f, 0, 1};  // the target's orange
inline constexpr Color kPanel{0.08f, 0.10f, 0.22f, 0.92f};
inline constexpr Color kButton{0.20f, 0.36f, 0.80f, 1};
inline constexpr Color kButtonDark{0.14f, 0.18f, 0.36f, 1};
inline constexpr Color kGood{0.35f, 0.85f, 0.45f, 1};
inline constexpr Color kBad{0.9f, 0.25f, 0.3f, 1};
}  // namespace palette

/// How heavy a label's letters are.
enum class Weight : bool { Regular, Bold };
/// Whether an element takes the presses that land on it, so nothing under it gets them.
enum class Presses : bool { PassThrough, Blocked };
/// Whether the player can drag a slider.
enum class Dragging : bool { Fixed, Draggable };

/// Where an element sits in its parent: anchor point (fractions, (0,0) top left), size in
/// reference pixels, offset from the anchor, pivot.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{};
    Vec2 pivot{0.5f, 0.5f};
};

/// A screen canvas covering the whole screen (its size follows the window, screen_shape.hpp);
/// under `parent` when given (an overlay's holder, which keeps watching while it is hidden).
GameObject& ScreenCanvas(platform::Engine& engine, const std::string& name, int sortingOrder,
                         GameObject* parent = nullptr);
/// A square-cornered cover of `color` over the whole of `parent` that takes every press, so
/// nothing under an overlay does.
GameObject& Shade(GameObject& parent, Color color);
/// An empty element that fills its parent (a page, a group).
GameObject& Group(GameObject& parent, const std::string& name);
/// An element with only a rectangle.
GameObject& Element(GameObject& parent, const std::string& name, const Place& place);
/// A rectangle of colour (or a picture), optionally taking pointer hits (covering what lies below).
GameObject& Panel(GameObject& parent, const std::string& name, const Place& place,
                  Color color = palette::kPanel, const std::string& picture = "",
                  Presses presses = Presses::Blocked);
GameObject& Picture(GameObject& parent, const std::string& name, const std::string& picture,
                    const Place& place, Color color = palette::kText);
GameObject& Text(GameObject& parent, const std::string& name, const std::string& text,
                 float fontSize, const Place& place, Color color = palette::kText,
                 Weight weight = Weight::Regular);
/// A rounded button with a centred label (the label is the child "Label").
GameObject& TextButton(GameObject& parent, const std::string& name, const std::string& text,
                       const Place& place, std::function<void()> onClick,
                       Color color = palette::kButton, float fontSize = 56);
/// Makes `button`'s click run `action` (a member function or a callable) on `target`, a
/// component added after the button was built: a level's loader, a shop card's product.
/// The click does nothing once the target is gone.
template <class T, class Action>
void BindClick(GameObject& button, T& target, Action action) {
    const platform::Ref<T> ref(target);
    button.GetComponent<platform::Button>()->onClick = [ref, action] {
        if (T* t = ref.get()) std::invoke(action, *t);
    };
}
/// Marks `button` with what it is for, so the built-in player can find it.
GameObject& Role(GameObject& button, ButtonRole::Kind kind);
/// The label of a TextButton (or of a BiButton).
platform::Label& ButtonLabel(GameObject& button);
/// A button showing a picture (an icon) over a rounded background.
GameObject& IconButton(GameObject& parent, const std::string& name, const std::string& picture,
                       const Place& place, std::function<void()> onClick,
                       Color background = palette::kButtonDark);
/// The icon of an IconButton.
platform::Image& IconOf(GameObject& iconButton);

/// A text in Russian and in English.
struct Words {
    std::string rus;
    std::string eng;
};
/// The text `id` in both languages, with its values.
Words Both(TextId id, std::initializer_list<std::string_view> values = {});
/// Makes the label of `labelObj` show `words` in the current language, now and each time it
/// is shown (the language may have changed meanwhile).
void FollowLanguage(GameObject& labelObj, const Words& words);
/// A Text in the current language that follows the language.
GameObject& BiText(GameObject& parent, const std::string& name, const Words& words, float fontSize,
                   const Place& place, Color color = palette::kText,
                   Weight weight = Weight::Regular);
/// A TextButton whose label follows the language.
GameObject& BiButton(GameObject& parent, const std::string& name, const Words& words,
                     const Place& place, std::function<void()> onClick,
                     Color color = palette::kButton, float fontSize = 56);

/// Gives `element` a landscape placement of its own: its placement as it stands in portrait,
/// and that placement as `change` makes it in landscape; laid out for the current
/// orientation at once, and again at every turn or resize.
platform::OrientationLayout& PlaceInLandscape(
    GameObject& element,
    const std::function<void(platform::OrientationLayout::Placement&)>& change);

/// Draws the element `scale` times larger when the screen is landscape (a short window
/// needs larger parts to stay readable), as it is in portrait otherwise; follows turns and
/// resizes at once.
void ScaleInLandscape(GameObject& element, float scale);

/// A rounded horizontal bar with a "Fill" in the accent colour that follows the value, and
/// a round "Handle" when the player can drag it.
platform::Slider& SliderBar(GameObject& parent, const std::string& name, const Place& place,
                            float minValue, float maxValue, Dragging dragging,
                            Color track = palette::kButtonDark);

}  // namespace ui_kit
