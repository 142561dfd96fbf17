/*
 * Makes the turned picture by working backwards: each output pixel is traced to a point in the
 * source, and the four source pixels around that point are blended by distance and alpha. When
 * there is a turn, a first pass over the source finds how large the output must be. Reads outside
 * the source give transparent pixels, so both passes can share one pixel reader and the edges fade
 * out smoothly.
 */
#include "platform/sdl/turned_surface.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform::sdl {
namespace {

// Outside the surface this gives 0, transparent black, which lets the blend read one pixel past
// each edge. The pitch counts bytes, so it is divided by 4 to step over whole rows of 32-bit
// pixels.
std::uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return static_cast<const std::uint32_t*>(
        s->pixels)[static_cast<std::size_t>(y) * (s->pitch / 4) + x];
}

}  // namespace

SDL_Surface* TurnedSurface(const SDL_Surface* source, double degrees, int flip) {
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    const double cx = source->w / 2.0, cy = source->h / 2.0;
    const bool turned = std::fmod(degrees, 360.0) != 0;
    int width = source->w, height = source->h;
    if (turned) {
        // The farthest visible pixel from the centre sets the square's side.
        double reach = 0;
        for (int y = 0; y < source->h; ++y)
            for (int x = 0; x < source->w; ++x)
                if (PixelAt(source, x, y) >> 24)
                    reach = std::max(
                        reach, std::hypot(std::max(std::fabs(x - cx), std::fabs(x + 1 - cx)),
                                          std::max(std::fabs(y - cy), std::fabs(y + 1 - cy))));
        // The extra 1 leaves room for the blended edge. An opaque 10 × 10 source has reach 7.07,
        // so the side is 2 * ceil(8.07) = 18.
        width = height = std::max(1, 2 * static_cast<int>(std::ceil(reach + 1)));
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    const double ox = width / 2.0, oy = height / 2.0;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     static_cast<std::size_t>(y) * out->pitch);
        for (int x = 0; x < width; ++x) {
            // Back from the output pixel's centre to the source (y points down, so clockwise
            // on screen is the usual rotation matrix), then the mirror.
            const double u = x + 0.5 - ox, v = y + 0.5 - oy;
            // At 90 degrees c is 0 and s is 1, so the output point right of the centre (1, 0)
            // reads (0, -1), the source point above it.
            double su = u * c + v * s, sv = -u * s + v * c;
            if (flip & SDL_FLIP_HORIZONTAL) su = -su;
            if (flip & SDL_FLIP_VERTICAL) sv = -sv;
            const double sx = su + cx - 0.5, sy = sv + cy - 0.5;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            double a = 0, r = 0, g = 0, b = 0;
            const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            const std::uint32_t taps[4] = {PixelAt(source, x0, y0), PixelAt(source, x0 + 1, y0),
                                           PixelAt(source, x0, y0 + 1),
                                           PixelAt(source, x0 + 1, y0 + 1)};
            for (int k = 0; k < 4; ++k) {
                // Colour counts by alpha, so transparent neighbours do not darken edges: half
                // opaque red and half nothing gives a = 127.5 and still red 255.
                const double wa = weights[k] * (taps[k] >> 24);
                a += wa;
                r += wa * ((taps[k] >> 16) & 255);
                g += wa * ((taps[k] >> 8) & 255);
                b += wa * (taps[k] & 255);
            }
            // Such an alpha would round to 0, and a sum of 0 could not be divided by below.
            if (a < 0.5) {
                row[x] = 0;
                continue;
            }
            auto channel = [a](double sum) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(sum / a), 0L, 255L));
            };
            row[x] = (static_cast<std::uint32_t>(std::lround(a)) << 24) | (channel(r) << 16) |
                     (channel(g) << 8) | channel(b);
        }
    }
    return out;
}

}  // namespace platform::sdl
