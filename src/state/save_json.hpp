// The stored form of the save record: one JSON object with the record's ten keys in
// declaration order, and a forgiving reader that checks every field on its own, so that one
// bad value costs the player that value only, never the rest of the progress.
#pragma once

#include <string>
#include <vector>

#include "state/arg.hpp"

/// The keyboard width slider's range, and the widths a stored record may hold: the slider
/// shows and saves exactly the width the battle keyboard gets.
inline constexpr float kKeyboardScaleMin = 0.6f;
inline constexpr float kKeyboardScaleMax = 1.0f;

/// The JSON text of a record: exactly the ten keys, in order, no whitespace.
std::string SaveRecordToJson(const Arg::save& record);

struct SaveReadResult {
    enum class Outcome {
        Empty,        ///< no text: nothing to read
        Unreadable,   ///< not JSON, or JSON with something other than zero bytes or
                      ///< whitespace after it
        NotAnObject,  ///< JSON, but not an object
        Record,       ///< an object: `record` holds what could be read from it
    };
    Outcome outcome = Outcome::Empty;
    Arg::save record;
    /// Keys present in the text whose value could not be used as it stands (wrong type,
    /// wrong array length, out of range); those fields hold their defaults in `record`, or
    /// the nearest usable value (see ReadSaveRecord).
    std::vector<std::string> rejectedKeys;
    /// Of the record's ten keys, those the object lacks (their fields hold the defaults).
    std::vector<std::string> missingKeys;
    /// Keys the game never writes, as they stand in the text (a bad byte shows as U+FFFD).
    std::vector<std::string> unknownKeys;

    /// True when the object is not the record exactly as the game writes it: a value was
    /// mended, a key is missing or a key is not one of the record's.
    bool Mended() const {
        return !rejectedKeys.empty() || !missingKeys.empty() || !unknownKeys.empty();
    }
};

/// Reads a stored text. Missing keys keep the defaults and unknown keys are ignored, each
/// named in `missingKeys` or `unknownKeys`: the game always writes the ten keys and no other,
/// so either means the text was changed by something else (`{"Coins":104,...}`, a bad byte
/// in a key) and the value it meant to hold was not read. Mends, each naming its key in
/// `rejectedKeys`:
/// - a number outside its range (coins and waveRecord 0..2^31-1, indexOfDictionary 0..3,
///   indexOfMyWordships 0..5), a fraction where a count belongs, or a value of the wrong
///   type: the default;
/// - keyboardScaleX (checked as the float the game uses): not a finite number or not above 0
///   → 1; otherwise below or above the slider's range → the nearest end of it;
/// - language: a string with bytes that are not UTF-8 → the default;
/// - a number too large for a double (1e400) counts as a value of the wrong type;
/// - starLevels, haveWordship: not an array → the default; an entry of the wrong type →
///   that entry's default; too short → the missing entries keep their defaults; too long →
///   the extra entries are dropped.
/// Zero bytes and whitespace after the object are ignored: padding that adds nothing to the
/// record. Zero bytes inside it, or anything else after it, make the text Unreadable (the
/// JSON parser alone would stop at the first zero byte and accept what came before).
SaveReadResult ReadSaveRecord(const std::string& text);
