#include "platform/sdl/draw_list.hpp"

#include <SDL.h>

#include <cmath>

namespace platform::sdl {

void DrawList::Clear(Rgba color) { ops_.push_back({Kind::Clear, color, 0, nullptr, {}, 0}); }

void DrawList::Fill(Rect rect, Rgba color) {
    ops_.push_back({Kind::Fill, color, 0, nullptr, rect, 0});
}

void DrawList::Copy(SDL_Texture* texture, Rect dst, std::uint8_t alpha) {
    ops_.push_back({Kind::Copy, {255, 255, 255, alpha}, 0, texture, dst, 0});
}

void DrawList::CopyRotated(SDL_Texture* texture, Rect dst, std::uint8_t alpha, double degrees,
                           int flip) {
    ops_.push_back({Kind::CopyRotated, {255, 255, 255, alpha}, flip, texture, dst, degrees});
}

void DrawList::Clip(Rect rect) { ops_.push_back({Kind::Clip, {}, 0, nullptr, rect, 0}); }

void DrawList::NoClip() { ops_.push_back({Kind::NoClip, {}, 0, nullptr, {}, 0}); }

void DrawList::Execute(SDL_Renderer* renderer) const {
    for (const Op& op : ops_) {
        const SDL_FRect r{op.rect.x, op.rect.y, op.rect.w, op.rect.h};
        switch (op.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, 255);
                SDL_RenderClear(renderer);
                break;
            case Kind::Fill:
                // Opaque fills skip blending (the software renderer blends every pixel otherwise).
                SDL_SetRenderDrawBlendMode(
                    renderer, op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderFillRectF(renderer, &r);
                break;
            case Kind::Copy:
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                SDL_RenderCopyF(renderer, op.texture, nullptr, &r);
                break;
            case Kind::CopyRotated:
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                SDL_RenderCopyExF(renderer, op.texture, nullptr, &r, op.degrees, nullptr,
                                  static_cast<SDL_RendererFlip>(op.flip));
                break;
            case Kind::Clip: {
                const SDL_Rect clip{static_cast<int>(std::lround(op.rect.x)),
                                    static_cast<int>(std::lround(op.rect.y)),
                                    static_cast<int>(std::lround(op.rect.w)),
                                    static_cast<int>(std::lround(op.rect.h))};
                SDL_RenderSetClipRect(renderer, &clip);
                break;
            }
            case Kind::NoClip:
                SDL_RenderSetClipRect(renderer, nullptr);
                break;
        }
    }
}

}  // namespace platform::sdl
