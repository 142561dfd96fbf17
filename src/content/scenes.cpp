/*
 * Ties each scene name to the function that builds it, then installs the word drop.
 */
#include "content/scenes.hpp"

#include "content/word_drop.hpp"

namespace scenes {

void RegisterScenes(platform::Engine& engine) {
    engine.RegisterScene(kStartup, BuildStartup);
    engine.RegisterScene(kMenu, BuildMenu);
    engine.RegisterScene(kMainScene, BuildMainScene);
    InstallWordDrop(engine);
}

}  // namespace scenes
