// One texture holding many small rasters, for renderers that draw on a GPU: SDL's GL and
// GLES2 renderers (WebGL in the browser) merge consecutive copies of one texture into one
// draw call, so a frame whose texts, pictures and fills come from one texture costs a few
// draws instead of one per element. Rasters are copied into it on the GPU the first time a
// frame copies them pixel for pixel; a scaled copy keeps its own texture, since filtering
// at its edges would sample the neighbours. A corner of it is white, for fills drawn as
// copies tinted by their colour. When it is full it is emptied and filled again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class TextureAtlas {
public:
    /// The atlas's side in pixels, and the largest raster placed in it.
    static constexpr int kSide = 2048;
    static constexpr int kLargest = 512;

    /// Made only where the renderer can draw into textures; check usable().
    explicit TextureAtlas(SDL_Renderer* renderer);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    bool usable() const { return texture_ != nullptr; }
    SDL_Texture* texture() const { return texture_; }

    struct Slot {
        int x = 0, y = 0;
    };
    /// Where `texture` (`width` × `height`) sits, copying it in when it is not there yet;
    /// nullptr when it is too large, not blended (its pixels would draw otherwise from the
    /// atlas) or there is no room left (full() tells). Copying draws into the atlas:
    /// call it before a frame's drawing begins, then FinishPlacing.
    const Slot* Place(SDL_Texture* texture, int width, int height);
    /// Draws into the output again after Place.
    void FinishPlacing();
    /// Where `texture` was placed, or nullptr.
    const Slot* Find(SDL_Texture* texture) const;
    /// Textures made since the last frame: one may sit at the address of a texture freed
    /// since, whose slot must not be taken for it.
    void Forget(const std::vector<SDL_Texture*>& made);
    /// A Place since the last Empty found no room.
    bool full() const { return full_; }
    /// Empties the atlas (every slot is forgotten; the white corner stays).
    void Empty();
    /// A rectangle of white pixels (x, y, w, h), inside the white corner.
    static constexpr int kWhite[4] = {1, 1, 2, 2};
    /// Times the atlas was emptied because it was full.
    std::uint64_t emptied() const { return emptied_; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::unordered_map<SDL_Texture*, Slot> slots_;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // below the last shelf
    bool full_ = false;
    bool placing_ = false;                 // drawing into the atlas
    SDL_Texture* outputTarget_ = nullptr;  // the target drawn into before
    std::uint64_t emptied_ = 0;
};

}  // namespace platform::sdl
