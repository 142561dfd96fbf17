// Draws one frame of the engine's model: the camera's background, world sprites and world
// canvases (ships' words) by sortingOrder, then the screen canvases, all inside the
// letterboxed 1080 × 1920 reference rectangle, with dark bars around it.
//
// Speed with the software renderer: pictures and texts are rasterised with their colour
// baked in and copied pixel for pixel, the fast path. The drawer remembers what each
// element asked for last frame: an element whose size keeps changing (an animation, a
// growing effect) uses a few rasters of stepped sizes, stretched, instead of a new raster
// every frame; one whose alpha keeps changing (a fade) is faded when copied. Once it holds
// still it gets its exact raster again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/render.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/ui.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class TextCache;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, TextCache& texts, PictureCache& pictures);

    /// Records the frame into list() without drawing it (rasters it needs are made now).
    void Record(Engine& engine, int outputWidth, int outputHeight);
    const DrawList& list() const { return list_; }
    /// Elements the drawer began to keep track of so far: one shown for the first time, or
    /// again after a while unseen (each takes a record of its own).
    std::uint64_t elementsTracked() const { return elementsTracked_; }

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
    // What an element asked for last frame, and for how many frames in a row.
    struct Seen {
        int a = 0, b = 0;
        std::uint32_t tint = 0;
        std::uint64_t frame = 0;
        int sameSize = 0, sameTint = 0;
    };
    /// Frames an element that changed must hold still before it is drawn exactly again: an
    /// animation that moves less than a pixel a frame repeats sizes, and each exact one
    /// would be a raster of its own.
    static constexpr int kSettleFrames = 4;
    // How to draw an element this frame: the tint to bake and the fade to apply.
    struct Look {
        bool exact = true;       ///< size held still: rasterise at the exact size
        std::uint32_t tint = 0;  ///< baked into the raster
        float fade = 1;          ///< alpha applied when copying
        bool steady = true;      ///< colour and alpha as last frame
    };
    /// `animates`: whether elements like this one (of the same picture) were seen to
    /// change; a fresh one is then taken as changing. Set when this one changes.
    Look Track(const void* element, int a, int b, Color color, float alpha,
               bool* animates = nullptr);

    void DrawSprite(const Camera& camera, const Letterbox& lb, const SpriteRenderer& sprite);
    void DrawCanvas(const Canvas& canvas, const CanvasMap& map);
    void DrawImage(const Image& image, const Ui::Placement& pl, const CanvasMap& map);
    void DrawLabel(const Label& label, const Ui::Placement& pl, const CanvasMap& map);
    void DrawPlaceholder(Box box, float alpha);
    /// Copies a texture over `box`; when the sizes agree, pixel for pixel at a whole pixel.
    void Copy(SDL_Texture* texture, int width, int height, Box box, float fade,
              DrawList::Rect core = DrawList::Rect{});
    /// The same for a picture's raster, with its opaque core.
    void Copy(const PictureCache::Raster& raster, Box box, float fade);
    /// `steady`: the colour is the one the element had last frame too, so an opaque one is
    /// copied from a solid texture of its colour (made once) where that is faster.
    void FillRect(Box box, Color color, bool steady);

    SDL_Renderer* renderer_;
    TextCache& texts_;
    PictureCache& pictures_;
    DrawList list_;
    // What one frame draws, kept so that their room is reused.
    struct Item {
        int order;
        const SpriteRenderer* sprite;
        const Canvas* canvas;
    };
    std::vector<Item> world_;
    std::vector<Canvas*> canvases_;
    // Elements seen lately, by address: open addressing with linear probing in a table of a
    // power of two slots, at most half full, so that a frame's lookups stay in a few cache
    // lines rather than chase a node each.
    class SeenTable {
    public:
        explicit SeenTable(std::size_t room);
        /// The record of `key`, made (as new) when it had none; `fresh` tells which.
        Seen& At(const void* key, bool& fresh);
        /// Drops the records for which `stale` is true; allocates nothing.
        template <class Stale>
        void Drop(Stale stale) {
            scratch_.clear();
            for (const Slot& slot : slots_)
                if (slot.key && !stale(slot.seen)) scratch_.push_back(slot);
            std::fill(slots_.begin(), slots_.end(), Slot{});
            count_ = 0;
            for (const Slot& slot : scratch_) Insert(slot);
        }

    private:
        struct Slot {
            const void* key = nullptr;
            Seen seen;
        };
        std::size_t Home(const void* key) const;
        Slot& Insert(const Slot& slot);
        std::vector<Slot> slots_, scratch_;
        std::size_t count_ = 0;
        int bits_ = 0;
    };
    SeenTable seen_{DrawList::kRoom};
    std::uint64_t frame_ = 0;
    std::uint64_t elementsTracked_ = 0;
    bool softwareRenderer_ = false;  // where opaque fills are copied from solid textures
    int solidWidth_ = 0;             // of those textures: odd, at least the output's width
    std::uint32_t solidFormat_ = 0;  // theirs: the output's pixel format
    Color lastBackground_{};
};

}  // namespace platform::sdl
