// The games the tests start keep their log under the build folder, not in the state folder
// of whoever runs the tests.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kStateHomeSet = [] {
    return ::setenv("XDG_STATE_HOME", KEYSTRIKE_BUILD_DIR "/test-state", 1) == 0;
}();
}  // namespace
