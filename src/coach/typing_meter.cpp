/*
 * Records the key strokes of one battle at a time. BeginBattle opens it, Press appends a pending
 * stroke and hands out its id, Resolve later fills in the outcome through that id, and EndBattle
 * freezes the figures. All calls share one Meter in the game session, whose battle number 0 means
 * that none has begun.
 */
#include "coach/typing_meter.hpp"

#include <algorithm>

#include "state/game_session.hpp"

namespace {

// The meter's part of the game session.
struct Meter {
    std::uint64_t battle = 0;
    std::vector<KeyStroke> strokes;
    double typingSeconds = 0;
    double startedAt = 0;
    double battleSeconds = 0;
    bool over = false;
    TypingFigures final;
};

Meter& M() { return GameSession::Part<Meter>(); }

}  // namespace

void TypingMeter::BeginBattle(double now) {
    Meter& m = M();
    // Counting up makes ids from the previous battle fail the check in Resolve; their indexes
    // would otherwise point at strokes of the new one.
    ++m.battle;
    m.startedAt = now;
    m.battleSeconds = 0;
    m.strokes.clear();
    m.typingSeconds = 0;
    m.over = false;
    m.final = {};
}

StrokeId TypingMeter::Press(const std::string& typed) {
    Meter& m = M();
    if (m.over || m.battle == 0) return {};
    KeyStroke k;
    k.typed = typed;
    k.typingAt = m.typingSeconds;
    m.strokes.push_back(k);
    return {m.battle, m.strokes.size() - 1};
}

void TypingMeter::Resolve(StrokeId id, KeyOutcome outcome, const std::string& expected,
                          const std::string& word) {
    Meter& m = M();
    if (m.over || id.battle != m.battle || id.battle == 0 || id.index >= m.strokes.size()) return;
    KeyStroke& k = m.strokes[id.index];
    if (k.outcome != KeyOutcome::Pending) return;
    k.outcome = outcome;
    k.expected = outcome == KeyOutcome::Misfire ? "" : expected;
    k.word = outcome == KeyOutcome::Misfire ? "" : word;
}

void TypingMeter::AddTypingTime(double seconds) {
    Meter& m = M();
    if (!m.over && seconds > 0) m.typingSeconds += seconds;
}

bool TypingMeter::EndBattle(double now) {
    Meter& m = M();
    if (m.over || m.battle == 0) return false;
    // A clock that reads earlier than the start gives 0, not a negative length.
    m.battleSeconds = std::max(0.0, now - m.startedAt);
    m.final = SummariseTyping(m.strokes, m.typingSeconds);
    m.over = true;
    return true;
}

TypingFigures TypingMeter::Figures() {
    Meter& m = M();
    // Until the end the figures are worked out afresh from the strokes on each call.
    return m.over ? m.final : SummariseTyping(m.strokes, m.typingSeconds);
}

void TypingMeter::Reset() { M() = Meter{}; }

double TypingMeter::battleSeconds() { return M().battleSeconds; }
bool TypingMeter::battleOver() { return M().over; }
double TypingMeter::typingSeconds() { return M().typingSeconds; }
const std::vector<KeyStroke>& TypingMeter::strokes() { return M().strokes; }
