#include "battle/wordship.hpp"

#include <algorithm>
#include <string_view>

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "battle/battle_clock.hpp"
#include "battle/battle_field.hpp"
#include "battle/battle_setup.hpp"
#include "battle/coin.hpp"
#include "battle/hit_feedback.hpp"
#include "battle/layout.hpp"
#include "battle/ship_word_draw.hpp"
#include "battle/word_plate.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/physics.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/saturating.hpp"
#include "words/chosen_word_list.hpp"
#include "words/utf8.hpp"
#include "words/word_storage.hpp"

using namespace platform;

namespace {
constexpr float kWordRefreshSeconds = 0.05f;
constexpr float kVelocityResetSeconds = 0.2f;
// A word drawn smaller to fit its lane stays at least this big.
constexpr float kSmallestWord = 0.5f;
constexpr Color kTargetColor{1, 0.6509804f, 0, 1};  // 166/255 green: orange
// How long a ship's picture takes to fade in when it comes into play, and in how many steps.
constexpr float kFadeSeconds = 0.25f;
constexpr int kFadeSteps = 5;
}  // namespace

void Wordship::OnAppear() {
    // In a battle, the words and letters fixed as it started; a ship made outside one takes
    // the game's current choice.
    if (const auto& inputs = BattleSetup::Current()) {
        if (Arg::battle.training)
            Appear(TrainingWords(BattleSetup::Words()), inputs->practised);
        else
            Appear(BattleSetup::Words(), inputs->practised);
        return;
    }
    const std::vector<std::string>* own = ChosenWordList::Words(Arg::storage.language.Shown());
    const std::vector<std::string>& list =
        own ? *own : WordStorage::ReturnDictionary(Arg::storage.indexOfDictionary);
    if (Arg::battle.training) {
        Appear(TrainingWords(list), PractisedLetters());
        return;
    }
    Appear(list, PractisedLetters());
}

void Wordship::Appear(const std::vector<std::string>& dictionary,
                      const std::vector<std::string>& practised) {
    // No two ships of the battle carry the same word while the list has others.
    std::vector<std::string_view> taken;
    for (const auto& ref : WordshipsManager::words)
        if (const Wordship* other = ref.get(); other && other != this) taken.push_back(other->w);
    SetWord(dictionary.empty()
                ? ""
                : dictionary[DrawShipWord(engine().random(), dictionary, practised, taken)]);
    WordshipsManager::Register(*this);
    InPlay();
    speed = Arg::battle.wordshipSpeed;
    WordEqualsHealthLoop();
    VelocityResetLoop();
}

void Wordship::SetWord(const std::string& newWord) {
    word = newWord;
    w = word;
    s = static_cast<std::int32_t>(CodePointCount(word));
    health = s;
    madeWord_ = word;
    madeFrom_ = w;
    madeDropped_ = 0;
    UploadWord();
}

void Wordship::OnPhysicsStep() {
    if (HoldForPause()) return;
    Descend(speed);
}

bool Wordship::HoldForPause() {
    if (!battle_clock::Held()) return false;
    VelocityReset();
    return true;
}

void Wordship::Descend(float unitsPerSecond) {
    Transform& t = transform();
    const Vec2 next =
        MoveTowards(t.position().xy(), basePoint, unitsPerSecond * engine().time().deltaTime);
    t.SetPosition({next.x, next.y, 0});
    BattleSetup::Trace(next.x, next.y);
    if (!InPlay()) return;
    auto* rb = gameObject().GetComponent<Rigidbody2D>();
    const float dt = engine().time().deltaTime;
    if (!rb || !(dt > 0)) return;
    const Vec2 v = rb->velocity();
    if (v.y <= 0) return;
    const float room = std::max(0.0f, battle_field::kTop - PlateBox().top);
    if (v.y * dt > room) rb->SetVelocity({v.x, room / dt});
}

Wordship::Box Wordship::PlateBox() const {
    const Vec3 at = transform().position();
    const Canvas* c = canvas.get();
    const WordPlate* p = plate.get();
    if (!c || !p || c->pixelsPerUnit <= 0) return {at.x, at.x, at.y, at.y};
    const Vec3 centre = c->transform().position();
    const auto* rt = p->gameObject().GetComponent<RectTransform>();
    const float halfHeight =
        (rt ? rt->size.y : 0) / 2 / c->pixelsPerUnit * c->transform().lossyScale().y;
    const float halfWidth = PlateWidth() / 2;
    return {centre.x - halfWidth, centre.x + halfWidth, centre.y - halfHeight,
            centre.y + halfHeight};
}

bool Wordship::InPlay() {
    if (entered_) return true;
    // A hair of slack: a ship put exactly on the top edge is in.
    constexpr float kSlack = 1e-4f;
    const Box b = PlateBox();
    entered_ = b.top <= battle_field::kTop + kSlack && b.bottom >= battle_field::kBottom - kSlack &&
               b.left >= battle_field::kLeft - kSlack && b.right <= battle_field::kRight + kSlack;
    Show(entered_);
    return entered_;
}

void Wordship::PlaceAt(Vec3 at) {
    transform().SetPosition(at);
    entered_ = false;
    InPlay();
}

void Wordship::Show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // By their opacities: the parts stay active, so showing them costs no start or lookup.
    auto* sprite = gameObject().GetComponent<SpriteRenderer>();
    Label* label = wordText.get();
    WordPlate* back = plate.get();
    if (!shown) {
        shownAlpha_ = {sprite ? sprite->color.a : 1, label ? label->color.a : 1,
                       back ? back->alpha : 1};
    }
    // The word is whole at once; the picture fades in, so a ship that appears in open sky
    // (a tall screen shows sky above the field) does not pop up.
    if (sprite) sprite->color.a = 0;
    if (label) label->color.a = shown ? shownAlpha_[1] : 0;
    if (back) back->alpha = shown ? shownAlpha_[2] : 0;
    if (shown) FadeIn(1);
}

void Wordship::FadeIn(int step) {
    StartRoutine(kFadeSeconds / kFadeSteps, [this, step] {
        if (!shown_) return;
        if (auto* sprite = gameObject().GetComponent<SpriteRenderer>())
            sprite->color.a = shownAlpha_[0] * static_cast<float>(step) / kFadeSteps;
        if (step < kFadeSteps) FadeIn(step + 1);
    });
}

void Wordship::WordEqualsHealthLoop() {
    StartRoutine(kWordRefreshSeconds, [this] {
        WordEqualsHealth();
        WordEqualsHealthLoop();
    });
}

void Wordship::VelocityResetLoop() {
    StartRoutine(kVelocityResetSeconds, [this] {
        VelocityReset();
        VelocityResetLoop();
    });
}

void Wordship::WordEqualsHealth() {
    const std::int32_t hitLetters = s - health;
    const std::size_t dropped = hitLetters > 0 ? static_cast<std::size_t>(hitLetters) : 0;
    if (dropped != madeDropped_ || w != madeFrom_ || word != madeWord_) {
        word = DropCodePoints(w, dropped);
        madeWord_ = word;
        madeFrom_ = w;
        madeDropped_ = dropped;
    }
    UploadWord();
}

void Wordship::VelocityReset() {
    if (auto* rb = gameObject().GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
}

bool Wordship::TakeDamage(const std::string& chr) {
    if (chr != NextLetter()) return false;
    health -= 1;
    // The next shell is judged against the letter that is shown now, not the one just hit.
    WordEqualsHealth();
    if (auto* rb = gameObject().GetComponent<Rigidbody2D>()) rb->AddImpulse({0, 1});
    // A one-off reset: the looping one keeps running on its own.
    Invoke([this] { VelocityReset(); }, kVelocityResetSeconds);
    if (health <= 0) DestroyWordship();
    return true;
}

void Wordship::DestroyWordship(Fate fate) {
    // Two shells (or a shell and the base) in one frame must not pay twice.
    if (exploded_ || gameObject().isDestroyed()) return;
    exploded_ = true;
    if (WordshipsManager::activeWordship.get() == this) WordshipsManager::activeWordship.Reset();
    WordshipsManager::Unregister(*this);
    SoundManager::PlaySound(sounds::kExplosion);
    ++BattleLog::Current().shipsDestroyed;
    const Vec3 at = transform().position();
    // Pop-ups keep clear of the field's edges, so that none is cut off.
    const battle_field::Span field = battle_field::kAcross;
    const Vec3 popupAt{
        std::clamp(at.x, field.min + 0.9f, std::max(field.min + 0.9f, field.max - 0.9f)), at.y,
        at.z};
    if (fate == Fate::ShotDown) {
        if (flourish) engine().Instantiate(flourish, at);
        if (wordDone) {
            // The shell that finished the word counts in the streak it shows.
            if (auto* done = engine()
                                 .Instantiate(wordDone, popupAt + Vec3{0, -1.0f, 0})
                                 .GetComponent<WordDonePopup>())
                done->streak = Arg::battle.hitsRow + 1;
        }
        // Paid now, not when the pop-up starts: the game-over panel may bank the coins
        // within this very frame.
        const std::int32_t paid = Arg::battle.coinLevel;
        Arg::battle.coinsInLevel = SaturatingAdd(Arg::battle.coinsInLevel, paid);
        if (coin) {
            if (auto* popup = engine().Instantiate(coin, popupAt).GetComponent<Coin>())
                popup->amount = paid;
        }
    }
    if (explosion) engine().Instantiate(explosion, at);
    engine().Destroy(gameObject());
}

float Wordship::PlateWidth() const {
    const WordPlate* p = plate.get();
    const Canvas* c = canvas.get();
    if (!p || !c || c->pixelsPerUnit <= 0) return 0;
    return p->WidthFor(static_cast<std::size_t>(s)) / c->pixelsPerUnit *
           c->transform().localScale().x;
}

float Wordship::BodyWidth() const {
    const auto* sprite = gameObject().GetComponent<SpriteRenderer>();
    return sprite ? sprite->size.x : 0;
}

void Wordship::FitPlate(float width) {
    Canvas* c = canvas.get();
    if (!c) return;
    c->transform().SetLocalScale({1, 1, 1});
    const float natural = PlateWidth();
    const float k = natural > width && natural > 0 ? std::max(kSmallestWord, width / natural) : 1;
    c->transform().SetLocalScale({k, k, 1});
}

std::string Wordship::NextLetter() const {
    return FirstCodePoint(wordText ? wordText->text : word);
}

void Wordship::UploadWord() {
    if (wordText) wordText->text = word;
}

void Wordship::ColoriseText() {
    if (wordText) wordText->color = kTargetColor;
}

void Wordship::ShowAsTarget(bool on) {
    if (wordText) wordText->color = on ? kTargetColor : Color{1, 1, 1, 1};
    if (target) target->SetActive(on);
    if (canvas) canvas->sortingOrder = on ? layout::world::kTargetWord : layout::world::kWord;
}

void Wordship::OnContactBegin(GameObject& other) {
    // The base hears of this contact too: the engine tells both sides of a contact that
    // began, and the destruction itself waits for the frame's end.
    if (other.tag() == "Player") DestroyWordship(Fate::Crashed);
}
