// The records one run keeps for the game: at most one object of each type, made on its
// first use and destroyed with the engine that owns the session. The engine knows nothing
// of what they are; the game reaches its own through the engine (state/game_session.hpp),
// so that a new engine (a new run, or a new test) starts from fresh records with no list
// of statics to reset.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace platform {

class RunSession {
public:
    RunSession() = default;
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    /// This session's object of type T (value-initialised at the first call).
    template <class T>
    T& Get() {
        const void* tag = &kTag<T>;
        for (auto& [t, part] : parts_)
            if (t == tag) return static_cast<Part<T>&>(*part).value;
        auto made = std::make_unique<Part<T>>();
        T& value = made->value;
        parts_.emplace_back(tag, std::move(made));
        return value;
    }

private:
    struct PartBase {
        virtual ~PartBase() = default;
    };
    template <class T>
    struct Part final : PartBase {
        T value{};
    };
    // One address per type, to tell the parts apart without run-time type information.
    template <class T>
    static constexpr char kTag = 0;

    std::vector<std::pair<const void*, std::unique_ptr<PartBase>>> parts_;
};

}  // namespace platform
