/*
 * Records the keys of the current battle in static state and turns them into figures. BeginBattle
 * opens the record, Press adds a pending stroke and hands out its id, and Resolve later settles
 * that stroke by the id. EndBattle computes the figures once and freezes them; after it, presses,
 * verdicts and typing time are ignored until the next BeginBattle.
 */
#include "coach/typing_meter.hpp"

#include <algorithm>

std::uint64_t TypingMeter::battle_ = 0;
std::vector<KeyStroke> TypingMeter::strokes_;
double TypingMeter::typingSeconds_ = 0;
double TypingMeter::startedAt_ = 0;
double TypingMeter::battleSeconds_ = 0;
bool TypingMeter::over_ = false;
TypingFigures TypingMeter::final_;

void TypingMeter::BeginBattle(double now) {
    // A new number makes ids from earlier battles fail the check in Resolve, so a late shell
    // cannot settle a key of this battle.
    ++battle_;
    startedAt_ = now;
    battleSeconds_ = 0;
    strokes_.clear();
    typingSeconds_ = 0;
    over_ = false;
    final_ = {};
}

StrokeId TypingMeter::Press(const std::string& typed) {
    // The empty id has battle 0, which Resolve ignores, so callers can pass it on unchecked.
    if (over_ || battle_ == 0) return {};
    KeyStroke k;
    k.typed = typed;
    k.typingAt = typingSeconds_;
    strokes_.push_back(k);
    return {battle_, strokes_.size() - 1};
}

void TypingMeter::Resolve(StrokeId id, KeyOutcome outcome, const std::string& expected,
                          const std::string& word) {
    if (over_ || id.battle != battle_ || id.battle == 0 || id.index >= strokes_.size()) return;
    KeyStroke& k = strokes_[id.index];
    if (k.outcome != KeyOutcome::Pending) return;
    k.outcome = outcome;
    k.expected = outcome == KeyOutcome::Misfire ? "" : expected;
    k.word = outcome == KeyOutcome::Misfire ? "" : word;
}

void TypingMeter::AddTypingTime(double seconds) {
    if (!over_ && seconds > 0) typingSeconds_ += seconds;
}

bool TypingMeter::EndBattle(double now) {
    if (over_ || battle_ == 0) return false;
    battleSeconds_ = std::max(0.0, now - startedAt_);
    // Strokes still pending here stay so: they count as typed but neither right nor wrong.
    final_ = SummariseTyping(strokes_, typingSeconds_);
    over_ = true;
    return true;
}

TypingFigures TypingMeter::Figures() {
    return over_ ? final_ : SummariseTyping(strokes_, typingSeconds_);
}

void TypingMeter::Reset() {
    battle_ = 0;
    strokes_.clear();
    typingSeconds_ = 0;
    startedAt_ = 0;
    battleSeconds_ = 0;
    over_ = false;
    final_ = {};
}
