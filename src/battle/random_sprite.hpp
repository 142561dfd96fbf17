// Gives its object a random look from `spriteStorage` when it starts.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/render.hpp"

class RandomSprite : public platform::Component {
public:
    std::vector<std::string> spriteStorage;
    void OnStart() override {
        auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>();
        if (!sprite || spriteStorage.empty()) return;
        const int i = engine().decorRandom().Index(static_cast<int>(spriteStorage.size()));
        sprite->picture = spriteStorage[static_cast<std::size_t>(i)];
    }
};
