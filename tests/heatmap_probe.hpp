// Reads the statistics screen's heatmap as a test sees it: the colour of one letter's key.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.hpp"
#include "platform/ui.hpp"

/// The colour of `letter`'s key on the shown heatmap; a test failure when there is none.
inline platform::Color HeatmapKeyColor(platform::Engine& engine, const std::string& letter) {
    for (platform::GameObject* obj : engine.Objects())
        if (obj->name() == "Key_" + letter && obj->activeInHierarchy() &&
            obj->transform().parent()->parent()->gameObject().name() == "Heatmap")
            return obj->GetComponent<platform::Image>()->color;
    ADD_FAILURE() << "no heatmap key " << letter;
    return {};
}
