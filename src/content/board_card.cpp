/*
 * Builds the leaderboard card once and refills it whenever its content changes. BuildBoardCard
 * creates every object with empty labels, keeps references to the changing ones in a BoardCard and
 * leaves the card hidden. Show then writes a Content into those references: it creates nothing,
 * but shows, hides, recolours and relabels what is there. The buttons change nothing on the card
 * themselves. They play a sound and call the caller's actions, and the caller is expected to pass
 * new content to Show.
 */
#include "content/board_card.hpp"

#include <string>

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "content/board_lines.hpp"
#include "content/ui_kit.hpp"
#include "state/texts.hpp"

using namespace platform;
namespace pal = ui_kit::palette;
using ui_kit::Both;

namespace {

constexpr Color kCard{0.08f, 0.10f, 0.22f, 1};
constexpr Color kStripe{1, 1, 1, 0.06f};
// Fully transparent rather than no image at all: each row keeps its Image, so ShowRows only has to
// change a colour.
constexpr Color kNoStripe{1, 1, 1, 0};
constexpr Color kMine{1, 0.6509804f, 0, 0.28f};
// Portrait: one column 1000 wide. Landscape: two columns of 980, the top rows on the left,
// the rest on the right, drawn 1.2 times larger (a short window needs larger letters).
constexpr float kWidth = 1000, kHeight = 1820;
// The scale applies on top of the size, so the card covers 2448 by 1872 in landscape.
constexpr float kWideWidth = 2040, kWideHeight = 1560, kWideScale = 1.2f;
// Columns 980 wide centred at -520 and 520 span -1010 to -30 and 30 to 1010. That leaves 60
// between them and 10 at each side of the 2040 wide card.
constexpr float kColumn = 980, kLeft = -520, kRight = 520;
// A name is at most 24 letters; anything longer from a service is cut.
constexpr std::size_t kNameChars = 24;

// The row `i` of `n` equal slots of its parent, stretched over its width.
void Slot(GameObject& obj, int i, int n) {
    // `obj` must already have a RectTransform. The anchors are fractions of the parent counted
    // from the top, so a row follows when the parent changes size between portrait and landscape.
    // The negative size is a margin: 11 slots in 836 are 76 high each, and a row takes 68 of that.
    auto* rt = obj.GetComponent<RectTransform>();
    rt->anchorMin = {0, static_cast<float>(i) / static_cast<float>(n)};
    rt->anchorMax = {1, static_cast<float>(i + 1) / static_cast<float>(n)};
    rt->size = {-16, -8};
    rt->offset = {};
}

// `obj` must have a Label, as the result is not checked for null.
Label& LabelOf(GameObject& obj) { return *obj.GetComponent<Label>(); }

// The columns of a row: rank, name (from the left), wave, date.
struct Columns {
    GameObject& rank;
    GameObject& name;
    GameObject& wave;
    GameObject& date;
};
// Used for the column heads as well as the rows, which is what keeps them aligned. The anchors are
// fractions of the row's width. In a portrait row of 984 the rank spans about 4 to 144, the name
// 154 to 614, the wave 619 to 739 and the date 741 to 981, so there is little room to widen one.
// The date stays dim whatever `color` is.
Columns MakeColumns(GameObject& row, float font, Color color, ui_kit::Weight weight) {
    GameObject& rank = ui_kit::Text(row, "Rank", "", font,
                                    {.anchor = {0.075f, 0.5f}, .size = {140, 80}}, color, weight);
    // A name of 24 wide letters still fits at half the size.
    GameObject& name = ui_kit::Text(row, "Name", "", font - 6,
                                    {.anchor = {0.39f, 0.5f}, .size = {460, 80}}, color, weight);
    LabelOf(name).horizontal = Align::Start;
    GameObject& wave = ui_kit::Text(row, "Wave", "", font,
                                    {.anchor = {0.69f, 0.5f}, .size = {120, 80}}, color, weight);
    GameObject& date = ui_kit::Text(row, "Date", "", font - 6,
                                    {.anchor = {0.875f, 0.5f}, .size = {240, 80}}, pal::kDimText);
    return {rank, name, wave, date};
}

// Makes one empty, hidden row, which stays hidden until ShowRows has something for it. The callers
// pass slots from 1 up, since slot 0 holds the column heads or the gap.
BoardCard::Row MakeRow(GameObject& parent, const std::string& name, int slot, int slots) {
    GameObject& row = ui_kit::Panel(parent, name, {}, kNoStripe, "", ui_kit::Presses::PassThrough);
    Slot(row, slot, slots);
    row.GetComponent<Image>()->cornerRadius = 18;
    const Columns c = MakeColumns(row, 44, pal::kText, ui_kit::Weight::Bold);
    BoardCard::Row r;
    r.root.Reset(&row);
    r.stripe.Reset(row.GetComponent<Image>());
    r.rank.Reset(&LabelOf(c.rank));
    r.name.Reset(&LabelOf(c.name));
    r.wave.Reset(&LabelOf(c.wave));
    r.date.Reset(&LabelOf(c.date));
    row.SetActive(false);
    return r;
}

// Skips a reference that is empty and a text that has not changed, so Show can be called often
// with much the same content.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

// Fills the fixed rows from the front. Rows without an entry are hidden, and entries beyond the
// last row are dropped: 12 entries for 10 rows show the first 10.
void ShowRows(std::vector<BoardCard::Row>& rows, const std::vector<BoardRow>& shown,
              BoardWindow window, int stripeFrom) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BoardCard::Row& row = rows[i];
        const bool used = i < shown.size();
        if (row.root) row.root->SetActive(used);
        if (!used) continue;
        const BoardRow& r = shown[i];
        SetText(row.rank, std::to_string(r.rank));
        SetText(row.name, board_lines::Clip(r.name, kNameChars));
        SetText(row.wave, std::to_string(r.wave));
        SetText(row.date, board_lines::RowDate(r.at, window));
        // `stripeFrom` shifts the pattern. With 0 the first, third and fifth rows are striped;
        // with 1 it is the second, so of the three near rows only the middle one.
        const bool striped = (static_cast<int>(i) + stripeFrom) % 2 == 0;
        // The player's own colour wins over the stripe. Every used row gets its colours anew,
        // because the same row may have shown another player before.
        if (row.stripe) row.stripe->color = r.me ? kMine : striped ? kStripe : kNoStripe;
        const Color text = r.me || r.rank == 1 ? pal::kAccent : pal::kText;
        for (const Ref<Label>& l : {row.rank, row.name, row.wave})
            if (l) l->color = text;
    }
}

}  // namespace

void BoardCard::Show(const Content& content) {
    SetText(boardName, content.boardName);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i]) continue;
        // Compares the tab's index with the window's numeric value, so the tabs must be stored in
        // the order of BoardWindow.
        const bool chosen = static_cast<std::size_t>(content.window) == i;
        tabs[i]->GetComponent<Image>()->color = chosen ? pal::kButton : pal::kButtonDark;
        ui_kit::ButtonLabel(*tabs[i]).color = chosen ? pal::kText : pal::kDimText;
    }
    if (offline) offline->SetActive(content.offline);
    SetText(resetLine, content.resetLine);
    // The reset line and the offline line share one place in the head, so the reset line must be
    // hidden when offline even if it has a text.
    if (resetLine)
        resetLine->gameObject().SetActive(!content.offline && !content.resetLine.empty());
    SetText(note, content.note);
    if (note) note->gameObject().SetActive(!content.note.empty());
    ShowRows(top, content.top, content.window, 0);
    // Hides the gap's dots together with the rows, as both are children of this part.
    if (nearPart) nearPart->SetActive(!content.near.empty());
    ShowRows(near, content.near, content.window, 1);
    SetText(runs, content.runs);
    if (runs) runs->gameObject().SetActive(!content.runs.empty());
}

// The references in the returned card point into the object tree under `screen`. No callback
// captures `card`, so it can be returned and copied freely.
BoardCard BuildBoardCard(GameObject& screen, BoardCardActions actions) {
    BoardCard card;
    GameObject& root = ui_kit::Panel(screen, "BoardCard",
                                     {.anchor = {0.5f, 0.5f}, .size = {kWidth, kHeight}}, kCard);
    root.GetComponent<Image>()->cornerRadius = 40;
    // The callback changes only the fields that differ in landscape. Both layouts are set here, so
    // a change of size or offset usually needs a look at the pair.
    ui_kit::PlaceInLandscape(root, [](OrientationLayout::Placement& p) {
        p.size = {kWideWidth, kWideHeight};
        p.scale = kWideScale;
    });
    card.root.Reset(&root);

    // The head: the title, the board with arrows to the other modes, the windows' tabs, the
    // time to the next reset (or the offline line in its place).
    GameObject& head = ui_kit::Element(
        root, "Head", {.anchor = {0.5f, 0}, .size = {kWidth, 420}, .offset = {0, 220}});
    ui_kit::PlaceInLandscape(head, [](OrientationLayout::Placement& p) {
        p.size.x = kColumn;
        p.offset = {kRight, 230};
    });
    ui_kit::BiText(head, "BoardTitle", Both(TextId::BestWaves), 64,
                   {.anchor = {0.5f, 0}, .size = {760, 100}, .offset = {0, 70}}, pal::kAccent,
                   ui_kit::Weight::Bold);
    // A copy of the function goes into each lambda, since `actions` ends with this call. It may be
    // unset, so it is tested before use; the sound plays either way.
    auto step = actions.stepMode;
    ui_kit::IconButton(head, "PrevMode", "icon_arrow_left",
                       {.anchor = {0, 0}, .size = {110, 110}, .offset = {75, 175}}, [step] {
                           SoundManager::PlaySound(sounds::kButton);
                           if (step) step(-1);
                       });
    ui_kit::IconButton(head, "NextMode", "icon_arrow_right",
                       {.anchor = {1, 0}, .size = {110, 110}, .offset = {-75, 175}}, [step] {
                           SoundManager::PlaySound(sounds::kButton);
                           if (step) step(+1);
                       });
    GameObject& name = ui_kit::Text(head, "BoardName", "", 44,
                                    {.anchor = {0.5f, 0}, .size = {700, 110}, .offset = {0, 175}});
    LabelOf(name).wrap = true;
    card.boardName.Reset(&LabelOf(name));

    // These three arrays are read with the same index, which also becomes the index in
    // `card.tabs`. Keep their order equal to that of BoardWindow, or Show highlights the wrong
    // tab.
    const TextId tabTexts[] = {TextId::WindowToday, TextId::WindowWeek, TextId::WindowAllTime};
    const char* tabNames[] = {"TabDaily", "TabWeekly", "TabAllTime"};
    const BoardWindow windows[] = {BoardWindow::Daily, BoardWindow::Weekly, BoardWindow::AllTime};
    auto show = actions.showWindow;
    for (int i = 0; i < 3; ++i) {
        const BoardWindow w = windows[i];
        // The middle tab is centred and the others sit 316 to either side. With a width of 300
        // that leaves gaps of 16 and a total of 932, which fits the landscape column of 980 too.
        GameObject& tab = ui_kit::BiButton(
            head, tabNames[i], Both(tabTexts[i]),
            {.anchor = {0.5f, 0},
             .size = {300, 96},
             .offset = {static_cast<float>(i - 1) * 316, 295}},
            [show, w] {
                SoundManager::PlaySound(sounds::kButton);
                if (show) show(w);
            },
            pal::kButtonDark, 40);
        card.tabs[static_cast<std::size_t>(i)].Reset(&tab);
    }
    GameObject& reset =
        ui_kit::Text(head, "ResetLine", "", 38,
                     {.anchor = {0.5f, 0}, .size = {900, 60}, .offset = {0, 385}}, pal::kDimText);
    card.resetLine.Reset(&LabelOf(reset));
    // Has the same offset and size as the reset line above; Show displays at most one of them.
    GameObject& offline =
        ui_kit::BiText(head, "Offline", Both(TextId::OfflineBoard), 40,
                       {.anchor = {0.5f, 0}, .size = {900, 60}, .offset = {0, 385}}, pal::kAccent,
                       ui_kit::Weight::Bold);
    card.offline.Reset(&offline);

    // The top rows under their column heads, in 11 equal slots.
    constexpr int kTopSlots = BoardCard::kTopRows + 1;
    GameObject& top = ui_kit::Element(
        root, "Top", {.anchor = {0.5f, 0}, .size = {kWidth, 836}, .offset = {0, 848}});
    ui_kit::PlaceInLandscape(top, [](OrientationLayout::Placement& p) {
        p.size = {kColumn, 1480};
        p.offset = {kLeft, 780};
    });
    GameObject& header = ui_kit::Element(top, "TopHeader", {});
    Slot(header, 0, kTopSlots);
    const Columns heads = MakeColumns(header, 42, pal::kDimText, ui_kit::Weight::Regular);
    // The rank's head is the same in both languages, so it is set once, while the other heads
    // follow the language.
    LabelOf(heads.rank).text = "#";
    ui_kit::FollowLanguage(heads.name, Both(TextId::NameColumn));
    ui_kit::FollowLanguage(heads.wave, Both(TextId::WaveColumn));
    ui_kit::FollowLanguage(heads.date, Both(TextId::DateColumn));
    for (int i = 0; i < BoardCard::kTopRows; ++i)
        card.top.push_back(MakeRow(top, "Top" + std::to_string(i + 1), i + 1, kTopSlots));
    // A child of the top part, placed over the rows' area, so a message can stand where the rows
    // are still missing.
    GameObject& note = ui_kit::Text(top, "Note", "", 46,
                                    {.anchor = {0.5f, 0.4f}, .size = {860, 240}}, pal::kDimText);
    LabelOf(note).wrap = true;
    card.note.Reset(&LabelOf(note));

    // The player with their neighbours, below a gap, when they are not in the top rows (in
    // landscape under the runs' line, which comes right under the head).
    constexpr int kNearSlots = BoardCard::kNearRows + 1;
    // Four slots in a height of 260 give 65 each: one for the dots and three for the rows.
    GameObject& nearPart = ui_kit::Element(
        root, "Near", {.anchor = {0.5f, 0}, .size = {kWidth, 260}, .offset = {0, 1396}});
    ui_kit::PlaceInLandscape(nearPart, [](OrientationLayout::Placement& p) {
        p.size.x = kColumn;
        p.offset = {kRight, 830};
    });
    GameObject& gap = ui_kit::Text(nearPart, "Gap", "• • •", 36, {}, pal::kDimText);
    Slot(gap, 0, kNearSlots);
    for (int i = 0; i < BoardCard::kNearRows; ++i)
        card.near.push_back(MakeRow(nearPart, "Near" + std::to_string(i + 1), i + 1, kNearSlots));
    card.nearPart.Reset(&nearPart);

    GameObject& runs =
        ui_kit::Text(root, "Runs", "", 38,
                     {.anchor = {0.5f, 0}, .size = {940, 150}, .offset = {0, 1605}}, pal::kDimText);
    LabelOf(runs).wrap = true;
    // The text begins at the top of its box, so a single line stays near the part above it and
    // further lines grow downwards.
    LabelOf(runs).vertical = Align::Start;
    ui_kit::PlaceInLandscape(runs, [](OrientationLayout::Placement& p) {
        p.size = {kColumn - 40, 200};
        p.offset = {kRight, 570};
    });
    card.runs.Reset(&LabelOf(runs));

    auto close = actions.close;
    GameObject& back =
        ui_kit::BiButton(root, "Back", Both(TextId::Back),
                         {.anchor = {0.5f, 1}, .size = {480, 120}, .offset = {0, -70}}, [close] {
                             SoundManager::PlaySound(sounds::kButton);
                             if (close) close();
                         });
    ui_kit::PlaceInLandscape(back, [](OrientationLayout::Placement& p) {
        p.offset = {kRight, -110};
    });
    // Binds the escape key to this button, so both ways out run the same callback.
    back.AddComponent<KeyBinding>().escape = true;

    // The card is hidden only after all its parts have been made; the caller shows it through
    // `root`.
    root.SetActive(false);
    return card;
}
