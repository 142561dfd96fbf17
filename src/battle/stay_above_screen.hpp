// Keeps its object just above the top edge of what the camera shows, whatever the screen's
// shape: the ship controller stands there, so ships always fly in from out of sight and
// cross the whole visible height, on a tall phone as on a 9:16 one. With a cover (the
// display's opaque band across the top), the top edge is the cover's lower edge: ships come
// out from under it at once, on a short landscape window too.
#pragma once

#include "platform/object.hpp"
#include "platform/render.hpp"

class StayAboveScreen : public platform::Component {
public:
    platform::Ref<platform::Camera> camera;
    /// World units above the visible top edge.
    float margin = 0.6f;
    /// An element along the top of the screen that hides what is behind it, and the world
    /// units kept above its lower edge (a ship with its word stays out of sight there).
    platform::Ref<platform::GameObject> cover;
    float coverMargin = 1.2f;

    void OnCreate() override { Follow(); }
    /// On steps: where ships start is a rule.
    void OnPhysicsStep() override { Follow(); }

private:
    void Follow();
};
