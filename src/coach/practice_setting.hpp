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
    /// The store used this session; null (the default): the current engine's.
    static void UseStore(platform::Prefs* prefs);

    static bool on();
    static void Set(bool on);
    /// This session's part starts over: nothing read yet, the engine's store.
    static void Reset();
};
