// The key of an online board, "<mode>-<language>-<list>": mode "level1"…"level6" or
// "endless", language "rus" or "eng", a built-in word list 0…3 ("endless-rus-1").
#pragma once

#include <string>

/// The board a battle of `level` (1…6; ignored with `infinity`, the endless battle) in
/// `language` on the built-in list `list` counts on; empty when no board holds such a battle
/// (the training, a language or a list the boards do not keep).
std::string OnlineBoardKey(int level, bool infinity, const std::string& language, int list);
