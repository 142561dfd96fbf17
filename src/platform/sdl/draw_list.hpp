// One frame's drawing as a list of renderer operations, recorded first and executed after.
// Two frames whose lists are equal put the same pixels on the screen, as long as the
// textures they copy are unchanged: rasters are never modified after creation, and a new
// raster (which could reuse a freed texture's address) changes the caches' raster counts,
// which the backend compares too. Textures must live until Execute: the caches free them
// only in EndFrame, after the frame has been drawn.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class DrawList {
public:
    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 255;
        bool operator==(const Rgba&) const = default;
    };
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };

    void Reset() { ops_.clear(); }
    /// Fills the whole output (no blending).
    void Clear(Rgba color);
    /// Fills a rectangle; blended unless the colour is opaque.
    void Fill(Rect rect, Rgba color);
    /// Copies the whole texture into `dst` with `alpha` applied.
    void Copy(SDL_Texture* texture, Rect dst, std::uint8_t alpha);
    /// The same, rotated by `degrees` clockwise around the centre and flipped (SDL_RendererFlip).
    void CopyRotated(SDL_Texture* texture, Rect dst, std::uint8_t alpha, double degrees, int flip);
    /// Later operations draw only inside `rect`; NoClip lifts it.
    void Clip(Rect rect);
    void NoClip();

    void Execute(SDL_Renderer* renderer) const;
    std::size_t size() const { return ops_.size(); }
    bool operator==(const DrawList& other) const { return ops_ == other.ops_; }

private:
    enum class Kind : std::uint8_t { Clear, Fill, Copy, CopyRotated, Clip, NoClip };
    struct Op {
        Kind kind = Kind::Clear;
        Rgba color;
        int flip = 0;
        SDL_Texture* texture = nullptr;
        Rect rect;
        double degrees = 0;
        bool operator==(const Op&) const = default;
    };
    std::vector<Op> ops_;
};

}  // namespace platform::sdl
