// An enemy ship: a body with a trigger area and a label showing the letters still to be
// hit. It descends towards the base, loses its first letter to every correct hit and
// explodes when its word is used up or when it reaches the base. It comes into play (seen,
// and a target for the player's shells) once its word's plate is wholly inside the battle
// field; until then it is out of sight.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/layout.hpp"
#include "platform/engine.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

class WordPlate;

class Wordship : public platform::Component {
public:
    std::string word;        ///< letters still to be hit; the first is the next one
    std::int32_t health = 0; ///< letters still to be hit
    float speed = 0;         ///< world units per second, taken when the ship appears
    // Parts of the ship's own object tree (set by its template); they live as long as it.
    platform::Ref<platform::Label> wordText;
    platform::Ref<platform::GameObject> target;  ///< marker shown while targeted
    platform::Template explosion;
    platform::Template coin;
    platform::Template flourish;             ///< a finished word's burst
    platform::Template wordDone;             ///< a finished word's streak text
    platform::Ref<platform::Canvas> canvas;  ///< the label's drawing layer
    platform::Ref<WordPlate> plate;          ///< the plate behind the word
    /// Where on the base line it flies to: straight below where it appeared.
    platform::Vec2 basePoint = layout::kBasePoint;

    /// Picks a word from the chosen dictionary, registers the ship and starts its loops.
    void OnAppear() override;
    void OnPhysicsStep() override;
    void OnContactBegin(platform::GameObject& other) override;

    /// A hit when `chr` is the first letter shown on the label: one letter less, a
    /// knock-back upwards, and the ship's end when no letter is left.
    bool TakeDamage(const std::string& chr);
    /// How a ship ends: only ships the player shoots down pay coins.
    enum class Fate { ShotDown, Crashed };
    /// Leaves the registry and explodes. Shot down, it pays the coin level into the coins
    /// earned at once and leaves a pop-up saying so; crashed (at the base, or in the
    /// clean-up at the battle's end) it pays nothing. Only the first call counts.
    void DestroyWordship(Fate fate = Fate::ShotDown);
    void UploadWord();
    /// The letter a shell must carry to hit: the first one on the label.
    std::string NextLetter() const;
    /// The whole word as drawn, letters already hit included.
    const std::string& wholeWord() const { return w; }
    void ColoriseText();
    /// The target's look (orange word drawn above the others, marker), or back to a
    /// ship's ordinary look.
    void ShowAsTarget(bool on);

    /// The width of the plate of its whole word as drawn now, world units.
    float PlateWidth() const;
    /// The width of the ship's picture, world units.
    float BodyWidth() const;
    /// Draws the word (plate and letters) smaller, down to half size, so that its plate is
    /// at most `width` wide; never larger than its own size.
    void FitPlate(float width);

    /// Gives the ship a word of its own choosing (debug spawns and test fixtures).
    void SetWord(const std::string& newWord);

    /// A rectangle of the world, world units.
    struct Box {
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    /// Where its word's plate is, for the whole word as drawn now.
    Box PlateBox() const;
    /// True once its plate has been wholly inside the battle field (it is then seen and
    /// can be targeted); checked again at each call until then.
    bool InPlay();
    /// Puts a ship that is not flying yet at `at` and looks again whether it is in play.
    void PlaceAt(platform::Vec3 at);

protected:
    std::string w;        ///< the whole word as drawn
    std::int32_t s = 0;   ///< letters in the whole word

    /// Appearance with a word drawn from `dictionary`, weighted towards words holding the
    /// `practised` letters (none: uniformly).
    void Appear(const std::vector<std::string>& dictionary,
                const std::vector<std::string>& practised = {});
    /// Moves straight towards the base by at most `unitsPerSecond` × the step; once in
    /// play, a hit's knock-back never lifts its word out of the field again.
    void Descend(float unitsPerSecond);
    /// `word` = the whole word without the letters already hit; shown at once.
    void WordEqualsHealth();
    /// Stops the knock-back of a hit.
    void VelocityReset();
    /// True while the battle is held: the ship stays where it is (a knock-back under way
    /// ends), to go on from there.
    bool HoldForPause();

private:
    void WordEqualsHealthLoop();
    void VelocityResetLoop();
    /// Shows or hides the ship's picture and word.
    void Show(bool shown);
    /// Raises the picture's opacity by one step of its fade-in, then the next.
    void FadeIn(int step);
    bool exploded_ = false;
    bool entered_ = false;
    bool shown_ = true;
    std::array<float, 3> shownAlpha_{1, 1, 1};  ///< picture, word and plate when shown
    // What WordEqualsHealth made last, from which whole word and letters hit: the refresh
    // runs many times a second and leaves a word that is still right as it is.
    std::string madeWord_, madeFrom_;
    std::size_t madeDropped_ = 0;
};
