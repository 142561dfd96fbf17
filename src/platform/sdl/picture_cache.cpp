/*
 * Turns SVG text into ARGB surfaces, finishes their pixels on the CPU (tint, nine-slice, turn) and
 * keeps them as textures under keys made of numbers. Each raster request clamps its sizes first,
 * builds its key from the clamped values, looks it up, and makes a raster only on a miss. A failed
 * raster is kept too, with a null texture, so that it is not tried again every frame. Picture
 * files are read on first use, and a picture that is missing or cannot be drawn gives nullptr from
 * then on. New textures are listed until EndFrame, which belongs at the end of each drawn frame,
 * after that list has been read.
 */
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
#include "platform/sdl/turned_surface.hpp"

namespace platform::sdl {
namespace {

// Requested sides are clamped to this before a key is built. A raster of 2048 × 2048 pixels at 4
// bytes each takes 16 MiB, more than the default budget holds, so large requests can push out
// everything else.
constexpr int kMaxSide = 2048;

// The value of attribute `name` in the SVG's root element, or "".
std::string RootAttribute(const std::string& svg, const std::string& name) {
    // A plain text search, not an XML parser: whatever stands before the first "<svg", such as an
    // XML declaration, is skipped.
    const std::size_t root = svg.find("<svg");
    if (root == std::string::npos) return "";
    const std::size_t rootEnd = svg.find('>', root);
    // The leading space keeps "width" from matching inside "stroke-width". It also means the
    // attribute must follow a space and use double quotes to be found.
    const std::string needle = " " + name + "=\"";
    const std::size_t at = svg.find(needle, root);
    // A match beyond the root's closing bracket belongs to a child element, whose width or height
    // says nothing about the picture.
    if (at == std::string::npos || at > rootEnd) return "";
    const std::size_t start = at + needle.size();
    const std::size_t end = svg.find('"', start);
    return end == std::string::npos ? "" : svg.substr(start, end - start);
}

// Reads the leading number and ignores what follows, so "12px" gives 12. Text that does not begin
// with a number, the empty string included, gives 0, which callers raise to their own minimum.
float Number(const std::string& s) {
    float v = 0;
    return std::sscanf(s.c_str(), "%f", &v) == 1 ? v : 0;
}

// The stream reads straight from the string's memory without copying it, so `svg` must stay alive
// until the stream is closed here. The aspect is kept, so the surface may be smaller than asked on
// one side; callers take its real size from the surface.
SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

// The surface as ARGB8888 (consumes `s`).
SDL_Surface* ToArgb(SDL_Surface* s) {
    // Null passes straight through, so a failed rasterisation can be handed on unchecked.
    // Otherwise the old surface is freed even when the conversion fails, and the caller must use
    // only the returned pointer.
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Multiplies each channel by the tint's own, in place. Colour is not scaled by alpha, and the
// pixels must already be ARGB8888, because the shifts assume that layout.
void MultiplyPixels(SDL_Surface* s, std::uint32_t tint) {
    const std::uint32_t ta = tint >> 24, tr = (tint >> 16) & 255, tg = (tint >> 8) & 255,
                        tb = tint & 255;
    // Adding 127 rounds to the nearest value: 100 × 130 = 13000, plus 127, divided by 255 gives
    // 51, where plain division would give 50. A factor of 255 leaves the value unchanged.
    auto mul = [](std::uint32_t v, std::uint32_t t) { return (v * t + 127) / 255; };
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may be larger than width × 4, so each row is found by bytes
        // before it is read as pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     std::size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (mul(p >> 24, ta) << 24) | (mul((p >> 16) & 255, tr) << 16) |
                     (mul((p >> 8) & 255, tg) << 8) | mul(p & 255, tb);
        }
    }
}

// Grows a rectangle of opaque pixels from the centre, a row or column at a time while the
// new one is opaque all along: the core of a button or a key, not of a ring.
void FindOpaqueCore(const SDL_Surface* s, PictureCache::Raster& r) {
    auto opaque = [s](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch);
        return (row[x] >> 24) == 255;
    };
    auto run = [&](int x0, int y0, int x1, int y1) {  // inclusive
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!opaque(x, y)) return false;
        return true;
    };
    int x0 = s->w / 2, x1 = x0, y0 = s->h / 2, y1 = y0;
    // The size is tested before the centre pixel is read. When the centre is not opaque the core
    // keeps its zero size, which means there is none.
    if (s->w <= 0 || s->h <= 0 || !opaque(x0, y0)) return;
    // Each pass tries left, right, top and bottom once and tests only the new strip, since the
    // rest is known to be opaque. In a 5 × 5 square with four clear corners, the first pass
    // reaches 3 × 3 and the second 5 × 3; the corners then stop the top and bottom rows.
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && run(x0 - 1, y0, x0 - 1, y1)) --x0, grew = true;
        if (x1 + 1 < s->w && run(x1 + 1, y0, x1 + 1, y1)) ++x1, grew = true;
        if (y0 > 0 && run(x0, y0 - 1, x1, y0 - 1)) --y0, grew = true;
        if (y1 + 1 < s->h && run(x0, y1 + 1, x1, y1 + 1)) ++y1, grew = true;
    }
    r.coreX = x0;
    r.coreY = y0;
    r.coreWidth = x1 - x0 + 1;
    r.coreHeight = y1 - y0 + 1;
}

// How many turned rasters cover a turn of `period` degrees, kTurnStepDegrees apart.
int TurnSteps(double period) {
    // A full turn gives 360 / 2.5 = 144 steps and a period of 90 gives 36. A period of 1 degree
    // would round to 0, so at least one step is kept for the divisions and the modulo that use it.
    return std::max(1, static_cast<int>(std::lround(period / PictureCache::kTurnStepDegrees)));
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, const Resources& resources,
                           std::size_t byteBudget)
    : renderer_(renderer), resources_(resources), rasters_(byteBudget) {
    made_.reserve(64);
}

// Multiplying after every field makes the order count, so 10 × 20 and 20 × 10 hash differently.
// Equality compares the whole key, so a field left out here would cost collisions but never mix up
// two rasters.
std::size_t PictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.source);
    for (std::uint64_t v :
         {std::uint64_t(k.kind), std::uint64_t(k.width), std::uint64_t(k.height),
          std::uint64_t(k.sliceWidth), std::uint64_t(k.sliceHeight), std::uint64_t(k.border),
          std::uint64_t(k.radius), std::uint64_t(k.turnStep), std::uint64_t(k.flip),
          std::uint64_t(k.pixelFormat), std::uint64_t(k.tint)})
        h = (h ^ v) * 0x100000001B3ull;
    return h;
}

PictureCache::~PictureCache() {
    // The placeholder is not one of the budgeted rasters, so it is freed here. The renderer must
    // still exist at this point, as destroying it frees its textures.
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// Channels are clamped and rounded to 8 bits, so 0.5 becomes 128. Colours that round to the same
// bytes share one raster.
std::uint32_t PictureCache::Pack(Color c) {
    auto b = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

int PictureCache::Bucket(float px) {
    if (px <= 8) return std::max(1, static_cast<int>(std::ceil(px)));
    // Counts quarter doublings above 8, rounded up: 20 pixels is 5.29 steps, so 6, and 8 × 2^1.5 =
    // 22.6 gives 23. The small subtraction keeps a size already on the ladder, such as 16, from
    // slipping up a step through rounding error.
    const double steps = std::ceil(4 * std::log2(px / 8.0) - 1e-9);
    return static_cast<int>(std::ceil(8.0 * std::pow(2.0, steps / 4.0)));
}

PictureCache::Info& PictureCache::InfoOf(const std::string& name) { return SourceOf(name).info; }

PictureCache::Source& PictureCache::SourceOf(const std::string& name) {
    if (auto it = sources_.find(name); it != sources_.end()) return it->second;
    // The entry is made before the file is opened, so a missing picture is remembered as well and
    // its file is looked for only once.
    Source& src = sources_[name];
    const std::string relative = "pictures/" + name + ".svg";
    const std::string path = resources_.Find(relative);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        src.info.missing = true;
        Log::Write("Picture \"" + name + "\" not found (" + relative + "); drawing a placeholder.");
        return src;
    }
    std::ostringstream text;
    text << in.rdbuf();
    src.svg = text.str();
    float vb[4] = {0, 0, 0, 0};
    const std::string viewBox = RootAttribute(src.svg, "viewBox");
    // The last two viewBox numbers are the size. If four numbers cannot be read, or the area is
    // empty, the width and height attributes serve instead, at least 1 each. Either way both sizes
    // are above zero, as later divisions by them require.
    if (std::sscanf(viewBox.c_str(), "%f %f %f %f", &vb[0], &vb[1], &vb[2], &vb[3]) == 4 &&
        vb[2] > 0 && vb[3] > 0) {
        src.info.width = vb[2];
        src.info.height = vb[3];
    } else {
        src.info.width = std::max(1.0f, Number(RootAttribute(src.svg, "width")));
        src.info.height = std::max(1.0f, Number(RootAttribute(src.svg, "height")));
    }
    src.info.slice = std::max(0.0f, Number(RootAttribute(src.svg, "data-slice")));
    // An absent attribute reads as 0 and is raised to 1, a picture that repeats only after a full
    // turn. Turned divides 360 by this value.
    src.info.symmetry =
        std::clamp(static_cast<int>(Number(RootAttribute(src.svg, "data-symmetry"))), 1, 360);
    return src;
}

const PictureCache::Raster* PictureCache::Find(const Key& key) { return rasters_.Use(key); }

// Takes over `surface` and frees it. A null surface is stored as a raster without a texture, which
// later lookups find as a known failure.
const PictureCache::Raster* PictureCache::Store(const Key& key, SDL_Surface* surface,
                                                std::uint32_t tint) {
    ++rasterCount_;
    Raster r;
    surface = ToArgb(surface);
    if (surface) {
        // The tint comes before the search for the opaque core, because a translucent tint leaves
        // no pixel opaque. White would change nothing and is skipped.
        if (tint != kWhite) MultiplyPixels(surface, tint);
        FindOpaqueCore(surface, r);
        r.texture = BlendedTexture(renderer_, surface, made_);
        r.width = surface->w;
        r.height = surface->h;
        SDL_FreeSurface(surface);
    }
    return &rasters_.Keep(key, r);
}

// One failure at one size marks the whole picture missing. Later requests then return before they
// reach a raster, which is what keeps the log to a single line.
const PictureCache::Raster* PictureCache::Drawable(const Raster* r, Source& src,
                                                   const std::string& name) {
    if (r->texture) return r;
    Log::Write("Picture \"" + name + "\" could not be drawn (" + SDL_GetError() + ").");
    src.info.missing = true;  // drawn as a placeholder from now on
    return nullptr;
}

const PictureCache::Raster* PictureCache::Get(const std::string& name, int width, int height,
                                              std::uint32_t tint) {
    Source& src = SourceOf(name);
    if (src.info.missing) return nullptr;
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    // The key holds the size asked for, not the size the surface came out at, so the same request
    // finds its raster again even when the aspect made it smaller.
    const Key key{.source = &src, .width = width, .height = height, .tint = tint};
    const Raster* r = Find(key);
    if (!r) r = Store(key, RasteriseSvg(src.svg, width, height), tint);
    return Drawable(r, src, name);
}

int PictureCache::TurnStep(double degrees, int symmetry) {
    const double period = 360.0 / std::max(1, symmetry);
    const int steps = TurnSteps(period);
    // The double remainder brings negative angles into range: -100 degrees with symmetry 4 becomes
    // -10, then 80 of 90, which is step 32 of 36.
    const double turn = std::fmod(std::fmod(degrees, period) + period, period) / period;
    // Rounding can reach the full period, which looks like no turn at all: 89.5 of 90 degrees
    // rounds to 36, and the modulo makes it step 0.
    return static_cast<int>(std::lround(turn * steps)) % steps;
}

// `step` must come from TurnStep with this picture's own symmetry, because the angle is worked out
// again from it here.
const PictureCache::Raster* PictureCache::Turned(const std::string& name, int side,
                                                 std::uint32_t tint, int step, int flip) {
    Source& src = SourceOf(name);
    if (src.info.missing) return nullptr;
    side = std::clamp(side, 1, kMaxSide);
    const Key key{.source = &src,
                  .kind = RasterKind::Turned,
                  .width = side,
                  .height = side,
                  .turnStep = step,
                  .flip = flip,
                  .tint = tint};
    if (const Raster* hit = Find(key)) return hit->texture ? hit : nullptr;
    SDL_Surface* straight = ToArgb(RasteriseSvg(src.svg, side, side));
    if (straight && tint != kWhite) MultiplyPixels(straight, tint);
    const double period = 360.0 / src.info.symmetry;
    // The steps divide the period evenly, so the real angle may differ a little from
    // kTurnStepDegrees: symmetry 7 has a period of 51.43 degrees in 21 steps of 2.45.
    SDL_Surface* turned = TurnedSurface(straight, step * period / TurnSteps(period), flip);
    if (straight) SDL_FreeSurface(straight);
    // The tint is already in the pixels, so white is passed to keep Store from applying it twice.
    return Drawable(Store(key, turned, kWhite), src, name);
}

const PictureCache::Raster* PictureCache::Sliced(const std::string& name, int width, int height,
                                                 float unit, int border, std::uint32_t tint) {
    Source& source = SourceOf(name);
    const Info& info = source.info;
    if (info.missing) return nullptr;
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    // Half the shorter side at most, so that opposite borders never overlap.
    border = std::clamp(border, 0, std::min(width, height) / 2);
    const int sw = std::clamp(static_cast<int>(std::lround(info.width * unit)), 1, kMaxSide);
    const int sh = std::clamp(static_cast<int>(std::lround(info.height * unit)), 1, kMaxSide);
    const Key key{.source = &source,
                  .kind = RasterKind::NineSliced,
                  .width = width,
                  .height = height,
                  .sliceWidth = sw,
                  .sliceHeight = sh,
                  .border = border,
                  .tint = tint};
    if (const Raster* hit = Find(key)) return hit->texture ? hit : nullptr;
    // Composed once into one surface: drawing it is then a single copy per frame.
    SDL_Surface* src = ToArgb(RasteriseSvg(source.svg, sw, sh));
    SDL_Surface* dst =
        src ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
            : nullptr;
    if (src && dst) {
        // The slice converted to pixels of the raster as it came out: 12 units of a picture 48
        // wide, rasterised 96 wide, are 24 pixels. Half the shorter side is the limit here too.
        const int ts = std::min(static_cast<int>(std::lround(info.slice * src->w / info.width)),
                                std::min(src->w, src->h) / 2);
        const int sx[4] = {0, ts, src->w - ts, src->w};
        const int sy[4] = {0, ts, src->h - ts, src->h};
        // The cuts in the result: at width 200 and border 24 the columns are 24, 152 and 24 wide.
        // Corners keep their size and the middle takes up the rest.
        const int dx[4] = {0, border, width - border, width};
        const int dy[4] = {0, border, height - border, height};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                SDL_Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                // A border or slice of 0 leaves the outer patches without area; only the centre is
                // then stretched over the whole result.
                if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
                SDL_SoftStretchLinear(src, &s, dst, &d);
            }
        }
    }
    if (src) SDL_FreeSurface(src);
    return Drawable(Store(key, dst, tint), source, name);
}

// There is no picture to mark as missing, so a failure is kept as a raster without a texture and
// gives nullptr with no log line.
const PictureCache::Raster* PictureCache::RoundedRect(int width, int height, int radius,
                                                      std::uint32_t tint) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    const Key key{.kind = RasterKind::RoundedRect,
                  .width = width,
                  .height = height,
                  .radius = radius,
                  .tint = tint};
    if (const Raster* hit = Find(key)) return hit->texture ? hit : nullptr;
    const std::string w = std::to_string(width), h = std::to_string(height),
                      r = std::to_string(radius);
    // Square corners need no SVG. The tint has the surface's own layout and is filled in directly,
    // so Store gets white.
    if (radius == 0) {
        SDL_Surface* plain =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (plain) SDL_FillRect(plain, nullptr, tint);
        const Raster* out = Store(key, plain, kWhite);
        return out->texture ? out : nullptr;
    }
    // Drawn in white so that the tint multiplied in by Store becomes the exact colour. One unit is
    // one pixel, so radius and sides need no scaling.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                            "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
                            "\"><rect width=\"" + w + "\" height=\"" + h + "\" rx=\"" + r +
                            "\" ry=\"" + r + "\" fill=\"#ffffff\"/></svg>";
    const Raster* out = Store(key, RasteriseSvg(svg, width, height), tint);
    return out->texture ? out : nullptr;
}

const PictureCache::Raster* PictureCache::Solid(int width, std::uint32_t color,
                                                std::uint32_t pixelFormat) {
    width = std::clamp(width, 1, kMaxSide);
    // Alpha is forced to opaque before the key is built, so the same colour given with different
    // alphas shares one texture.
    color |= 0xFF000000u;
    const Key key{.kind = RasterKind::Solid,
                  .width = width,
                  .height = kSolidRows,
                  .pixelFormat = pixelFormat,
                  .tint = color};
    if (const Raster* hit = Find(key)) return hit->texture ? hit : nullptr;
    ++rasterCount_;
    Raster r;
    // The very value a fill of the output would write: copied into an output of the same
    // format, its rows go through memcpy.
    SDL_PixelFormat* format = SDL_AllocFormat(pixelFormat);
    // The pixels below are written as 32-bit values with a row length of width × 4, so other pixel
    // sizes get no texture and the caller has to fill instead.
    if (format && format->BytesPerPixel == 4)
        r.texture =
            SDL_CreateTexture(renderer_, pixelFormat, SDL_TEXTUREACCESS_STATIC, width, kSolidRows);
    if (r.texture) {
        const std::vector<Uint32> pixels(
            std::size_t(width) * kSolidRows,
            SDL_MapRGBA(format, (color >> 16) & 255, (color >> 8) & 255, color & 255, 255));
        SDL_UpdateTexture(r.texture, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_NONE);
        // This raster does not go through Store, so it is counted and listed as new by hand.
        made_.push_back(r.texture);
        r.width = width;
        r.height = kSolidRows;
    }
    if (format) SDL_FreeFormat(format);
    const Raster* out = &rasters_.Keep(key, r);
    return out->texture ? out : nullptr;
}

SDL_Texture* PictureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    // A magenta and black checkerboard: impossible to mistake for art.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    // Squares of 2 × 2 pixels, magenta at the top left. Nearest scaling, set below, keeps their
    // edges hard at any size.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2) ? 0xFF000000u : 0xFFFF00FFu;
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    if (placeholder_) made_.push_back(placeholder_);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

// Clearing keeps the vector's memory, so later frames can list their textures without a new
// allocation.
void PictureCache::EndFrame() {
    made_.clear();
    rasters_.EndFrame();
}

}  // namespace platform::sdl
