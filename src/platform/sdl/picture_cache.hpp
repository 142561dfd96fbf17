// Pictures: SVG files of ours (assets/pictures/<name>.svg), rasterised with SDL2_image's
// nanosvg at the size they are drawn and kept as textures per (picture, pixel size, tint).
// The element's colour (its tint) is multiplied into the pixels once, when the raster is
// made: the software renderer copies an unmodulated texture several times faster than a
// colour-modulated one. Only a changing alpha (fades) is applied when drawing. A missing
// picture writes one log line and draws as a placeholder.
//
// An SVG may carry data-slice="N" on its root: the outer N units (viewBox units, which are
// reference pixels) are corners and edges that keep their size when the picture is
// stretched (nine-slice), so a panel or button picture fits any rectangle. It may carry
// data-symmetry="N" when it looks the same turned by 1/N of a turn (a ring with four ticks:
// 4), so that fewer turned rasters serve it.
//
// A turned picture (a spinning marker) is drawn from rasters turned once on the CPU at
// steps of kTurnStepDegrees, never turned while drawing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.hpp"
#include "platform/sdl/budgeted_textures.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {
class Resources;
}

namespace platform::sdl {

class PictureCache {
public:
    /// Rasters are kept within `byteBudget` bytes of pixels (those of the frame being
    /// drawn always stay, even above it).
    static constexpr std::size_t kDefaultByteBudget = 12u << 20;
    PictureCache(SDL_Renderer* renderer, const Resources& resources,
                 std::size_t byteBudget = kDefaultByteBudget);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// A colour as 0xAARRGGBB, the form tints are keyed by.
    static std::uint32_t Pack(Color c);
    static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

    struct Info {
        float width = 1, height = 1;  ///< the picture's own size (viewBox units)
        float slice = 0;              ///< nine-slice border, 0 for none
        int symmetry = 1;             ///< looks the same turned by 1/symmetry of a turn
        bool missing = false;
        /// Some element drawn with it changed size or colour from frame to frame: a new
        /// one is taken for an animation until it holds still (no exact raster for a
        /// first frame that the next one would not use).
        bool animates = false;
    };
    /// What is known of the picture (read once; a missing one logs one line).
    Info& InfoOf(const std::string& name);

    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
        /// A rectangle of the raster whose every pixel is opaque (empty when none): copied
        /// pixel for pixel, it hides what was drawn under it (see DrawList::Damage).
        int coreX = 0, coreY = 0, coreWidth = 0, coreHeight = 0;
    };
    /// The picture rasterised to fit inside width × height output pixels (its aspect kept),
    /// tinted; nullptr when it is missing or cannot be rasterised.
    const Raster* Get(const std::string& name, int width, int height, std::uint32_t tint);
    /// The picture as Get makes it, mirrored as `flip` says (SDL_RendererFlip), then turned
    /// clockwise by `step` × kTurnStepDegrees around its centre (see TurnStep). Turned, the
    /// raster is a square around the same centre that holds every visible pixel.
    const Raster* Turned(const std::string& name, int side, std::uint32_t tint, int step, int flip);
    /// Turns of a picture are rasterised at steps of this many degrees.
    static constexpr double kTurnStepDegrees = 2.5;
    /// The step nearest to `degrees` clockwise, for a picture with `symmetry`.
    static int TurnStep(double degrees, int symmetry);
    /// A nine-sliced picture composed at width × height output pixels: its corners drawn at
    /// `unit` output pixels per picture unit, `border` output pixels wide.
    const Raster* Sliced(const std::string& name, int width, int height, float unit, int border,
                         std::uint32_t tint);
    /// A rectangle of the tint's colour with rounded corners (or none).
    const Raster* RoundedRect(int width, int height, int radius, std::uint32_t tint);
    /// An opaque colour (0xRRGGBB) as a texture of `width` × kSolidRows pixels in the output's
    /// `pixelFormat`, blending off, for fills copied rather than filled (see DrawList::Fill).
    /// An odd width keeps its rows off 16-byte strides, so that SDL copies them with memcpy
    /// rather than with streaming stores.
    const Raster* Solid(int width, std::uint32_t color, std::uint32_t pixelFormat);
    static constexpr int kSolidRows = 64;
    /// Drawn in place of a missing picture.
    SDL_Texture* Placeholder();

    /// Call once per drawn frame: evicts rasters unused for a while.
    void EndFrame();
    /// Rasterisations so far.
    std::uint64_t rasterCount() const { return rasterCount_; }
    /// Textures made since the last EndFrame (one may sit where a freed one was).
    const std::vector<SDL_Texture*>& made() const { return made_; }
    /// Bytes of pixels the rasters kept now hold.
    std::size_t bytes() const { return rasters_.bytes(); }
    std::size_t size() const { return rasters_.size(); }

    /// A raster size at or above `px` on a coarse ladder (four steps per doubling, about
    /// 19 % apart), for things whose size changes every frame (animations): they scale a
    /// few rasters instead of making new ones.
    static int Bucket(float px);

private:
    struct Source;
    enum class RasterKind : std::uint8_t { Plain, NineSliced, RoundedRect, Turned, Solid };
    // What a raster was made from: built from numbers, so a lookup costs no allocation. A
    // field a kind does not use stays 0.
    struct Key {
        const Source* source = nullptr;  // nullptr: a rounded rectangle or a solid
        RasterKind kind = RasterKind::Plain;
        int width = 0, height = 0;
        int sliceWidth = 0, sliceHeight = 0;  // nine-sliced: the picture's own raster size
        int border = 0;                       // nine-sliced
        int radius = 0;                       // rounded rectangle
        int turnStep = 0, flip = 0;           // turned
        std::uint32_t pixelFormat = 0;        // solid
        std::uint32_t tint = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    const Raster* Find(const Key& key);
    const Raster* Store(const Key& key, SDL_Surface* surface, std::uint32_t tint);
    /// `r` when it has a texture; otherwise nullptr, one log line, and the picture is
    /// missing from then on.
    const Raster* Drawable(const Raster* r, Source& src, const std::string& name);

    SDL_Renderer* renderer_;
    const Resources& resources_;
    struct Source {
        Info info;
        std::string svg;
    };
    /// The picture's source, read and measured the first time it is asked for.
    Source& SourceOf(const std::string& name);
    std::map<std::string, Source> sources_;  // nodes never move: keys point at them
    BudgetedTextures<Key, Raster, KeyHash> rasters_;
    SDL_Texture* placeholder_ = nullptr;
    std::vector<SDL_Texture*> made_;
    std::uint64_t rasterCount_ = 0;
};

}  // namespace platform::sdl
