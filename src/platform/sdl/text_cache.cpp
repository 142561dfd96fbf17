/*
 * Turns text requests into textures and keeps them for reuse. Get builds a key from everything
 * that affects the pixels, returns a stored result when there is one, and otherwise looks for a
 * font size that fits, calls Rasterise and stores the outcome, failures included. Fonts are opened
 * on demand for each weight and pixel size and are stamped with the frame count of the entries, so
 * EndFrame can close those long unused. SDL_ttf must be initialised before the first request.
 */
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

// Aligns the lines with one another inside the raster; placing the finished block in its box is
// left to the caller.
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
      entries_(byteBudget) {
    made_.reserve(64);
}

// Closes the fonts, so the cache must be destroyed before SDL_ttf is shut down.
TextCache::~TextCache() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
}

// Cuts only where a code point starts, so no multi-byte character is split. With a limit of 3,
// "abcd" would become "abc", while "abc" would pass whole.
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
    entry.lastUsed = entries_.frame();
    if (!entry.font) {
        entry.font = TTF_OpenFont((bold ? boldFont_ : regularFont_).c_str(), pixelSize);
        if (!entry.font) {
            Log::Write(std::string("Cannot open the font: ") + TTF_GetError());
            // The lookup above has already created an entry. Removing it keeps null fonts out of
            // the map, where they would later be closed, and lets the next call try again.
            fonts_.erase({bold, pixelSize});
            return nullptr;
        }
    }
    return entry.font;
}

// Sizes the text line by line, breaking at '\n' only. A trailing newline adds an empty line, and
// an empty text has one line.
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
    // Line skip applies between lines only: a height of 30 and a skip of 34 make 30 + 2 * 34 = 98
    // for three lines.
    h = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return true;
}

TextCache::Text TextCache::Rasterise(const std::string& text, bool bold, int pixelSize,
                                     int wrapWidth, Align horizontal, std::uint32_t color) {
    Text out;
    TTF_Font* font = Font(bold, pixelSize);
    if (!font) return out;
    // The colour is packed as ARGB: 0x80FF0000 is red with alpha 128.
    const SDL_Color fg{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                       static_cast<Uint8>(color), static_cast<Uint8>(color >> 24)};
    SDL_Surface* surface = nullptr;
    // The plain call does not break lines, so a text with '\n' takes the wrapped one even without
    // a wrap width; a width of 0 breaks at newlines only.
    if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
        // The alignment is stored in the font, which other texts share, so it is set again before
        // each wrapped render.
        TTF_SetFontWrappedAlign(font, WrappedAlign(horizontal));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), fg,
                                                 static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), fg);
    }
    ++rasterCount_;
    if (!surface) return out;
    out.texture = BlendedTexture(renderer_, surface, made_);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    return out;
}

const TextCache::Text* TextCache::Get(const Request& r) {
    const std::string_view capped = Capped(r.text);
    if (capped.empty() || r.pixelSize < 1) return nullptr;
    const bool fit = r.shrinkToFit && r.fitWidth > 0 && r.fitHeight > 0;

    // Built in the same string every time: a text already drawn costs no allocation.
    std::string& key = key_;
    key.assign(capped);
    // The numbers that follow have a fixed total length, so different requests cannot run together
    // into the same key.
    key += '\x1f';
    auto add = [&key](int v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(r.pixelSize);
    add(r.bold ? 1 : 0);
    add(r.wrapWidth);
    add(static_cast<int>(r.horizontal));
    // Without fitting, the box has no effect on the pixels; -1 lets all box sizes share one entry.
    add(fit ? r.fitWidth : -1);
    add(fit ? r.fitHeight : -1);
    add(static_cast<int>(r.color));
    // A stored entry without a texture is an earlier failure and returns null without another try.
    if (const Text* hit = entries_.Use(key)) return hit->texture ? hit : nullptr;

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
                // A text 300 wide at size 40 with room for 200 goes to int(40 * 0.667) = 26, but
                // not below half the requested size.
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
            // The previous attempt has not been handed to the cache, so it must be destroyed here
            // or it would leak.
            if (result.texture) SDL_DestroyTexture(result.texture);
            result = Rasterise(text, r.bold, size, r.wrapWidth, r.horizontal, r.color);
            // Only the height is compared, because the wrap width already limits the lines.
            // Smaller glyphs at the same width need fewer lines. From 40 the sizes go 36, 32, 28,
            // 25, 22 and stop at 20.
            if (!fit || !result.texture || result.height <= r.fitHeight || size <= minSize) break;
            size = std::max(minSize, static_cast<int>(size * 0.9f));
        }
    }
    const Text& slot = entries_.Keep(key, result);
    return slot.texture ? &slot : nullptr;
}

void TextCache::EndFrame() {
    made_.clear();
    if (!entries_.EndFrame()) return;
    // Fonts unused for as long as an entry go too.
    const std::uint64_t frame = entries_.frame();
    constexpr std::uint64_t kEvictAfterFrames = decltype(entries_)::kEvictAfterFrames;
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastUsed + kEvictAfterFrames < frame) {
            TTF_CloseFont(it->second.font);
            // erase returns the next element, so the iterator moves on by itself only when nothing
            // was removed.
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
