#include "platform/sdl/draw_list.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/sdl/texture_atlas.hpp"

namespace platform::sdl {

void DrawList::Clear(Rgba color) { ops_.push_back({Kind::Clear, color, nullptr, {}}); }

void DrawList::Fill(Rect rect, Rgba color) { ops_.push_back({Kind::Fill, color, nullptr, rect}); }

void DrawList::Fill(Rect rect, Rgba color, SDL_Texture* solid, int width, int height) {
    if (!solid || color.a != 255 || width <= 0 || height <= 0) return Fill(rect, color);
    ops_.push_back(
        {Kind::Fill, color, solid, rect, width, height, {0, 0, float(width), float(height)}});
}

void DrawList::Copy(SDL_Texture* texture, Rect dst, std::uint8_t alpha) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    Copy(texture, w, h, dst, alpha);
}

void DrawList::Copy(SDL_Texture* texture, int w, int h, Rect dst, std::uint8_t alpha) {
    Copy(texture, w, h, dst, alpha, Rect{});
}

void DrawList::Copy(SDL_Texture* texture, int w, int h, Rect dst, std::uint8_t alpha, Rect core) {
    const bool exact = dst.w == static_cast<float>(w) && dst.h == static_cast<float>(h) &&
                       dst.x == std::round(dst.x) && dst.y == std::round(dst.y);
    ops_.push_back({Kind::Copy, {255, 255, 255, alpha}, texture, dst, w, h, core, !exact});
}

void DrawList::Clip(Rect rect) { ops_.push_back({Kind::Clip, {}, nullptr, rect}); }

void DrawList::NoClip() { ops_.push_back({Kind::NoClip, {}, nullptr, {}}); }

namespace {

SDL_Rect Pixels(const DrawList::Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
}

// Margin around an operation's rectangle: the renderer truncates fractional edges (a pixel
// at most) and filters scaled copies (a pixel or two); a fill or a pixel-for-pixel
// copy on whole pixels touches exactly its rectangle.
constexpr float kResampledMargin = 2;
// More damaged rectangles than this are merged into one.
constexpr std::size_t kMostRects = 16;
// Opaque fills and cores at least this large (pixels) are looked at for hiding damage, at
// most this many of them.
constexpr float kOccluderArea = 1024;
constexpr std::size_t kMostOccluders = 64;
// Damage over this share of the output is drawn whole.
constexpr float kMostDamage = 0.9f;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

template <class T>
std::uint64_t Bits(T v) {
    std::uint64_t out = 0;
    std::memcpy(&out, &v, sizeof v);
    return out;
}

bool Overlap(const DrawList::Rect& a, const DrawList::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Whole(float v) { return v == std::floor(v); }

// The pixels SDL fills for a rectangle: it truncates the edges.
SDL_Rect FilledPixels(const DrawList::Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
            std::max(static_cast<int>(r.h), 1)};
}

}  // namespace

// Where an operation may put pixels.
DrawList::Rect DrawList::Reach(const Op& op) {
    const Rect& r = op.rect;
    const float margin = op.resampled                                           ? kResampledMargin
                         : Whole(r.x) && Whole(r.y) && Whole(r.w) && Whole(r.h) ? 0
                                                                                : 1;
    return {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
}

namespace {

DrawList::Rect Union(const DrawList::Rect& a, const DrawList::Rect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace

void DrawList::Run(SDL_Renderer* renderer, const Op& op) {
    const SDL_FRect r{op.rect.x, op.rect.y, op.rect.w, op.rect.h};
    switch (op.kind) {
        case Kind::Clear:
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, 255);
            SDL_RenderClear(renderer);
            break;
        case Kind::Fill:
            if (op.texture) {
                // The pixels SDL would fill, copied from the solid.
                const auto [x, y, w, h] = FilledPixels(op.rect);
                for (int ty = 0; ty < h; ty += op.height) {
                    for (int tx = 0; tx < w; tx += op.width) {
                        const SDL_Rect src{0, 0, std::min(op.width, w - tx),
                                           std::min(op.height, h - ty)};
                        const SDL_Rect dst{x + tx, y + ty, src.w, src.h};
                        SDL_RenderCopy(renderer, op.texture, &src, &dst);
                    }
                }
                break;
            }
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
        case Kind::Clip: {
            const SDL_Rect clip = Pixels(op.rect);
            SDL_RenderSetClipRect(renderer, &clip);
            break;
        }
        case Kind::NoClip:
            SDL_RenderSetClipRect(renderer, nullptr);
            break;
    }
}

void DrawList::Execute(SDL_Renderer* renderer) const {
    for (const Op& op : ops_) Run(renderer, op);
}

void DrawList::Execute(SDL_Renderer* renderer, TextureAtlas& atlas) const {
    // Placing draws into the atlas, so it comes before the frame's drawing. When the atlas
    // is full it is emptied once and this frame's rasters placed again.
    const auto fromAtlas = [](const Op& op) {
        return op.kind == Kind::Copy && !op.resampled && op.width <= TextureAtlas::kLargest &&
               op.height <= TextureAtlas::kLargest;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const Op& op : ops_)
            if (fromAtlas(op)) atlas.Place(op.texture, op.width, op.height);
        atlas.FinishPlacing();
        if (!atlas.full() || attempt == 1) break;
        atlas.Empty();
    }
    SDL_Texture* sheet = atlas.texture();
    const SDL_Rect white{TextureAtlas::kWhite[0], TextureAtlas::kWhite[1], TextureAtlas::kWhite[2],
                         TextureAtlas::kWhite[3]};
    for (const Op& op : ops_) {
        const SDL_FRect r{op.rect.x, op.rect.y, op.rect.w, op.rect.h};
        if (op.kind == Kind::Fill && !op.texture) {
            // Blending an opaque colour puts the colour itself, as a fill without blending.
            SDL_SetTextureColorMod(sheet, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(sheet, op.color.a);
            SDL_RenderCopyF(renderer, sheet, &white, &r);
            continue;
        }
        const TextureAtlas::Slot* slot = fromAtlas(op) ? atlas.Find(op.texture) : nullptr;
        if (!slot) {
            Run(renderer, op);
            continue;
        }
        const SDL_Rect src{slot->x, slot->y, op.width, op.height};
        SDL_SetTextureColorMod(sheet, 255, 255, 255);
        SDL_SetTextureAlphaMod(sheet, op.color.a);
        SDL_RenderCopyF(renderer, sheet, &src, &r);
    }
}

void DrawList::ExecuteInside(SDL_Renderer* renderer, const std::vector<Rect>& areas) const {
    reaches_.clear();
    for (const Op& op : ops_) reaches_.push_back(Reach(op));
    for (const Rect& area : areas) {
        const SDL_Rect inside = Pixels(area);
        SDL_RenderSetClipRect(renderer, &inside);
        bool hidden = false;  // a clip of the list's own that misses the area
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            const Op& op = ops_[i];
            switch (op.kind) {
                case Kind::Clear:
                    // SDL_RenderClear ignores the clip: fill the area instead.
                    if (!hidden)
                        Run(renderer,
                            {Kind::Fill, {op.color.r, op.color.g, op.color.b, 255}, nullptr, area});
                    break;
                case Kind::Clip: {
                    const SDL_Rect own = Pixels(op.rect);
                    SDL_Rect both{};
                    hidden = !SDL_IntersectRect(&own, &inside, &both);
                    if (!hidden) SDL_RenderSetClipRect(renderer, &both);
                    break;
                }
                case Kind::NoClip:
                    hidden = false;
                    SDL_RenderSetClipRect(renderer, &inside);
                    break;
                default:
                    // One that cannot reach the area is not run at all: the software renderer
                    // scales a copy whole before it clips it.
                    if (!hidden && Overlap(reaches_[i], area)) Run(renderer, op);
                    break;
            }
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

std::uint64_t DrawList::Hash(const Op& op) {
    std::uint64_t h = static_cast<std::uint64_t>(op.kind);
    h = Mix(h, (std::uint64_t(op.color.r) << 24) | (std::uint64_t(op.color.g) << 16) |
                   (std::uint64_t(op.color.b) << 8) | op.color.a);
    h = Mix(h, reinterpret_cast<std::uintptr_t>(op.texture));
    h = Mix(h, (Bits(op.rect.x) << 32) | Bits(op.rect.y));
    h = Mix(h, (Bits(op.rect.w) << 32) | Bits(op.rect.h));
    return Mix(h, (std::uint64_t(std::uint32_t(op.width)) << 32) | std::uint32_t(op.height));
}

namespace {
bool Contains(const DrawList::Rect& outer, const DrawList::Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

DrawList::Damage::Damage() {
    index_.reserve(kRoom);
    matched_.reserve(kRoom);
    rects_.reserve(kMostRects);
    pending_.reserve(2 * kRoom);
    occluders_.reserve(kMostOccluders);
}

bool DrawList::Damage::HoldWhole(const std::vector<Op>& ops) {
    for (int pass = 0; pass < 4; ++pass) {
        bool widened = false;
        for (const Op& op : ops) {
            if (!op.resampled) continue;
            const Rect reach = Reach(op);
            for (Rect& r : rects_) {
                if (Overlap(r, reach) && !Contains(r, reach)) {
                    r = Union(r, reach);
                    widened = true;
                }
            }
        }
        if (!widened) return true;
        // Widened rectangles may overlap now: merge them.
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size();) {
                if (Overlap(rects_[i], rects_[j])) {
                    rects_[i] = Union(rects_[i], rects_[j]);
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                    j = i + 1;
                } else {
                    ++j;
                }
            }
        }
    }
    return false;
}

void DrawList::Damage::Add(const Op& op, std::int64_t inNext, std::int64_t inPrevious) {
    if (everything_) return;
    switch (op.kind) {
        case Kind::Fill:
        case Kind::Copy:
            break;
        case Kind::Clear:
        case Kind::Clip:
        case Kind::NoClip:
            everything_ = true;
            return;
    }
    Rect r = Reach(op);
    const float x0 = std::max(0.0f, std::floor(r.x)), y0 = std::max(0.0f, std::floor(r.y));
    const float x1 = std::min(width_, std::ceil(r.x + r.w));
    const float y1 = std::min(height_, std::ceil(r.y + r.h));
    if (!(x1 > x0 && y1 > y0)) return;  // off the output (or not a number)
    pending_.push_back({{x0, y0, x1 - x0, y1 - y0}, inNext, inPrevious});
}

void DrawList::Damage::AddRect(Rect r) {
    for (Rect& existing : rects_) {
        if (Overlap(existing, r)) {
            existing = Union(existing, r);
            return;
        }
    }
    if (rects_.size() < kMostRects) {
        rects_.push_back(r);
        return;
    }
    // Full: it joins the rectangle that grows least by taking it, so that damage far apart
    // (a world shaken above, a key lit below) stays apart.
    std::size_t best = 0;
    float growth = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const Rect u = Union(rects_[i], r);
        const float g = u.w * u.h - rects_[i].w * rects_[i].h;
        if (g < growth) {
            growth = g;
            best = i;
        }
    }
    rects_[best] = Union(rects_[best], r);
}

void DrawList::Damage::Compute(const DrawList& previous, const DrawList& next, int outputWidth,
                               int outputHeight, const std::vector<SDL_Texture*>& fresh) {
    width_ = static_cast<float>(outputWidth);
    height_ = static_cast<float>(outputHeight);
    everything_ = false;
    rects_.clear();
    const std::vector<Op>& before = previous.ops_;
    const std::vector<Op>& after = next.ops_;

    index_.clear();
    for (std::uint32_t i = 0; i < before.size(); ++i) index_.push_back({Hash(before[i]), i});
    std::sort(index_.begin(), index_.end());
    matched_.assign(before.size(), 0);

    // An operation is unchanged when an equal one was drawn before, and in the same order
    // relative to the others: one that now comes before an operation it used to follow is
    // damage too, since where the two overlap the later one wins.
    pending_.clear();
    occluders_.clear();
    std::int64_t latest = -1;
    bool clipped = false;
    SDL_Rect clip{};
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(after.size()); ++i) {
        const Op& op = after[static_cast<std::size_t>(i)];
        if (op.kind == Kind::Clip) clipped = true, clip = Pixels(op.rect);
        if (op.kind == Kind::NoClip) clipped = false;
        if (op.texture && std::find(fresh.begin(), fresh.end(), op.texture) != fresh.end()) {
            Add(op, i, -1);
            continue;
        }
        const std::uint64_t h = Hash(op);
        auto it =
            std::lower_bound(index_.begin(), index_.end(), std::make_pair(h, std::uint32_t{0}));
        std::int64_t found = -1;
        for (; it != index_.end() && it->first == h; ++it) {
            if (!matched_[it->second] && before[it->second] == op) {
                found = it->second;
                break;
            }
        }
        if (found < 0) {
            Add(op, i, -1);
            continue;
        }
        matched_[static_cast<std::size_t>(found)] = 1;
        if (found < latest) {
            Add(op, i, found);
            continue;
        }
        latest = found;
        // Unchanged and in order: an opaque fill, or the opaque core of a pixel-for-pixel
        // copy, hides what both lists drew before it.
        SDL_Rect px{};
        bool hides = false;
        if (op.kind == Kind::Fill && op.color.a == 255) {
            px = FilledPixels(op.rect);
            hides = true;
        } else if (op.kind == Kind::Copy && op.color.a == 255 && !op.resampled &&
                   op.core.w * op.core.h >= kOccluderArea) {
            px = {static_cast<int>(op.rect.x + op.core.x), static_cast<int>(op.rect.y + op.core.y),
                  static_cast<int>(op.core.w), static_cast<int>(op.core.h)};
            hides = true;
        }
        if (hides && occluders_.size() < kMostOccluders) {
            if (!clipped || SDL_IntersectRect(&px, &clip, &px)) {
                const Rect pixels{float(px.x), float(px.y), float(px.w), float(px.h)};
                if (pixels.w * pixels.h >= kOccluderArea) occluders_.push_back({pixels, i, found});
            }
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!matched_[i]) Add(before[i], -1, static_cast<std::int64_t>(i));

    for (Pending& p : pending_) {
        Rect& d = p.rect;
        bool hidden = false;
        for (const Occluder& o : occluders_) {
            const bool later = (p.inNext < 0 || o.inNext > p.inNext) &&
                               (p.inPrevious < 0 || o.inPrevious > p.inPrevious);
            if (!later || !Overlap(o.pixels, d)) continue;
            const Rect& c = o.pixels;
            const bool acrossX = c.x <= d.x && d.x + d.w <= c.x + c.w;
            const bool acrossY = c.y <= d.y && d.y + d.h <= c.y + c.h;
            if (acrossX && acrossY) {
                hidden = true;
                break;
            }
            // A band across the damage cuts it to what stays in sight, if that is one
            // rectangle.
            if (acrossX && c.y <= d.y)
                d = {d.x, c.y + c.h, d.w, d.y + d.h - (c.y + c.h)};
            else if (acrossX && d.y + d.h <= c.y + c.h)
                d.h = c.y - d.y;
            else if (acrossY && c.x <= d.x)
                d = {c.x + c.w, d.y, d.x + d.w - (c.x + c.w), d.h};
            else if (acrossY && d.x + d.w <= c.x + c.w)
                d.w = c.x - d.x;
        }
        if (!hidden && d.w > 0 && d.h > 0) AddRect(d);
    }

    // A copy that is scaled samples its texture relative to the clip's edge, so
    // it is drawn again whole or not at all.
    if (!everything_ && !HoldWhole(after)) everything_ = true;
    float area = 0;
    for (const Rect& r : rects_) area += r.w * r.h;
    if (area > kMostDamage * width_ * height_) everything_ = true;
}

}  // namespace platform::sdl
