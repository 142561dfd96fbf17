// The word-lists page's "practise weak letters" switch, kept under the prefs key "practice"
// ({"version": 1, "weakLetters": true}), apart from the save record; off at first.
#pragma once

namespace platform {
class Prefs;
template <class T>
struct RecordFormat;
}  // namespace platform

class PracticeSetting {
public:
    static constexpr const char* kKey = "practice";
    static const platform::RecordFormat<bool> kFormat;
    /// The store used; null (the default): the current engine's.
    static platform::Prefs* prefs;

    static bool on();
    static void Set(bool on);
    static void Reset();

private:
    static bool loaded_;
    static bool on_;
};
