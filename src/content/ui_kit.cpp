/*
 * Builds UI elements as child objects with a RectTransform and the components that give them their
 * look. Most builders go through Element, which places the rectangle, and then add an Image,
 * Label, Button or Slider; the larger ones are put together from the smaller. The Bi builders make
 * an element with empty text and let FollowLanguage fill it in. Builders return the new object or
 * component, so callers can go on adjusting it. Accessors such as ButtonLabel and IconOf rely on
 * the child structure made here, so the two must change together.
 */
#include "content/ui_kit.hpp"

#include "menus/language_text_changer.hpp"
#include "platform/orientation_layout.hpp"
#include "state/arg.hpp"

namespace ui_kit {

using namespace platform;

namespace {
GameObject& Child(GameObject& parent, const std::string& name) {
    return parent.engine().CreateObject(name, &parent);
}
// Adds the RectTransform itself, so it is meant for a fresh object that has none yet.
void Apply(GameObject& obj, const Place& p) {
    auto& rt = obj.AddComponent<RectTransform>();
    rt.Place(p.anchor, p.size, p.offset, p.pivot);
}
}  // namespace

GameObject& ScreenCanvas(Engine& engine, const std::string& name, int sortingOrder,
                         GameObject* parent) {
    GameObject& obj = engine.CreateObject(name, parent);
    auto& canvas = obj.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    obj.AddComponent<RectTransform>().Fill();
    return obj;
}

GameObject& Group(GameObject& parent, const std::string& name) {
    GameObject& obj = Child(parent, name);
    obj.AddComponent<RectTransform>().Fill();
    return obj;
}

GameObject& Element(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& obj = Child(parent, name);
    Apply(obj, place);
    return obj;
}

// A plain colour gets corners of 36, a picture gets square ones. Either is stretched to the given
// size, since the aspect is not preserved. Only Presses::Blocked makes it a target for presses.
GameObject& Panel(GameObject& parent, const std::string& name, const Place& place, Color color,
                  const std::string& picture, Presses presses) {
    GameObject& obj = Element(parent, name, place);
    auto& img = obj.AddComponent<Image>();
    img.color = color;
    img.picture = picture;
    img.cornerRadius = picture.empty() ? 36 : 0;
    img.preserveAspect = false;
    img.raycastTarget = presses == Presses::Blocked;
    return obj;
}

// Relies on Panel's defaults: no picture, and presses blocked. The default place is replaced by
// Fill, and the radius of 36 that Panel gives goes back to 0, as rounded corners would leave the
// parent's corners uncovered.
GameObject& Shade(GameObject& parent, Color color) {
    GameObject& shade = Panel(parent, "Shade", {}, color);
    shade.GetComponent<RectTransform>()->Fill();
    shade.GetComponent<Image>()->cornerRadius = 0;
    return shade;
}

// Unlike Panel, leaves the aspect, corner and press settings at the Image's own defaults.
GameObject& Picture(GameObject& parent, const std::string& name, const std::string& picture,
                    const Place& place, Color color) {
    GameObject& obj = Element(parent, name, place);
    auto& img = obj.AddComponent<Image>();
    img.picture = picture;
    img.color = color;
    return obj;
}

GameObject& Text(GameObject& parent, const std::string& name, const std::string& text,
                 float fontSize, const Place& place, Color color, Weight weight) {
    GameObject& obj = Element(parent, name, place);
    auto& label = obj.AddComponent<Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = weight == Weight::Bold;
    return obj;
}

GameObject& TextButton(GameObject& parent, const std::string& name, const std::string& text,
                       const Place& place, std::function<void()> onClick, Color color,
                       float fontSize) {
    GameObject& obj = Element(parent, name, place);
    auto& img = obj.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = 32;
    img.preserveAspect = false;
    obj.AddComponent<Button>().onClick = std::move(onClick);
    // The label lives in a child that fills the button; ButtonLabel finds it by searching the
    // button's children.
    GameObject& label = Group(obj, "Label");
    auto& l = label.AddComponent<Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.bold = true;
    return obj;
}

// Returns the same button, so the call can wrap a builder.
GameObject& Role(GameObject& button, ButtonRole::Kind kind) {
    button.AddComponent<ButtonRole>().kind = kind;
    return button;
}

// The result is dereferenced unchecked: `button` must have a Label in it, as those from TextButton
// and BiButton do.
Label& ButtonLabel(GameObject& button) { return *button.GetComponentInChildren<Label>(); }

GameObject& IconButton(GameObject& parent, const std::string& name, const std::string& picture,
                       const Place& place, std::function<void()> onClick, Color background) {
    GameObject& obj = Element(parent, name, place);
    auto& img = obj.AddComponent<Image>();
    img.color = background;
    // Corners and icon scale with the button: at 100 by 100 the radius is 30 and the icon 62 by
    // 62, centred.
    img.cornerRadius = place.size.x * 0.3f;
    img.preserveAspect = false;
    obj.AddComponent<Button>().onClick = std::move(onClick);
    GameObject& icon =
        Element(obj, "Icon",
                {.anchor = {0.5f, 0.5f}, .size = {place.size.x * 0.62f, place.size.y * 0.62f}});
    icon.AddComponent<Image>().picture = picture;
    return obj;
}

// Takes the first child without checking, so it is only for buttons from IconButton, and "Icon"
// must stay their first child.
Image& IconOf(GameObject& iconButton) {
    return *iconButton.transform().children().front()->gameObject().GetComponent<Image>();
}

// The flag passed to Get selects Russian when true; the order must match the fields of Words,
// `rus` first.
Words Both(TextId id, std::initializer_list<std::string_view> values) {
    return {texts::Get(id, true, values), texts::Get(id, false, values)};
}

// `labelObj` must already carry its Label. The text is also set here directly, so the label is
// right at once and does not wait for the changer.
void FollowLanguage(GameObject& labelObj, const Words& words) {
    auto& changer = labelObj.AddComponent<LanguageTextChanger>();
    changer.rus = words.rus;
    changer.eng = words.eng;
    labelObj.GetComponent<Label>()->text = Arg::storage.language.Pick(words.rus, words.eng);
}

GameObject& BiText(GameObject& parent, const std::string& name, const Words& words, float fontSize,
                   const Place& place, Color color, Weight weight) {
    GameObject& obj = Text(parent, name, "", fontSize, place, color, weight);
    FollowLanguage(obj, words);
    return obj;
}

GameObject& BiButton(GameObject& parent, const std::string& name, const Words& words,
                     const Place& place, std::function<void()> onClick, Color color,
                     float fontSize) {
    GameObject& button = TextButton(parent, name, "", place, std::move(onClick), color, fontSize);
    // The follower goes on the label's object, not the button's, because FollowLanguage looks for
    // the Label on the very object it is given.
    FollowLanguage(ButtonLabel(button).gameObject(), words);
    return button;
}

Slider& SliderBar(GameObject& parent, const std::string& name, const Place& place, float minValue,
                  float maxValue, Dragging dragging, Color track) {
    // Half the height makes the ends full half circles: a bar 40 high gets a radius of 20. The
    // fill uses the same radius to match the track.
    const float round = place.size.y / 2;
    GameObject& bar = Element(parent, name, place);
    auto& bg = bar.AddComponent<Image>();
    bg.color = track;
    bg.cornerRadius = round;
    bg.preserveAspect = false;
    auto& slider = bar.AddComponent<Slider>();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    const bool draggable = dragging == Dragging::Draggable;
    slider.interactable = draggable;

    GameObject& fill = Element(bar, "Fill", {});
    auto& rt = *fill.GetComponent<RectTransform>();
    // Replaces the default place: the anchors span the whole bar with no extra size, and the pivot
    // sits on the left edge, where the fill begins.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.size = {0, 0};
    rt.pivot = {0, 0.5f};
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.color = palette::kAccent;
    fillImage.cornerRadius = round;
    fillImage.preserveAspect = false;
    slider.fill.Reset(&rt);

    // A fixed bar gets no handle, and `slider.handle` stays unset. The knob is always 120 across
    // with radius 60, a circle whatever the bar's height.
    if (draggable) {
        GameObject& handle = Element(bar, "Handle", {.anchor = {1, 0.5f}, .size = {120, 120}});
        auto& knob = handle.AddComponent<Image>();
        knob.color = palette::kText;
        knob.cornerRadius = 60;
        knob.preserveAspect = false;
        slider.handle.Reset(handle.GetComponent<RectTransform>());
    }
    return slider;
}

OrientationLayout& PlaceInLandscape(
    GameObject& element, const std::function<void(OrientationLayout::Placement&)>& change) {
    // Taken before the layout is added: added during play, it lays the element out at once.
    const auto portrait = OrientationLayout::Of(*element.GetComponent<RectTransform>());
    auto& shape = element.AddComponent<OrientationLayout>();
    shape.portrait = portrait;
    // Landscape starts as a copy of portrait, so `change` needs to touch only what differs. Apply
    // comes last, when both placements are filled in; before that the layout would work from
    // incomplete ones.
    shape.landscape = portrait;
    change(shape.landscape);
    shape.Apply();
    return shape;
}

void ScaleInLandscape(GameObject& element, float scale) {
    // Only the scale differs: with 1.3 the element keeps its anchor, size and offset and is drawn
    // 1.3 times as large in landscape.
    PlaceInLandscape(element, [scale](OrientationLayout::Placement& p) { p.scale = scale; });
}

}  // namespace ui_kit
