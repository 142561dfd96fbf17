#include "platform/sdl/picture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace platform::sdl {
namespace {

constexpr int kMaxSide = 2048;
constexpr std::uint64_t kEvictAfterFrames = 600;
constexpr std::size_t kMaxRasters = 600;

// The value of attribute `name` in the SVG's root element, or "".
std::string RootAttribute(const std::string& svg, const std::string& name) {
    const std::size_t root = svg.find("<svg");
    if (root == std::string::npos) return "";
    const std::size_t rootEnd = svg.find('>', root);
    const std::string needle = " " + name + "=\"";
    const std::size_t at = svg.find(needle, root);
    if (at == std::string::npos || at > rootEnd) return "";
    const std::size_t start = at + needle.size();
    const std::size_t end = svg.find('"', start);
    return end == std::string::npos ? "" : svg.substr(start, end - start);
}

float Number(const std::string& s) {
    float v = 0;
    return std::sscanf(s.c_str(), "%f", &v) == 1 ? v : 0;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, const Resources& resources)
    : renderer_(renderer), resources_(resources) {}

PictureCache::~PictureCache() {
    for (auto& [key, r] : rasters_) SDL_DestroyTexture(r.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

int PictureCache::Bucket(float px) {
    if (px <= 8) return std::max(1, static_cast<int>(std::ceil(px)));
    const double steps = std::ceil(6 * std::log2(px / 8.0) - 1e-9);
    return static_cast<int>(std::ceil(8.0 * std::pow(2.0, steps / 6.0)));
}

const PictureCache::Info& PictureCache::InfoOf(const std::string& name) {
    if (auto it = sources_.find(name); it != sources_.end()) return it->second.info;
    Source& src = sources_[name];
    const std::string relative = "pictures/" + name + ".svg";
    const std::string path = resources_.Find(relative);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        src.info.missing = true;
        Log::Write("Picture \"" + name + "\" not found (" + relative + "); drawing a placeholder.");
        return src.info;
    }
    std::ostringstream text;
    text << in.rdbuf();
    src.svg = text.str();
    float vb[4] = {0, 0, 0, 0};
    const std::string viewBox = RootAttribute(src.svg, "viewBox");
    if (std::sscanf(viewBox.c_str(), "%f %f %f %f", &vb[0], &vb[1], &vb[2], &vb[3]) == 4 &&
        vb[2] > 0 && vb[3] > 0) {
        src.info.width = vb[2];
        src.info.height = vb[3];
    } else {
        src.info.width = std::max(1.0f, Number(RootAttribute(src.svg, "width")));
        src.info.height = std::max(1.0f, Number(RootAttribute(src.svg, "height")));
    }
    src.info.slice = std::max(0.0f, Number(RootAttribute(src.svg, "data-slice")));
    return src.info;
}

const PictureCache::Raster* PictureCache::Rasterise(const std::string& key, const std::string& svg,
                                                    int width, int height) {
    Raster r;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    ++rasterCount_;
    if (surface) {
        r.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        r.width = surface->w;
        r.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (r.texture) {
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    }
    r.lastUsed = frame_;
    Raster& slot = rasters_[key];
    slot = r;
    return slot.texture ? &slot : nullptr;
}

const PictureCache::Raster* PictureCache::Get(const std::string& name, int width, int height) {
    const Info& info = InfoOf(name);
    if (info.missing) return nullptr;
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    std::string key = name + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    const Raster* r = Rasterise(key, sources_[name].svg, width, height);
    if (!r) {
        Log::Write("Picture \"" + name + "\" could not be drawn (" + IMG_GetError() + ").");
        sources_[name].info.missing = true;
    }
    return r;
}

const PictureCache::Raster* PictureCache::RoundedRect(int width, int height, int radius) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    std::string key = "\x1frounded " + std::to_string(width) + 'x' + std::to_string(height) + 'r' +
                      std::to_string(radius);
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    const std::string w = std::to_string(width), h = std::to_string(height),
                      r = std::to_string(radius);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                            "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
                            "\"><rect width=\"" + w + "\" height=\"" + h + "\" rx=\"" + r +
                            "\" ry=\"" + r + "\" fill=\"#ffffff\"/></svg>";
    return Rasterise(key, svg, width, height);
}

SDL_Texture* PictureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    // A magenta and black checkerboard: impossible to mistake for art.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2) ? 0xFF000000u : 0xFFFF00FFu;
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

void PictureCache::EndFrame() {
    ++frame_;
    const bool full = rasters_.size() > kMaxRasters;
    if (!full && frame_ % 60 != 0) return;
    const std::uint64_t keepFrom =
        full ? frame_ - 1 : (frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0);
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        if (it->second.lastUsed < keepFrom) {
            SDL_DestroyTexture(it->second.texture);
            it = rasters_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
