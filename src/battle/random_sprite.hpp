// Gives its object a random look from `spriteStorage` when it starts.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.hpp"
#include "platform/render.hpp"

class RandomSprite : public platform::Component {
public:
    std::vector<std::string> spriteStorage;

    /// Sets the looks to choose from. The sprite's picture name gets room for the longest
    /// now, while its object is being made, so that choosing at start allocates nothing
    /// (short strings hold only ten letters in place on 32-bit builds, the browser's).
    void Offer(std::vector<std::string> looks) {
        spriteStorage = std::move(looks);
        auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>();
        std::size_t longest = 0;
        for (const auto& look : spriteStorage) longest = std::max(longest, look.size());
        if (sprite) sprite->picture.reserve(longest);
    }

    void OnStart() override {
        auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>();
        if (!sprite || spriteStorage.empty()) return;
        const int i = engine().decorRandom().Index(static_cast<int>(spriteStorage.size()));
        sprite->picture = spriteStorage[static_cast<std::size_t>(i)];
    }
};
