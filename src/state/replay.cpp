/*
 * Packs a replay into a compact byte string, unpacks it with strict checks, and reports or
 * compares outcomes. Encode passes the header, the battle's inputs, an alphabet of the letters
 * typed, the events and the outcome through Writer; Decode takes them back in the same order
 * through Reader. No field is labelled in the bytes, so the two functions have to change together.
 * Decode also refuses longer spellings of numbers and any alphabet Encode would not have written.
 */
#include "state/replay.hpp"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/safe_name.hpp"

namespace replay {

namespace {

constexpr char kMagic[4] = {'K', 'S', 'R', 'P'};
// An event is one number: the steps since the event before, times 64, plus a symbol. Symbols 0 to
// 2 are the event kind's own value, 3 to 62 are places in the alphabet, and 63 is a chosen ship.
constexpr std::uint64_t kSymbols = 64;
constexpr std::uint64_t kFirstLetter = 3;
// The last symbol is a ship chosen by a tap, its place following; the letters come before.
constexpr std::uint64_t kChooseSymbol = kSymbols - 1;
// 63 - 3 = 60 different letters at most; one more would take the symbol of a chosen ship.
constexpr std::size_t kMaxLetters = kChooseSymbol - kFirstLetter;
constexpr std::uint32_t kMostShips = 1u << 16;
// A battle of ten hours at 50 steps a second is far below this.
constexpr std::uint64_t kMaxSteps = std::uint64_t{1} << 40;

class Writer {
public:
    void Bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    // Seven bits a byte, lowest first, with the high bit set on each byte but the last: 300
    // becomes AC 02.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<char>(v));
    }
    // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Small negative
    // numbers then take one byte; cast directly to unsigned, -1 would take ten.
    void Signed(std::int64_t v) {
        Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // Eight bytes, lowest first on any machine. Seeds and hashes may use all 64 bits, where Var
    // would need up to ten.
    void Fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    // Stores the bit pattern rather than a decimal text, so that the replay starts from exactly
    // the same value.
    void Float(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    void Text(const std::string& s) {
        Var(s.size());
        out_ += s;
    }
    std::string& out() { return out_; }

private:
    std::string out_;
};

// Reads back what Writer wrote. A failed read clears `ok_`, which nothing sets again, and gives a
// zero or empty value, so a caller can read a run of fields and test ok() once after them. Magic
// is the exception: it only returns false.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    std::size_t left() const { return in_.size() - at_; }
    // Mostly used as `return Fail(), 0`, which marks the failure and gives the caller a harmless
    // value in one statement.
    bool Fail() { return ok_ = false; }

    std::uint64_t Var() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= in_.size()) return Fail(), 0;
            const auto b = static_cast<unsigned char>(in_[at_++]);
            // The tenth byte begins at bit 63, so only its lowest bit fits; the others would be
            // lost in the shift.
            if (shift == 63 && (b & 0x7E)) return Fail(), 0;  // more than 64 bits
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                // 80 00 would also read as 0, which 00 already spells.
                if (b == 0 && shift > 0) return Fail(), 0;  // one spelling: the shortest
                return v;
            }
        }
        // Reached when the tenth byte still announces another.
        return Fail(), 0;
    }
    std::int64_t Signed() {
        const std::uint64_t v = Var();
        // Undoes the folding: the right-hand part is 0 for an even number and all ones for an odd
        // one, so 3 gives 1 with every bit flipped, which is -2.
        return static_cast<std::int64_t>((v >> 1) ^ (~(v & 1) + 1));
    }
    std::int32_t Int32() {
        const std::int64_t v = Signed();
        if (v < INT32_MIN || v > INT32_MAX) return Fail(), 0;
        return static_cast<std::int32_t>(v);
    }
    std::uint64_t Fixed64() {
        if (left() < 8) return Fail(), 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[at_++])) << (8 * i);
        return v;
    }
    float Float() {
        if (left() < 4) return Fail(), 0.0f;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[at_++])) << (8 * i);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool Flag() {
        const std::uint64_t v = Var();
        if (v > 1) Fail();
        return v == 1;
    }
    std::string Text(std::size_t maxBytes) {
        const std::uint64_t n = Var();
        // The length is held against the bytes left before anything is copied, so a damaged length
        // cannot cause a large allocation or a read past the end.
        if (!ok_ || n > maxBytes || n > left()) return Fail(), std::string();
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    /// A count of items that take at least one byte each.
    std::size_t Count(std::size_t max) {
        // As each item takes a byte or more, a count above the bytes left must be wrong. Decode
        // sizes its vectors by this result, so it has to be bounded here.
        const std::uint64_t n = Var();
        if (!ok_ || n > max || n > left()) return Fail(), 0;
        return static_cast<std::size_t>(n);
    }
    bool Magic() {
        if (left() < sizeof kMagic || std::memcmp(in_.data(), kMagic, sizeof kMagic) != 0)
            return false;
        at_ += sizeof kMagic;
        return true;
    }

private:
    std::string_view in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// One letter: 1 to 4 bytes, a single UTF-8 code point.
bool IsOneLetter(const std::string& s) {
    if (s.empty() || s.size() > 4) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte's high bits give the length: D0 shifted right by 5 is 6, so two bytes. A lead
    // that fits no pattern gives 0, which the size test below refuses.
    const std::size_t n = lead < 0x80         ? 1
                          : (lead >> 5) == 6  ? 2
                          : (lead >> 4) == 14 ? 3
                          : (lead >> 3) == 30 ? 4
                                              : 0;
    if (n != s.size()) return false;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    // Refuses the one-byte control characters below 0x20.
    return lead >= 0x20 || n > 1;
}

}  // namespace

// Events must be in step order, since only the differences between steps are written, and may use
// at most kMaxLetters different letters.
std::string Encode(const Replay& r) {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.Var(kFormatVersion);
    w.Text(r.gameVersion);
    w.Text(r.player);
    const BattleInputs& in = r.inputs;
    w.Fixed64(in.seed);
    const BattleState& s = in.start;
    w.Signed(s.level);
    // The mode's flags: 1 the endless battle, 2 the training.
    w.Var((s.infinityMode ? 1u : 0u) | (s.training ? 2u : 0u));
    w.Signed(s.waveNum);
    w.Signed(s.wordshipCount);
    w.Signed(s.wordshipPackCount);
    w.Float(s.spawnTimer);
    w.Float(s.wordshipSpeed);
    w.Float(s.wordshipSpeedFactor);
    w.Signed(s.health);
    w.Signed(s.hitsRow);
    w.Signed(s.coinLevel);
    w.Signed(s.coinsInLevel);
    w.Text(in.language);
    w.Signed(in.builtInList);
    w.Text(in.playerListId);
    w.Fixed64(in.playerListHash);
    w.Var(in.practised.size());
    for (const std::string& l : in.practised) w.Text(l);
    // The alphabet: every letter the events hold, in order of first use.
    std::vector<std::string> alphabet;
    for (const Event& e : r.events)
        if (e.kind == Event::Kind::Letter &&
            std::find(alphabet.begin(), alphabet.end(), e.letter) == alphabet.end())
            alphabet.push_back(e.letter);
    w.Var(alphabet.size());
    for (const std::string& l : alphabet) w.Text(l);
    w.Var(r.events.size());
    std::uint64_t last = 0;
    for (const Event& e : r.events) {
        std::uint64_t symbol = static_cast<std::uint64_t>(e.kind);
        if (e.kind == Event::Kind::Letter)
            symbol = kFirstLetter +
                     static_cast<std::uint64_t>(
                         std::find(alphabet.begin(), alphabet.end(), e.letter) - alphabet.begin());
        if (e.kind == Event::Kind::Choose) symbol = kChooseSymbol;
        // After an event at step 100, the alphabet's second letter at step 103 gives 3 * 64 + 4 =
        // 196, two bytes. The first event counts from step 0.
        w.Var((e.step - last) * kSymbols + symbol);
        if (e.kind == Event::Kind::Choose) w.Var(e.ship);
        last = e.step;
    }
    const Outcome& o = r.outcome;
    w.Var(o.steps);
    w.Signed(o.waves);
    w.Signed(o.lives);
    w.Signed(o.shipsDestroyed);
    w.Signed(o.hits);
    w.Signed(o.misses);
    w.Signed(o.misfires);
    w.Signed(o.shellsFired);
    w.Signed(o.coins);
    w.Var(o.gameOver ? 1 : 0);
    w.Var(o.won ? 1 : 0);
    w.Fixed64(o.trace);
    // out() returns a reference, so without the move the whole string would be copied.
    return std::move(w.out());
}

// Fills a local replay and moves it into `out` only after the last check, so a failure leaves
// `out` as it was and puts the reason in `error`.
bool Decode(std::string_view bytes, Replay& out, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error =
            "The file is too large for a replay (over " + std::to_string(kMaxBytes) + " bytes).";
        return false;
    }
    Reader r(bytes);
    if (!r.Magic()) {
        error = "The file is not a Keystrike replay.";
        return false;
    }
    const std::uint64_t version = r.Var();
    if (!r.ok()) {
        error = "The replay ends before its format version.";
        return false;
    }
    // Tested before any other field is read, because another version may lay out the rest
    // differently.
    if (version != kFormatVersion) {
        error = "The replay is of format version " + std::to_string(version) +
                "; this game reads version " + std::to_string(kFormatVersion) + ".";
        return false;
    }
    Replay rp;
    rp.gameVersion = r.Text(64);
    rp.player = r.Text(64);
    // An empty name passes, as all_of holds for no characters.
    if (r.ok() && !std::all_of(rp.player.begin(), rp.player.end(), platform::IsSafeNameChar))
        r.Fail();
    BattleInputs& in = rp.inputs;
    in.seed = r.Fixed64();
    BattleState& s = in.start;
    s.level = r.Int32();
    const std::uint64_t mode = r.Var();
    // Two flag bits make 3 the highest value; a higher one has a bit this format does not define.
    if (mode > 3) r.Fail();
    s.infinityMode = (mode & 1) != 0;
    s.training = (mode & 2) != 0;
    s.waveNum = r.Int32();
    s.wordshipCount = r.Int32();
    s.wordshipPackCount = r.Int32();
    s.spawnTimer = r.Float();
    s.wordshipSpeed = r.Float();
    s.wordshipSpeedFactor = r.Float();
    s.health = r.Int32();
    s.hitsRow = r.Int32();
    s.coinLevel = r.Int32();
    s.coinsInLevel = r.Int32();
    in.language = r.Text(64);
    in.builtInList = r.Int32();
    in.playerListId = r.Text(256);
    in.playerListHash = r.Fixed64();
    const std::size_t practised = r.Count(kMaxLetters);
    // Only the length is limited here. Whether each is a single letter is tested near the end,
    // with an error message of its own.
    for (std::size_t i = 0; r.ok() && i < practised; ++i) in.practised.push_back(r.Text(4));
    std::vector<std::string> alphabet(r.Count(kMaxLetters));
    for (std::string& l : alphabet) {
        l = r.Text(4);
        if (r.ok() && !IsOneLetter(l)) r.Fail();
    }
    const std::size_t events = r.Count(kMaxBytes);
    rp.events.reserve(events);
    std::uint64_t step = 0;
    for (std::size_t i = 0; r.ok() && i < events; ++i) {
        const std::uint64_t v = r.Var();
        // Splits the number as Encode joined it: 196 gives symbol 4 and 3 steps more.
        const std::uint64_t symbol = v % kSymbols;
        step += v / kSymbols;
        Event e;
        e.step = step;
        if (symbol == kChooseSymbol) {
            e.kind = Event::Kind::Choose;
            const std::uint64_t ship = r.Var();
            if (ship >= kMostShips) {
                r.Fail();
                break;
            }
            e.ship = static_cast<std::uint32_t>(ship);
        } else if (symbol >= kFirstLetter) {
            // The symbol may name a place past the alphabet's end, so it is checked before it is
            // used as an index.
            if (symbol - kFirstLetter >= alphabet.size()) {
                r.Fail();
                break;
            }
            e.kind = Event::Kind::Letter;
            e.letter = alphabet[symbol - kFirstLetter];
        } else {
            e.kind = static_cast<Event::Kind>(symbol);
        }
        rp.events.push_back(std::move(e));
    }
    // One spelling: the alphabet is the events' letters in order of first use.
    if (r.ok()) {
        // Builds the list again as Encode does. An alphabet with an unused, repeated or reordered
        // letter differs from it and is refused.
        std::vector<std::string> used;
        for (const Event& e : rp.events)
            if (e.kind == Event::Kind::Letter &&
                std::find(used.begin(), used.end(), e.letter) == used.end())
                used.push_back(e.letter);
        if (used != alphabet) r.Fail();
    }
    Outcome& o = rp.outcome;
    o.steps = r.Var();
    o.waves = r.Signed();
    o.lives = r.Signed();
    o.shipsDestroyed = r.Signed();
    o.hits = r.Signed();
    o.misses = r.Signed();
    o.misfires = r.Signed();
    o.shellsFired = r.Signed();
    o.coins = r.Signed();
    o.gameOver = r.Flag();
    o.won = r.Flag();
    o.trace = r.Fixed64();
    // One test covers each read since the version, because a failure stays set.
    if (!r.ok()) {
        error = "The replay is truncated or damaged: a value is missing or out of range.";
        return false;
    }
    if (r.left() != 0) {
        error = "The replay has " + std::to_string(r.left()) + " bytes after its end.";
        return false;
    }
    // `step` is now the last event's step; an event on the battle's final step is still accepted.
    if (step > kMaxSteps || o.steps > kMaxSteps || step > o.steps) {
        error = "The replay's events run past the battle's length.";
        return false;
    }
    for (const std::string& l : in.practised)
        if (!IsOneLetter(l)) {
            error = "The replay's practised letters are damaged.";
            return false;
        }
    out = std::move(rp);
    return true;
}

// The ordered JSON type keeps the keys in the order written here.
std::string OutcomeJson(const Outcome& o) {
    nlohmann::ordered_json j = {{"steps", o.steps},       {"waves", o.waves},
                                {"lives", o.lives},       {"shipsDestroyed", o.shipsDestroyed},
                                {"hits", o.hits},         {"misses", o.misses},
                                {"misfires", o.misfires}, {"shellsFired", o.shellsFired},
                                {"coins", o.coins},       {"gameOver", o.gameOver},
                                {"won", o.won},           {"trace", o.trace}};
    return j.dump();
}

// Gives one line for each field that differs, with `a` as the recorded outcome and `b` as the
// replayed one; an empty list means they agree.
std::vector<std::string> Differences(const Outcome& a, const Outcome& b) {
    std::vector<std::string> out;
    auto field = [&](const char* name, auto x, auto y) {
        if (x != y)
            out.push_back(std::string(name) + ": recorded " + std::to_string(x) + ", replayed " +
                          std::to_string(y));
    };
    field("steps", a.steps, b.steps);
    field("waves", a.waves, b.waves);
    field("lives", a.lives, b.lives);
    field("shipsDestroyed", a.shipsDestroyed, b.shipsDestroyed);
    field("hits", a.hits, b.hits);
    field("misses", a.misses, b.misses);
    field("misfires", a.misfires, b.misfires);
    field("shellsFired", a.shellsFired, b.shellsFired);
    field("coins", a.coins, b.coins);
    // Flags are shown as numbers, as in "won: recorded 1, replayed 0".
    field("gameOver", static_cast<int>(a.gameOver), static_cast<int>(b.gameOver));
    field("won", static_cast<int>(a.won), static_cast<int>(b.won));
    field("trace", a.trace, b.trace);
    return out;
}

}  // namespace replay
