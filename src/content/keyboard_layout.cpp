/*
 * Holds the two key tables and builds a clickable keyboard from either of them. BuildKeyboard lays
 * the rows out as fractions of the board, centres the shorter ones, and gives each key a button
 * and a key binding for the same letter. All buttons of a board share one copy of the callback.
 */
#include "content/keyboard_layout.hpp"

#include <algorithm>
#include <memory>

#include "content/ui_kit.hpp"
#include "platform/ui.hpp"

using namespace platform;

// Both tables are built once, at the first call, and live until the process ends, so the returned
// reference stays valid.
const std::vector<std::vector<KeyDef>>& KeyboardRows(KeyboardLayout layout) {
    // Position is independent of where a key is drawn: "ё" is shown in the bottom row but stays
    // bound to "`".
    static const std::vector<std::vector<KeyDef>> rus{
        {{"й", "q"}, {"ц", "w"}, {"у", "e"}, {"к", "r"}, {"е", "t"}, {"н", "y"},
         {"г", "u"}, {"ш", "i"}, {"щ", "o"}, {"з", "p"}, {"х", "["}, {"ъ", "]"}},
        {{"ф", "a"}, {"ы", "s"}, {"в", "d"}, {"а", "f"}, {"п", "g"}, {"р", "h"},
         {"о", "j"}, {"л", "k"}, {"д", "l"}, {"ж", ";"}, {"э", "'"}},
        {{"ё", "`"}, {"я", "z"}, {"ч", "x"}, {"с", "c"}, {"м", "v"}, {"и", "b"},
         {"т", "n"}, {"ь", "m"}, {"б", ","}, {"ю", "."}},
    };
    static const std::vector<std::vector<KeyDef>> eng = [] {
        std::vector<std::vector<KeyDef>> rows;
        for (const char* row : {"qwertyuiop", "asdfghjkl", "zxcvbnm"}) {
            std::vector<KeyDef> keys;
            // Walks byte by byte, which works because these letters are ASCII. On QWERTY the
            // letter is its own position.
            for (const char* c = row; *c; ++c) keys.push_back({std::string(1, *c), std::string(1, *c)});
            rows.push_back(std::move(keys));
        }
        return rows;
    }();
    return layout == KeyboardLayout::Russian ? rus : eng;
}

GameObject& BuildKeyboard(GameObject& parent, KeyboardLayout layout,
                          std::function<void(const std::string&)> onKey) {
    GameObject& board =
        ui_kit::Group(parent, layout == KeyboardLayout::Russian ? "KeyboardRus" : "KeyboardEng");
    const auto& rows = KeyboardRows(layout);
    // The longest row sets the key width for the whole board: 12 keys for Russian, 10 for English.
    std::size_t widest = 0;
    for (const auto& row : rows) widest = std::max(widest, row.size());

    // Keys sit on a grid of fractions of the board, so they follow its width (the saved
    // keyboard width resizes the board) and any screen shape; letters keep their size.
    constexpr float kMarginX = 0.01f, kMarginY = 0.05f;
    constexpr float kGapX = 0.12f, kGapY = 0.12f;  // of one key's pitch
    constexpr float kLetterInset = 12;             // reference pixels kept free beside a letter
    // Russian keys get 0.98 / 12, about 0.082 of the width; three rows get 0.9 / 3 = 0.3 of the
    // height each.
    const float pitchX = (1 - 2 * kMarginX) / static_cast<float>(widest);
    const float pitchY = (1 - 2 * kMarginY) / static_cast<float>(rows.size());
    // Each button's handler holds this pointer, so the callback lives as long as a key that may
    // call it.
    auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(onKey));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        // Centres the row: 12 Russian keys start at 0.01, the 11 of the second row at about 0.051.
        const float start = (1 - pitchX * static_cast<float>(row.size())) / 2;
        const float y0 = kMarginY + pitchY * static_cast<float>(r);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const KeyDef& def = row[i];
            GameObject& key = parent.engine().CreateObject("Key_" + def.letter, &board);
            auto& rt = key.AddComponent<RectTransform>();
            const float x0 = start + pitchX * static_cast<float>(i);
            // Half the gap is taken from each side, so a key fills 88% of its pitch.
            rt.anchorMin = {x0 + pitchX * kGapX / 2, y0 + pitchY * kGapY / 2};
            rt.anchorMax = {x0 + pitchX * (1 - kGapX / 2), y0 + pitchY * (1 - kGapY / 2)};
            // Zero adds nothing to the stretch between the anchors, so the key follows the board's
            // size exactly.
            rt.size = {0, 0};
            auto& image = key.AddComponent<Image>();
            image.picture = "key";
            image.preserveAspect = false;
            auto& button = key.AddComponent<Button>();
            const std::string letter = def.letter;
            button.onClick = [shared, letter] {
                // An empty callback is allowed and makes the click do nothing; calling it
                // unchecked would throw.
                if (*shared) (*shared)(letter);
            };
            auto& binding = key.AddComponent<KeyBinding>();
            binding.letter = def.letter;
            binding.position = def.position;
            GameObject& text = ui_kit::Group(key, "Label");
            // A negative size shrinks the stretched label by 12 pixels in total, not per side.
            text.GetComponent<RectTransform>()->size.x = -kLetterInset;
            auto& label = text.AddComponent<Label>();
            label.text = def.letter;
            label.fontSize = 58;
            label.bold = true;
            label.color = ui_kit::palette::kText;
            label.shrinkToFit = true;  // a wide letter on a narrow key: smaller, never squashed
        }
    }
    return board;
}
