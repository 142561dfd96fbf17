// Rasterised texts. Each (text, pixel size, bold, wrap width, alignment, fit box, colour) is
// rasterised once with SDL2_ttf, in its colour (the software renderer copies unmodulated
// textures several times faster than colour-modulated ones), and kept while it is used.
// Entries unused for a while are evicted; fonts are opened once per pixel size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/budgeted_textures.hpp"
#include "platform/ui.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

class TextCache {
public:
    /// Texts are kept within `byteBudget` bytes of pixels (those of the frame being drawn
    /// always stay, even above it).
    static constexpr std::size_t kDefaultByteBudget = 6u << 20;
    TextCache(SDL_Renderer* renderer, std::string regularFont, std::string boldFont,
              std::size_t byteBudget = kDefaultByteBudget);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Request {
        std::string_view text;
        int pixelSize = 16;  ///< font size in output pixels
        bool bold = false;
        int wrapWidth = 0;  ///< output pixels; 0: no wrapping (line breaks still count)
        Align horizontal = Align::Center;  ///< alignment of the lines of a multi-line text
        /// Shrink (down to half the size) until the text fits fitWidth × fitHeight.
        bool shrinkToFit = false;
        int fitWidth = 0, fitHeight = 0;
        std::uint32_t color = 0xFFFFFFFFu;  ///< 0xAARRGGBB
    };
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    /// The rasterised text, or nullptr for an empty text or a failure.
    const Text* Get(const Request& request);
    /// Call once per drawn frame: evicts entries unused for a while.
    void EndFrame();

    /// Texts rasterised so far (a cached text does not count again).
    std::uint64_t rasterCount() const { return rasterCount_; }
    /// Textures made since the last EndFrame (one may sit where a freed one was).
    const std::vector<SDL_Texture*>& made() const { return made_; }
    std::size_t size() const { return entries_.size(); }
    /// Bytes of pixels the texts kept now hold.
    std::size_t bytes() const { return entries_.bytes(); }

    /// The text cut to Label::kMaxChars code points.
    static std::string_view Capped(std::string_view utf8);

private:
    TTF_Font* Font(bool bold, int pixelSize);
    bool Measure(TTF_Font* font, const std::string& text, int& w, int& h);
    Text Rasterise(const std::string& text, bool bold, int pixelSize, int wrapWidth,
                   Align horizontal, std::uint32_t color);

    SDL_Renderer* renderer_;
    std::string regularFont_, boldFont_;
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<bool, int>, FontEntry> fonts_;
    BudgetedTextures<std::string, Text> entries_;
    std::vector<SDL_Texture*> made_;
    std::string key_;  // the key of the current lookup, its room kept from call to call
    std::uint64_t rasterCount_ = 0;
};

}  // namespace platform::sdl
