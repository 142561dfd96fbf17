/*
 * Fills the panel with one row per player word list in the language now shown, and destroys and
 * recreates all of them on each Rebuild instead of updating them. A tap on a row goes through
 * ChosenWordList::Choose, and the row's mark then follows that shared choice on the next physics
 * step. A confirmed delete removes the list, falls back to the built-in choice if the list was in
 * use, and ends with RebuildAll, so visible panels show the same rows.
 */
#include "content/player_lists_panel.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "content/ui_kit.hpp"
#include "menus/choose_dictionary.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"
#include "words/chosen_word_list.hpp"
#include "words/player_word_lists.hpp"

using namespace platform;
namespace pal = ui_kit::palette;

namespace {
constexpr Color kDelete{0.62f, 0.16f, 0.16f, 1};

// On a row: its mark follows the choice, wherever it is made.
class PlayerListMark : public Component {
public:
    // The list this row stands for, compared with the chosen id on each physics step.
    std::string id;
    Ref<GameObject> mark;
    void OnPhysicsStep() override {
        if (mark) mark->SetActive(ChosenWordList::id() == id);
    }
};

// The built-in list chosen in the save record is the one in use again: show its mark.
void MarkBuiltInChoice(Engine& engine) {
    // Only turns a mark on, and only for the entry whose num equals the saved index; the marks of
    // other entries are left as they are.
    for (GameObject* obj : engine.Objects())
        if (auto* choose = obj->GetComponent<ChooseDictionary>();
            choose && choose->num == Arg::storage.indexOfDictionary && choose->mark)
            choose->mark->SetActive(true);
}
}  // namespace

std::string PlayerListsPanel::DataDir() { return engine().prefs().dataDir(); }

void PlayerListsPanel::OnAppear() { Rebuild(); }

// Panels on inactive objects are skipped; they rebuild in OnAppear when they are shown.
void PlayerListsPanel::RebuildAll(Engine& engine) {
    for (GameObject* obj : engine.Objects())
        if (auto* panel = obj->GetComponent<PlayerListsPanel>(); panel && obj->activeInHierarchy())
            panel->Rebuild();
}

void PlayerListsPanel::Rebuild() {
    // A copy of the child list, so that destroying children cannot change what the loop walks
    // over.
    const std::vector<Transform*> old = transform().children();
    for (Transform* child : old) engine().Destroy(child->gameObject());
    const bool ru = Arg::storage.language.IsRussian();
    const Language language = Arg::storage.language.Shown();
    int row = 0, hidden = 0;
    for (const PlayerWordList& list : player_word_lists::All(DataDir())) {
        // The language test comes before the row limit, so hidden counts only lists the player
        // could expect to see here.
        if (Language(list.language) != language) continue;
        if (row >= kMaxRows) {
            ++hidden;
            continue;
        }
        // Rows start at 0, 124 and 248, which leaves 14 between them; the line about hidden lists
        // then sits at 372.
        const float y = kRowStep * static_cast<float>(row++);
        const std::string id = list.id;
        const std::string count = std::to_string(list.words.size());
        GameObject& choose = ui_kit::TextButton(
            gameObject(), "PlayerList", texts::Get(TextId::PlayerListRow, ru, {list.name, count}),
            {.anchor = {0.5f, 0},
             .size = {680, kRowHeight},
             .offset = {-70, y},
             .pivot = {0.5f, 0}},
            [id] {
                SoundManager::PlaySound(sounds::kButton);
                ChosenWordList::Choose(id);
            },
            pal::kButton, 44);
        GameObject& mark = ui_kit::Picture(
            choose, "Mark", "icon_check",
            {.anchor = {1, 0.5f}, .size = {70, 70}, .offset = {-55, 0}}, pal::kGood);
        auto& follow = choose.AddComponent<PlayerListMark>();
        follow.id = id;
        follow.mark.Reset(&mark);
        // Set at once as well, so a new row does not show a wrong mark until the first physics
        // step.
        mark.SetActive(ChosenWordList::id() == id);

        // Two taps: the first asks, the second deletes.
        const std::string dataDir = DataDir();
        Engine* eng = &engine();
        GameObject& del = ui_kit::TextButton(gameObject(), "DeleteList",
                                             std::string(texts::Get(TextId::DeleteList, ru)),
                                             {.anchor = {0.5f, 0},
                                              .size = {130, kRowHeight},
                                              .offset = {345, y},
                                              .pivot = {0.5f, 0}},
                                             {}, kDelete, 34);
        Ref<Label> label(&ui_kit::ButtonLabel(del));
        // Set after the button exists because the handler needs the button's own label. The
        // label's text is the only record of the first tap, so a rebuild also takes the question
        // back.
        del.GetComponent<Button>()->onClick = [label, id, dataDir, eng, ru] {
            SoundManager::PlaySound(sounds::kButton);
            const std::string_view sure = texts::Get(TextId::DeleteListSure, ru);
            if (label && label->text != sure) {
                label->text = sure;
                return;
            }
            player_word_lists::Delete(dataDir, id);
            if (ChosenWordList::id() == id) {
                ChosenWordList::ChooseBuiltIn();
                MarkBuiltInChoice(*eng);
            }
            // Comes last because it destroys the row this handler belongs to.
            RebuildAll(*eng);
        };
    }
    if (hidden > 0)
        ui_kit::Text(gameObject(), "MoreLists",
                     texts::Get(TextId::MoreLists, ru, {std::to_string(hidden)}), 36,
                     {.anchor = {0.5f, 0},
                      .size = {800, 50},
                      .offset = {0, kRowStep * kMaxRows},
                      .pivot = {0.5f, 0}},
                     pal::kDimText);
}
