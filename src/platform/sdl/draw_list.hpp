// One frame's drawing as a list of renderer operations, recorded first and executed after.
// Two frames whose lists are equal put the same pixels on the screen, as long as the
// textures they copy are unchanged: rasters are never modified after creation, and a new
// raster (which could reuse a freed texture's address) changes the caches' raster counts,
// which the backend compares too. Textures must live until Execute: the caches free them
// only in EndFrame, after the frame has been drawn.
//
// With a renderer whose output keeps its pixels from one present to the next (SDL's
// software renderer), only the damaged part of a changed frame needs drawing again.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class TextureAtlas;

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

private:
    enum class Kind : std::uint8_t { Clear, Fill, Copy, Clip, NoClip };
    struct Op {
        Kind kind = Kind::Clear;
        Rgba color;
        SDL_Texture* texture = nullptr;
        Rect rect;
        int width = 0, height = 0;  ///< of the texture
        Rect core;                  ///< of the texture, opaque all over
        /// A copy whose pixels depend on where a clip cuts it (scaled): a damaged
        /// area is widened to hold it whole.
        bool resampled = false;
        bool operator==(const Op&) const = default;
    };

public:
    /// Operations a busy frame records, with room to spare: the list and the copies and
    /// scratch made from it start with this much room, so frames do not grow them.
    static constexpr std::size_t kRoom = 1024;
    DrawList() {
        ops_.reserve(kRoom);
        reaches_.reserve(kRoom);
    }
    DrawList(const DrawList& other) : DrawList() { ops_ = other.ops_; }
    DrawList& operator=(const DrawList& other) {
        ops_ = other.ops_;
        return *this;
    }

    void Reset() { ops_.clear(); }
    /// Fills the whole output (no blending).
    void Clear(Rgba color);
    /// Fills a rectangle; blended unless the colour is opaque.
    void Fill(Rect rect, Rgba color);
    /// Fills a rectangle with an opaque colour by copying rows of `solid`, a texture of that
    /// colour (`width` × `height` pixels, blending off) laid as tiles: SDL's software renderer
    /// fills with streaming stores, several times slower than such a copy for rectangles of
    /// the sizes damage has, and leaves the pixels out of the cache for what is drawn on them.
    void Fill(Rect rect, Rgba color, SDL_Texture* solid, int width, int height);
    /// Copies the whole texture into `dst` with `alpha` applied.
    void Copy(SDL_Texture* texture, Rect dst, std::uint8_t alpha);
    /// The same for a texture known to be `width` × `height` pixels (no size query).
    void Copy(SDL_Texture* texture, int width, int height, Rect dst, std::uint8_t alpha);
    /// The same, for a texture of which `core` (texture pixels) is opaque all over.
    void Copy(SDL_Texture* texture, int width, int height, Rect dst, std::uint8_t alpha, Rect core);
    /// Later operations draw only inside `rect`; NoClip lifts it.
    void Clip(Rect rect);
    void NoClip();

    void Execute(SDL_Renderer* renderer) const;
    /// The same, copying what it copies pixel for pixel from `atlas` (placed there first)
    /// and drawing its fills as copies of the atlas's white: a GPU renderer then merges the
    /// copies between two clips or two copies of other textures into one draw. The pixels
    /// are those Execute draws.
    void Execute(SDL_Renderer* renderer, TextureAtlas& atlas) const;
    /// Draws the whole list, but only inside each of `areas` (output pixels).
    void ExecuteInside(SDL_Renderer* renderer, const std::vector<Rect>& areas) const;
    std::size_t size() const { return ops_.size(); }
    bool operator==(const DrawList& other) const { return ops_ == other.ops_; }

    /// Where the pixels differ when `next` is drawn instead of `previous`: a few rectangles
    /// that cover every operation added, removed, changed or drawn in another order, or
    /// "everything" when that is most of the output or the clip or the clearing changed.
    /// Keeps its scratch room from frame to frame. `fresh`: textures made since `previous`
    /// was drawn; one may sit at the address of a texture freed since, so a copy of it is
    /// damage even where it looks the same as before.
    class Damage {
    public:
        Damage();
        void Compute(const DrawList& previous, const DrawList& next, int outputWidth,
                     int outputHeight, const std::vector<SDL_Texture*>& fresh = {});
        bool everything() const { return everything_; }
        const std::vector<Rect>& rects() const { return rects_; }

    private:
        /// `op` is damage; it stands at `inNext` in the next list and `inPrevious` in the
        /// previous one (-1: not there).
        void Add(const Op& op, std::int64_t inNext, std::int64_t inPrevious);
        void AddRect(Rect r);
        // Damage waiting to be cut by what hides it: an opaque fill drawn after it in both
        // lists, unchanged, leaves nothing of it to see.
        struct Pending {
            Rect rect;
            std::int64_t inNext, inPrevious;
        };
        struct Occluder {
            Rect pixels;
            std::int64_t inNext, inPrevious;
        };
        std::vector<Pending> pending_;
        std::vector<Occluder> occluders_;
        /// Widens the rectangles until every resampled copy of `ops` is inside one or
        /// outside all; false when that does not settle.
        bool HoldWhole(const std::vector<Op>& ops);
        std::vector<std::pair<std::uint64_t, std::uint32_t>> index_;  // hash, previous op
        std::vector<std::uint8_t> matched_;
        std::vector<Rect> rects_;
        float width_ = 0, height_ = 0;
        bool everything_ = false;
    };

private:
    static std::uint64_t Hash(const Op& op);
    static Rect Reach(const Op& op);
    static void Run(SDL_Renderer* renderer, const Op& op);

    std::vector<Op> ops_;
    mutable std::vector<Rect> reaches_;  // scratch of ExecuteInside: where each op reaches
};

}  // namespace platform::sdl
