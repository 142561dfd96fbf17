/*
 * Draws typing accuracy on a keyboard by letting BuildKeyboard make the keys and then recolouring
 * each one and adding its percentage. Build returns the panel around that keyboard, and Select
 * expects this same object because it walks from panel to board to keys. Keys are matched to
 * statistics and to the selection by the letter in their KeyBinding.
 */
#include "content/stats_heatmap.hpp"

#include <algorithm>

#include "coach/typing_line.hpp"

using namespace platform;

namespace stats_heatmap {

Color HeatColor(double accuracy) {
    constexpr Color kRed{0.86f, 0.20f, 0.20f, 1}, kYellow{0.90f, 0.74f, 0.16f, 1},
        kGreen{0.20f, 0.70f, 0.32f, 1};
    // A typist misses few keys, so the scale is spent where typists differ: 70 % right or
    // less is red, 85 % yellow, 100 % green.
    const auto t = static_cast<float>(std::clamp((accuracy - 0.7) / 0.3, 0.0, 1.0));
    // Blends from a to b as f goes from 0 to 1; the result is opaque whatever the alpha of the
    // inputs.
    auto mix = [](Color a, Color b, float f) {
        return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1};
    };
    // Each half of the scale is stretched to a full blend. An accuracy of 0.925 gives t = 0.75,
    // halfway from yellow to green: about 0.55, 0.72, 0.24.
    return t < 0.5f ? mix(kRed, kYellow, t * 2) : mix(kYellow, kGreen, (t - 0.5f) * 2);
}

GameObject& Build(GameObject& parent, const ui_kit::Place& place, KeyboardLayout layout,
                  const LanguageStats& stats, std::function<void(const std::string&)> onKey) {
    GameObject& panel = ui_kit::Panel(parent, "Heatmap", place, {0.06f, 0.08f, 0.18f, 1}, "panel",
                                      ui_kit::Presses::PassThrough);
    GameObject& board = BuildKeyboard(panel, layout, std::move(onKey));
    for (Transform* keyTransform : board.transform().children()) {
        GameObject& key = keyTransform->gameObject();
        const std::string letter = key.GetComponent<KeyBinding>()->letter;
        const auto it = stats.letters.find(letter);
        // The iterator may be read only when this is true, so the colour and the percentage below
        // both depend on it.
        const bool judged =
            it != stats.letters.end() && it->second.recent.size() >= kMinPressesToJudge;
        auto& image = *key.GetComponent<Image>();
        image.picture = "";
        image.cornerRadius = 16;
        image.color = judged ? HeatColor(it->second.RecentAccuracy()) : kUnjudged;
        // The letter in the upper part, its percentage under it.
        auto& letterRect =
            *key.GetComponentInChildren<Label>()->gameObject().GetComponent<RectTransform>();
        letterRect.anchorMin = {0, 0};
        // The letter's area ends at 0.62 of the key's height and the percentage's begins at 0.56,
        // so the two boxes overlap slightly.
        letterRect.anchorMax = {1, 0.62f};
        GameObject& share = ui_kit::Group(key, "Percent");
        auto& shareRect = *share.GetComponent<RectTransform>();
        shareRect.anchorMin = {0, 0.56f};
        shareRect.anchorMax = {1, 0.96f};
        auto& label = share.AddComponent<Label>();
        label.text =
            judged ? std::to_string(typing_line::ShownPercent(it->second.RecentAccuracy())) : "";
        label.fontSize = 36;
        label.bold = true;
        label.color = {1, 1, 1, 0.95f};
    }
    return panel;
}

void Select(GameObject& heatmap, const std::string& letter) {
    for (Transform* board : heatmap.transform().children())
        for (Transform* key : board->children()) {
            GameObject& obj = key->gameObject();
            // The old mark is removed before the letter is compared, so keys that do not match
            // lose theirs too, and an unknown letter leaves nothing marked.
            for (Transform* part : key->children())
                if (part->gameObject().name() == "Selected")
                    obj.engine().Destroy(part->gameObject());
            const auto* binding = obj.GetComponent<KeyBinding>();
            if (!binding || binding->letter != letter) continue;
            // Lets presses through, so a marked key can still be tapped.
            GameObject& mark = ui_kit::Panel(obj, "Selected", {}, {1, 1, 1, 0.3f}, "",
                                             ui_kit::Presses::PassThrough);
            mark.GetComponent<RectTransform>()->Fill();
            mark.GetComponent<Image>()->cornerRadius = 16;
        }
}

}  // namespace stats_heatmap
