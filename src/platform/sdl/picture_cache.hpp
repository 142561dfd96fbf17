// Pictures: SVG files of ours (assets/pictures/<name>.svg), rasterised with SDL2_image's
// nanosvg at the size they are drawn and kept as textures per (picture, pixel size, tint).
// The element's colour (its tint) is multiplied into the pixels once, when the raster is
// made: the software renderer copies an unmodulated texture several times faster than a
// colour-modulated one. Only a changing alpha (fades) is applied when drawing. A missing
// picture writes one log line and draws as a placeholder.
//
// An SVG may carry data-slice="N" on its root: the outer N units (viewBox units, which are
// reference pixels) are corners and edges that keep their size when the picture is
// stretched (nine-slice), so a panel or button picture fits any rectangle.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/math.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {
class Resources;
}

namespace platform::sdl {

class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, const Resources& resources);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// A colour as 0xAARRGGBB, the form tints are keyed by.
    static std::uint32_t Pack(Color c);
    static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

    struct Info {
        float width = 1, height = 1;  ///< the picture's own size (viewBox units)
        float slice = 0;              ///< nine-slice border, 0 for none
        bool missing = false;
    };
    /// What is known of the picture (read once; a missing one logs one line).
    const Info& InfoOf(const std::string& name);

    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    /// The picture rasterised to fit inside width × height output pixels (its aspect kept),
    /// tinted; nullptr when it is missing or cannot be rasterised.
    const Raster* Get(const std::string& name, int width, int height, std::uint32_t tint);
    /// A nine-sliced picture composed at width × height output pixels: its corners drawn at
    /// `unit` output pixels per picture unit, `border` output pixels wide.
    const Raster* Sliced(const std::string& name, int width, int height, float unit, int border,
                         std::uint32_t tint);
    /// A rectangle of the tint's colour with rounded corners (or none).
    const Raster* RoundedRect(int width, int height, int radius, std::uint32_t tint);
    /// Drawn in place of a missing picture.
    SDL_Texture* Placeholder();

    /// Call once per drawn frame: evicts rasters unused for a while.
    void EndFrame();
    /// Rasterisations so far.
    std::uint64_t rasterCount() const { return rasterCount_; }

    /// A raster size at or above `px` on a coarse ladder (steps of about 12%), for things
    /// whose size changes every frame (animations): they reuse a few rasters, stretched.
    static int Bucket(float px);

private:
    const Raster* Find(const std::string& key);
    const Raster* Store(const std::string& key, SDL_Surface* surface, std::uint32_t tint);

    SDL_Renderer* renderer_;
    const Resources& resources_;
    struct Source {
        Info info;
        std::string svg;
    };
    std::map<std::string, Source> sources_;
    std::unordered_map<std::string, Raster> rasters_;
    SDL_Texture* placeholder_ = nullptr;
    std::uint64_t frame_ = 1;
    std::uint64_t rasterCount_ = 0;
};

}  // namespace platform::sdl
