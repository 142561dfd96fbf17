// The start-up scene: the state holder (loads the save), the sound manager that lives
// through every scene, the start-up routine, and the title screen shown meanwhile.
#include "audio/sound_manager.hpp"
#include "battle/layout.hpp"
#include "content/scenes.hpp"
#include "content/ui_kit.hpp"
#include "menus/keep_across_scenes.hpp"
#include "menus/starter.hpp"
#include "platform/render.hpp"
#include "state/arg_holder.hpp"
#include "state/texts.hpp"

using namespace platform;

namespace scenes {

void BuildStartup(Engine& engine) {
    engine.CreateObject("Arg").AddComponent<ArgHolder>();

    GameObject& sound = engine.CreateObject("SoundManager");
    sound.AddComponent<SoundManager>();
    sound.AddComponent<SoundManagerComponent>();
    sound.AddComponent<KeepAcrossScenes>();

    GameObject& camera = engine.CreateObject("Main Camera");
    camera.transform().SetLocalPosition({0, 0, -10});
    camera.AddComponent<Camera>();

    GameObject& canvas = ui_kit::ScreenCanvas(engine, "TitleCanvas", layout::screen::kTitle);
    GameObject& title =
        ui_kit::Picture(canvas, "Title", "title", {.anchor = {0.5f, 0.4f}, .size = {900, 360}});
    auto& pop = title.AddComponent<UiAnimation>();
    pop.keys = {{0, 0.6f, 0}, {0.6f, 1.05f, 1}, {0.9f, 1, 1}};
    // The save is loaded when this scene's objects are created, so the tagline picks its
    // language when it starts.
    ui_kit::BiText(canvas, "Tagline", ui_kit::Both(TextId::Tagline), 54,
                   {.anchor = {0.5f, 0.56f}, .size = {1000, 90}}, ui_kit::palette::kDimText);

    // A tap anywhere skips the title, as any key does.
    auto& starter = engine.CreateObject("Starter").AddComponent<Starter>();
    GameObject& skip =
        ui_kit::Element(canvas, "SkipTitle", {.anchor = {0.5f, 0.5f}, .size = {0, 0}});
    auto& skipRect = *skip.GetComponent<RectTransform>();
    skipRect.anchorMin = {0, 0};
    skipRect.anchorMax = {1, 1};
    auto& catcher = skip.AddComponent<Image>();
    catcher.color = {0, 0, 0, 0};
    catcher.raycastTarget = true;
    skip.AddComponent<Button>();
    ui_kit::BindClick(skip, starter, &Starter::Skip);
}

}  // namespace scenes
