// Draws one frame of the engine's model: the camera's background, world sprites and world
// canvases (ships' words) by sortingOrder, then the screen canvases, all inside the
// letterboxed 1080 × 1920 reference rectangle, with dark bars around it.
#pragma once

#include "platform/engine.hpp"
#include "platform/render.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/ui.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class TextCache;
class PictureCache;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, TextCache& texts, PictureCache& pictures);

    /// Draws into the renderer's whole output of outputWidth × outputHeight pixels.
    void Draw(Engine& engine, int outputWidth, int outputHeight);

    /// The colour of the bars beside the reference rectangle.
    static constexpr Color kBars{0.01f, 0.012f, 0.03f, 1};

private:
    // Canvas pixels → output pixels: output = origin + canvas × scale.
    struct CanvasMap {
        float ox = 0, oy = 0, sx = 1, sy = 1;
    };
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };

    void DrawSprite(const Camera& camera, const Letterbox& lb, const SpriteRenderer& sprite);
    void DrawCanvas(const Canvas& canvas, const CanvasMap& map);
    void DrawImage(const Image& image, const Ui::Placement& pl, const CanvasMap& map);
    void DrawLabel(const Label& label, const Ui::Placement& pl, const CanvasMap& map);
    /// A picture over `box` (output pixels). `unit`: output pixels per picture unit at rest
    /// (slice borders); `animScale`: the animated stretch on top of the resting size.
    void DrawPicture(const std::string& name, Box box, Color color, bool preserveAspect,
                     float unit, float animScale);
    void DrawSliced(const std::string& name, Box box, Color color, float unit, float animScale);
    void FillRect(Box box, Color color);

    SDL_Renderer* renderer_;
    TextCache& texts_;
    PictureCache& pictures_;
};

}  // namespace platform::sdl
