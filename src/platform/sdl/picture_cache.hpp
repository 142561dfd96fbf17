// Pictures: SVG files of ours (assets/pictures/<name>.svg), rasterised with SDL2_image's
// nanosvg at the size they are drawn and kept as textures per (picture, pixel size).
// Pictures are drawn white-on-colour: the texture's colours are multiplied by the element's
// colour when drawn. A missing picture writes one log line and draws as a placeholder.
//
// An SVG may carry data-slice="N" on its root: the outer N units (viewBox units, which are
// reference pixels) are corners and edges that keep their size when the picture is
// stretched (nine-slice), so a panel or button picture fits any rectangle.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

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
    /// or nullptr when it is missing or cannot be rasterised.
    const Raster* Get(const std::string& name, int width, int height);
    /// A white rectangle with rounded corners.
    const Raster* RoundedRect(int width, int height, int radius);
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
    const Raster* Rasterise(const std::string& key, const std::string& svg, int width, int height);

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
