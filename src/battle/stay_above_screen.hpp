// Keeps its object just above the top edge of what the camera shows, whatever the screen's
// shape: the ship controller stands there, so ships always fly in from out of sight and
// cross the whole visible height, on a tall phone as on a 9:16 one.
#pragma once

#include "platform/object.hpp"
#include "platform/render.hpp"

class StayAboveScreen : public platform::Component {
public:
    platform::Ref<platform::Camera> camera;
    /// World units above the visible top edge.
    float margin = 0.6f;

    void OnCreate() override { Follow(); }
    void OnFrame() override { Follow(); }

private:
    void Follow();
};
