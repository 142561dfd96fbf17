#include "platform/sdl/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/log.hpp"
#include "platform/utf8.hpp"

namespace platform::sdl {
namespace {

// Wider textures than this fail on many GPUs; such texts get a smaller font.
constexpr int kMaxTextureSide = 4096;
// Entries and fonts unused for this many frames go.
constexpr std::uint64_t kEvictAfterFrames = 600;

int WrappedAlign(Align a) {
    switch (a) {
        case Align::Start:
            return TTF_WRAPPED_ALIGN_LEFT;
        case Align::End:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case Align::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string regularFont, std::string boldFont,
                     std::size_t byteBudget)
    : renderer_(renderer),
      regularFont_(std::move(regularFont)),
      boldFont_(std::move(boldFont)),
      byteBudget_(byteBudget) {
    made_.reserve(64);
}

TextCache::~TextCache() {
    for (auto& [key, t] : entries_) SDL_DestroyTexture(t.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
}

std::string_view TextCache::Capped(std::string_view utf8) {
    int count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A code point starts at every byte that is not a continuation byte.
        if (!platform::utf8::IsContinuation(utf8[i]) && count++ == Label::kMaxChars)
            return utf8.substr(0, i);
    }
    return utf8;
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    auto& entry = fonts_[{bold, pixelSize}];
    entry.lastUsed = frame_;
    if (!entry.font) {
        entry.font = TTF_OpenFont((bold ? boldFont_ : regularFont_).c_str(), pixelSize);
        if (!entry.font) {
            Log::Write(std::string("Cannot open the font: ") + TTF_GetError());
            fonts_.erase({bold, pixelSize});
            return nullptr;
        }
    }
    return entry.font;
}

bool TextCache::Measure(TTF_Font* font, const std::string& text, int& w, int& h) {
    w = h = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        int lw = 0, lh = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &lw, &lh) != 0) return false;
        w = std::max(w, lw);
        ++lines;
        start = end + 1;
    }
    h = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return true;
}

TextCache::Text TextCache::Rasterise(const std::string& text, bool bold, int pixelSize,
                                     int wrapWidth, Align horizontal, std::uint32_t color) {
    Text out;
    TTF_Font* font = Font(bold, pixelSize);
    if (!font) return out;
    const SDL_Color fg{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                       static_cast<Uint8>(color), static_cast<Uint8>(color >> 24)};
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, WrappedAlign(horizontal));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), fg,
                                                 static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), fg);
    }
    ++rasterCount_;
    if (!surface) return out;
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (out.texture) made_.push_back(out.texture);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

const TextCache::Text* TextCache::Get(const Request& r) {
    const std::string_view capped = Capped(r.text);
    if (capped.empty() || r.pixelSize < 1) return nullptr;
    const bool fit = r.shrinkToFit && r.fitWidth > 0 && r.fitHeight > 0;

    // Built in the same string every time: a text already drawn costs no allocation.
    std::string& key = key_;
    key.assign(capped);
    key += '\x1f';
    auto add = [&key](int v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(r.pixelSize);
    add(r.bold ? 1 : 0);
    add(r.wrapWidth);
    add(static_cast<int>(r.horizontal));
    add(fit ? r.fitWidth : -1);
    add(fit ? r.fitHeight : -1);
    add(static_cast<int>(r.color));
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }

    const std::string text(capped);
    int size = std::clamp(r.pixelSize, 1, 1024);
    const int minSize = std::max(1, size / 2);
    Text result;
    if (r.wrapWidth <= 0) {
        // Measured first (cheap), then rasterised once. Glyph widths do not scale exactly
        // with the size, hence a few passes.
        for (int pass = 0; pass < 4; ++pass) {
            TTF_Font* font = Font(r.bold, size);
            int w = 0, h = 0;
            if (!font || !Measure(font, text, w, h)) break;
            int smaller = size;
            if (fit && (w > r.fitWidth || h > r.fitHeight)) {
                const float k = std::min(static_cast<float>(r.fitWidth) / std::max(w, 1),
                                         static_cast<float>(r.fitHeight) / std::max(h, 1));
                smaller = std::max(minSize, static_cast<int>(size * k));
            }
            // The texture limit goes below the shrinking limit.
            if (w > kMaxTextureSide)
                smaller = std::min(smaller, std::max(1, size * kMaxTextureSide / w));
            if (smaller >= size) break;
            size = smaller;
        }
        result = Rasterise(text, r.bold, size, 0, r.horizontal, r.color);
    } else {
        // Wrapped texts are rasterised, smaller each time, until they fit.
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (result.texture) SDL_DestroyTexture(result.texture);
            result = Rasterise(text, r.bold, size, r.wrapWidth, r.horizontal, r.color);
            if (!fit || !result.texture || result.height <= r.fitHeight || size <= minSize) break;
            size = std::max(minSize, static_cast<int>(size * 0.9f));
        }
    }
    result.lastUsed = frame_;
    auto& slot = entries_[key];
    slot = result;
    bytes_ += std::size_t(result.width) * result.height * 4;
    return slot.texture ? &slot : nullptr;
}

void TextCache::EndFrame() {
    made_.clear();
    const std::uint64_t drawn = frame_++;
    auto evict = [this](std::unordered_map<std::string, Text>::iterator it) {
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= std::size_t(it->second.width) * it->second.height * 4;
        entries_.erase(it);
    };
    // Over the budget: the least recently used go first, never those of the frame drawn.
    if (bytes_ > byteBudget_) {
        byAge_.clear();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < drawn) byAge_.emplace_back(it->second.lastUsed, it);
        std::sort(byAge_.begin(), byAge_.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [used, it] : byAge_) {
            if (bytes_ <= byteBudget_) break;
            evict(it);
        }
    }
    if (frame_ % 60 != 0) return;
    const std::uint64_t keepFrom = frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->second.lastUsed < keepFrom) evict(it);
        it = next;
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastUsed + kEvictAfterFrames < frame_) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
