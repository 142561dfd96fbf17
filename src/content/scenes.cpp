#include "content/scenes.hpp"

namespace scenes {

void RegisterScenes(platform::Engine& engine) {
    engine.RegisterScene(kStartup, BuildStartup);
    engine.RegisterScene(kMenu, BuildMenu);
    engine.RegisterScene(kMainScene, BuildMainScene);
}

}  // namespace scenes
