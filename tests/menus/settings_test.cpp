// The settings page: sound and music toggles with their icon colours, and the keyboard
// width slider with its live preview, driven through the UI as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.hpp"
#include "menus/master_settings.hpp"
#include "state/keyboard_width.hpp"

using namespace platform;

namespace {

// Drives the settings page through taps and queued pointer events, then checks the result in three
// places: the widgets, the live state in Arg::storage and SoundManager, and the written save read
// through Saved(). Tests set Arg::storage first and open the page afterwards, because the page
// takes its starting state from there. The toggles save on each press, while the slider saves only
// on release. The helpers look objects up by name on the open page, so OpenSettings() has to come
// before them.
class SettingsPage : public MenuFixture {
protected:
    void OpenSettings() {
        OpenMenu();
        Tap("SettingsTabButton");
    }
    MasterSettings& Settings() { return *Obj("SettingsTab").GetComponent<MasterSettings>(); }
    Color IconColour(const std::string& toggle) {
        return Child(toggle, "Icon").GetComponent<Image>()->color;
    }
    /// A point on the slider's track, `t` of the way from its left end.
    Vec2 OnTrack(float t) {
        // `t` is not clamped, so a test can point beyond the track: -1 gives a point one whole
        // track width left of its start.
        const Rect r = engine->ui().PlacementOf(Obj("KeyboardSlider")).rect;
        return {r.x + t * r.w, r.y + r.h / 2};
    }
    /// Runs frames until the current music player exists.
    AudioPlayer* WaitForMusic() {
        // Gives up after ten frames and then returns null, so the caller has to check the pointer.
        // SoundManager keeps the ownership.
        for (int i = 0; i < 10 && !SoundManager::current; ++i) Frame();
        return SoundManager::current.get();
    }
};

TEST_F(SettingsPage, OpensWithTheSavedSettings) {
    Arg::storage.sounds = false;
    Arg::storage.music = false;
    Arg::storage.keyboardScaleX = 0.8f;
    OpenSettings();
    EXPECT_EQ(IconColour("Sounds"), MasterSettings::kOff);
    EXPECT_EQ(IconColour("Music"), MasterSettings::kOff);
    EXPECT_FLOAT_EQ(Settings().keyboardSlider->value(), 0.8f);
    EXPECT_FALSE(Settings().keyboard->activeSelf());
    // Opening the page must not write a save by itself.
    EXPECT_FALSE(Saved());
}

// On or off is told in words and by the button's colour, not only by a dimmer icon; the
// page shows the saved state when opened.
TEST_F(SettingsPage, TogglesSayWhetherTheyAreOnOrOff) {
    Arg::storage.music = false;
    OpenSettings();
    struct Seen {
        bool onShown, offShown;
        Color button;
    };
    // Takes a copy of the toggle's look, so a state seen before a tap can still be compared with
    // one seen after it.
    auto seen = [&](const std::string& toggle) {
        return Seen{Child("SettingsTab", toggle + "On").activeInHierarchy(),
                    Child("SettingsTab", toggle + "Off").activeInHierarchy(),
                    Obj(toggle).GetComponent<Image>()->color};
    };
    // Exactly one of the two words shows.
    auto expectSays = [](const Seen& s, bool on, const char* what) {
        EXPECT_EQ(s.onShown, on) << what;
        EXPECT_EQ(s.offShown, !on) << what;
    };
    const Seen soundOn = seen("Sounds");
    const Seen musicOff = seen("Music");
    expectSays(soundOn, true, "sounds as saved");
    expectSays(musicOff, false, "music as saved");
    EXPECT_NE(soundOn.button, musicOff.button);
    EXPECT_EQ(Child("SettingsTab", "SoundsOn").GetComponent<Label>()->text, "ВКЛ");
    EXPECT_EQ(Child("SettingsTab", "MusicOff").GetComponent<Label>()->text, "ВЫКЛ");

    Tap("Sounds");
    Tap("Music");
    const Seen soundOff = seen("Sounds");
    const Seen musicOn = seen("Music");
    expectSays(soundOff, false, "sounds tapped");
    expectSays(musicOn, true, "music tapped");
    // Compared across the two toggles: both must use the same colour for off, and the same one for
    // on.
    EXPECT_EQ(soundOff.button, musicOff.button);
    EXPECT_EQ(musicOn.button, soundOn.button);
}

TEST_F(SettingsPage, SoundsOffMutesLaterEffectsAndIsSaved) {
    OpenSettings();
    EXPECT_EQ(IconColour("Sounds"), MasterSettings::kOn);
    Tap("Sounds");
    EXPECT_TRUE(SoundManager::muteSound);
    EXPECT_FALSE(Saved()->sounds);
    EXPECT_FLOAT_EQ(IconColour("Sounds").a, 100.0f / 255.0f);
    Tap("Back");
    // The click is looked for a few frames after the tap, and the ASSERT keeps back() from being
    // called on an empty list.
    Frame(4);
    ASSERT_FALSE(engine->audio().played().empty());
    EXPECT_TRUE(engine->audio().played().back().muted);  // the back button's click

    Tap("SettingsTabButton");
    Tap("Sounds");
    EXPECT_FALSE(SoundManager::muteSound);
    EXPECT_TRUE(Saved()->sounds);
    EXPECT_EQ(IconColour("Sounds"), MasterSettings::kOn);
}

TEST_F(SettingsPage, MusicToggleMutesAndUnmutesThePlayingMusicAtOnce) {
    SoundManager::PlayMusic("mus1", true);
    AudioPlayer* music = WaitForMusic();
    ASSERT_NE(music, nullptr);
    OpenSettings();
    // Also guards the raw pointer: the checks below read `music`, which must still be the current
    // player.
    ASSERT_EQ(SoundManager::current.get(), music);  // it lives through the scene change
    const float volume = music->volume();

    // Pressed directly, with no frame run before the checks, so the mute has to take effect within
    // the press itself.
    Obj("Music").GetComponent<Button>()->Press();
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(Saved()->music);
    EXPECT_EQ(IconColour("Music"), MasterSettings::kOff);

    Obj("Music").GetComponent<Button>()->Press();
    EXPECT_FALSE(music->mute());
    // Muting must leave the volume as it was, not set it to zero and lose it.
    EXPECT_FLOAT_EQ(music->volume(), volume);
    EXPECT_TRUE(Saved()->music);
    EXPECT_EQ(IconColour("Music"), MasterSettings::kOn);
}

TEST_F(SettingsPage, DraggingShowsThePreviewAndSavesOnlyWhenLetGo) {
    OpenSettings();
    GameObject& preview = *Settings().keyboard;
    auto* anim = preview.GetComponent<UiAnimation>();
    ASSERT_NE(anim, nullptr);

    // Queued pointer events are handled by the next Frame(), so each check follows one.
    engine->QueuePointer(Engine::PointerPhase::Down, OnTrack(0.5f));
    Frame();
    EXPECT_TRUE(preview.activeSelf());
    EXPECT_FALSE(Child("SettingsTab", "PreviewHint").activeSelf());  // nothing beneath it
    // Resized, not stretched: the letters keep their shape.
    EXPECT_NEAR(keyboard_width::Of(preview), 0.8f, 1e-4);
    EXPECT_EQ(preview.transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(anim->speed, 10);
    engine->QueuePointer(Engine::PointerPhase::Move, OnTrack(0.25f));
    Frame(5);
    // The track runs from 0.6 at its left end, and its middle gave 0.8, so a quarter of the way is
    // 0.6 + 0.25 * 0.4 = 0.7.
    EXPECT_NEAR(keyboard_width::Of(preview), 0.7f, 1e-4);
    EXPECT_FALSE(Saved());  // nothing saved while dragging
    EXPECT_FLOAT_EQ(Arg::storage.keyboardScaleX, 1);

    // Released where the last move ended, so the saved width must equal the one previewed.
    engine->QueuePointer(Engine::PointerPhase::Up, OnTrack(0.25f));
    Frame();
    EXPECT_FALSE(preview.activeSelf());
    EXPECT_TRUE(Child("SettingsTab", "PreviewHint").activeSelf());
    EXPECT_FLOAT_EQ(anim->speed, 1);
    EXPECT_NEAR(Arg::storage.keyboardScaleX, 0.7f, 1e-4);
    ASSERT_TRUE(Saved());
    EXPECT_NEAR(Saved()->keyboardScaleX, 0.7f, 1e-4);

    // The range ends at the track's ends, however far the finger goes.
    engine->QueuePointer(Engine::PointerPhase::Down, OnTrack(0.1f));
    // Down, move and up are all handled in one frame here. The press at 0.1 alone would mean 0.64;
    // the release far to the left must give exactly 0.6.
    engine->QueuePointer(Engine::PointerPhase::Move, OnTrack(-1));
    engine->QueuePointer(Engine::PointerPhase::Up, OnTrack(-1));
    Frame();
    EXPECT_FLOAT_EQ(Saved()->keyboardScaleX, 0.6f);
}

TEST_F(SettingsPage, PreviewShowsTheLayoutOfTheCurrentLanguage) {
    for (const char* language : {"rus", "eng"}) {
        Arg::storage.language = language;
        // The release in the previous pass stored the width at the middle of the track, so it is
        // put back for both passes to start alike.
        Arg::storage.keyboardScaleX = 1;
        OpenSettings();
        // The preview is active only while the slider is held, so the layouts are checked before
        // the release.
        engine->QueuePointer(Engine::PointerPhase::Down, OnTrack(0.5f));
        Frame();
        GameObject& preview = *Settings().keyboard;
        ASSERT_TRUE(preview.activeSelf());
        // Both start false, so a layout missing from the preview fails in the pass that expects
        // it.
        bool rus = false, eng = false;
        for (Transform* child : preview.transform().children()) {
            if (child->gameObject().name() == "KeyboardRus") rus = child->gameObject().activeSelf();
            if (child->gameObject().name() == "KeyboardEng") eng = child->gameObject().activeSelf();
        }
        // `language` is a char pointer; the std::string makes this compare the text, not the
        // addresses.
        EXPECT_EQ(rus, std::string(language) == "rus") << language;
        EXPECT_EQ(eng, std::string(language) == "eng") << language;
        // Lets go before the next pass, which opens the page again and starts a press of its own.
        engine->QueuePointer(Engine::PointerPhase::Up, OnTrack(0.5f));
        Frame();
    }
}

}  // namespace
