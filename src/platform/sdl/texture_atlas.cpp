/*
 * Packs small textures into one big render-target texture on shelves, rows that fill from left to
 * right and are stacked downwards. Place looks a texture up by its address, finds it room and
 * copies its pixels in; Find only looks up. The first copy of a batch redirects the renderer into
 * the atlas, and it stays there until FinishPlacing restores the earlier target. Room is given
 * back only by Empty, which restarts the shelves beside the white corner.
 */
#include "platform/sdl/texture_atlas.hpp"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

namespace {
// Between rasters: a transparent pixel, so that nothing drawn at a whole pixel can reach a
// neighbour.
constexpr int kGap = 1;
// The white corner's side.
constexpr int kCorner = 4;
}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!SDL_RenderTargetSupported(renderer_)) return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 kSide, kSide);
    if (!texture_) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    // When the target cannot be set the texture is dropped, so usable() is false and Place returns
    // nullptr.
    if (SDL_SetRenderTarget(renderer_, texture_) != 0) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    const SDL_Rect corner{0, 0, kCorner, kCorner};
    SDL_RenderFillRect(renderer_, &corner);
    SDL_SetRenderTarget(renderer_, before);
    Empty();
    // Empty() counts itself, and this first call only sets up the shelves.
    emptied_ = 0;
}

TextureAtlas::~TextureAtlas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void TextureAtlas::Empty() {
    slots_.clear();
    shelves_.clear();
    // The first shelf starts beside the white corner.
    shelves_.push_back({0, kCorner, kCorner + kGap});
    top_ = kCorner + kGap;
    full_ = false;
    ++emptied_;
}

void TextureAtlas::Forget(const std::vector<SDL_Texture*>& made) {
    // Only the lookup goes; the room on the shelf stays taken until Empty.
    for (SDL_Texture* t : made) slots_.erase(t);
}

const TextureAtlas::Slot* TextureAtlas::Find(SDL_Texture* texture) const {
    auto it = slots_.find(texture);
    return it == slots_.end() ? nullptr : &it->second;
}

const TextureAtlas::Slot* TextureAtlas::Place(SDL_Texture* texture, int width, int height) {
    if (!texture_ || !texture || width <= 0 || height <= 0 || width > kLargest || height > kLargest)
        return nullptr;
    if (const Slot* known = Find(texture)) return known;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND)
        return nullptr;
    // The lowest shelf it fits on without wasting more than a third of the shelf's height;
    // else a new shelf below the last.
    Shelf* shelf = nullptr;
    // A shelf 30 high takes rasters 20 to 30 high: at 19, 30 * 2 = 60 exceeds 19 * 3 = 57.
    for (Shelf& s : shelves_) {
        if (s.height >= height && s.height * 2 <= height * 3 && s.x + width <= kSide) {
            shelf = &s;
            break;
        }
    }
    if (!shelf) {
        if (top_ + height > kSide) {
            // Stays set until Empty, though a smaller raster may still fit on an existing shelf.
            full_ = true;
            return nullptr;
        }
        shelves_.push_back({top_, height, 0});
        top_ += height + kGap;
        shelf = &shelves_.back();
    }
    const Slot slot{shelf->x, shelf->y};
    shelf->x += width + kGap;

    // The raster's pixels as they are (no blending, no modulation).
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // Blending would mix the raster with what the atlas holds there, so it is off for the copy;
    // the texture's own settings are put back even when the copy fails.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // Only the first copy of a batch saves the target; a later one would save the atlas itself as
    // the output.
    if (!placing_) {
        outputTarget_ = SDL_GetRenderTarget(renderer_);
        placing_ = SDL_SetRenderTarget(renderer_, texture_) == 0;
    }
    const SDL_Rect dst{slot.x, slot.y, width, height};
    const bool copied = placing_ && SDL_RenderCopy(renderer_, texture, nullptr, &dst) == 0;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    if (!copied) return nullptr;
    // The pointer outlives later insertions, since an unordered_map does not move its elements,
    // but not Forget of this texture or Empty.
    return &(slots_[texture] = slot);
}

void TextureAtlas::FinishPlacing() {
    if (!placing_) return;
    SDL_SetRenderTarget(renderer_, outputTarget_);
    placing_ = false;
}

}  // namespace platform::sdl
