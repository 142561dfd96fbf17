#include "platform/sdl/scene_drawer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/text_cache.hpp"

namespace platform::sdl {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

void Modulate(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

constexpr Color kNoCameraBackground{0.04f, 0.05f, 0.12f, 1};

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, TextCache& texts, PictureCache& pictures)
    : renderer_(renderer), texts_(texts), pictures_(pictures) {}

void SceneDrawer::FillRect(Box b, Color c) {
    if (c.a <= 0 || b.w <= 0 || b.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    const SDL_FRect r{b.x, b.y, b.w, b.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SceneDrawer::Draw(Engine& engine, int outputWidth, int outputHeight) {
    const Letterbox lb = Letterbox::Fit(outputWidth, outputHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(kBars.r), Byte(kBars.g), Byte(kBars.b), 255);
    SDL_RenderClear(renderer_);

    // The world: sprites and world canvases of active objects, by sortingOrder, ties in
    // creation order.
    struct Item {
        int order;
        const SpriteRenderer* sprite;
        const Canvas* canvas;
    };
    std::vector<Item> world;
    const Camera* camera = nullptr;
    for (GameObject* obj : engine.Objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        for (const auto& c : obj->components()) {
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
                world.push_back({s->sortingOrder, s, nullptr});
            } else if (auto* cv = dynamic_cast<const Canvas*>(c.get())) {
                if (cv->mode == Canvas::Mode::World) world.push_back({cv->sortingOrder, nullptr, cv});
            } else if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && !camera) {
                camera = cam;
            }
        }
    }
    std::stable_sort(world.begin(), world.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    const SDL_Rect view{static_cast<int>(std::lround(lb.x)), static_cast<int>(std::lround(lb.y)),
                        static_cast<int>(std::lround(lb.width())),
                        static_cast<int>(std::lround(lb.height()))};
    const Color bg = camera ? camera->background : kNoCameraBackground;
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(renderer_, &view);
    SDL_RenderSetClipRect(renderer_, &view);

    if (camera) {
        const float unitsPerPixel = camera->UnitsPerPixel();
        for (const Item& item : world) {
            if (item.sprite) {
                DrawSprite(*camera, lb, *item.sprite);
                continue;
            }
            const GameObject& obj = item.canvas->gameObject();
            const Vec3 s = obj.transform().lossyScale();
            const Vec2 size = item.canvas->pixelSize();
            const Vec2 centre = lb.ToOutput(camera->WorldToCanvas(obj.transform().position()));
            const float ppu = std::max(item.canvas->pixelsPerUnit, 1e-3f);
            CanvasMap map;
            map.sx = lb.scale * s.x / (ppu * unitsPerPixel);
            map.sy = lb.scale * s.y / (ppu * unitsPerPixel);
            map.ox = centre.x - size.x * map.sx / 2;
            map.oy = centre.y - size.y * map.sy / 2;
            DrawCanvas(*item.canvas, map);
        }
    }

    CanvasMap screen{lb.x, lb.y, lb.scale, lb.scale};
    for (const Canvas* canvas : engine.ui().CanvasesInDrawOrder())
        if (canvas->mode == Canvas::Mode::Screen) DrawCanvas(*canvas, screen);

    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneDrawer::DrawSprite(const Camera& camera, const Letterbox& lb,
                             const SpriteRenderer& sprite) {
    const Transform& t = sprite.transform();
    const Vec3 ls = t.lossyScale();
    const Vec2 c = lb.ToOutput(camera.WorldToCanvas(t.position()));
    const float k = lb.scale / camera.UnitsPerPixel();  // output pixels per world unit
    float w = sprite.size.x * ls.x * k, h = sprite.size.y * ls.y * k;
    int flip = SDL_FLIP_NONE;
    if (w < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (h < 0) flip |= SDL_FLIP_VERTICAL;
    w = std::fabs(w);
    h = std::fabs(h);
    if (w < 0.5f || h < 0.5f || sprite.color.a <= 0) return;
    if (sprite.picture.empty()) {
        FillRect({c.x - w / 2, c.y - h / 2, w, h}, sprite.color);
        return;
    }
    const PictureCache::Info& info = pictures_.InfoOf(sprite.picture);
    SDL_Texture* tex = nullptr;
    if (!info.missing) {
        const float fit = std::min(w / info.width, h / info.height);
        w = info.width * fit;
        h = info.height * fit;
        const int side = PictureCache::Bucket(std::max(w, h));
        if (const auto* r = pictures_.Get(sprite.picture, side, side)) tex = r->texture;
    }
    Color color = sprite.color;
    if (!tex) {
        tex = pictures_.Placeholder();
        color = {1, 1, 1, color.a};
    }
    if (!tex) return;
    Modulate(tex, color);
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -sprite.rotation, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SceneDrawer::DrawCanvas(const Canvas& canvas, const CanvasMap& map) {
    Ui::VisitCanvas(canvas, [&](const GameObject& obj, const Ui::Placement& pl) {
        if (pl.alpha <= 0) return;
        if (auto* image = obj.GetComponent<Image>()) DrawImage(*image, pl, map);
        if (auto* label = obj.GetComponent<Label>()) DrawLabel(*label, pl, map);
    });
}

void SceneDrawer::DrawImage(const Image& image, const Ui::Placement& pl, const CanvasMap& map) {
    const Box box{map.ox + pl.rect.x * map.sx, map.oy + pl.rect.y * map.sy, pl.rect.w * map.sx,
                  pl.rect.h * map.sy};
    if (box.w <= 0 || box.h <= 0) return;
    Color color = image.color;
    if (auto* button = image.gameObject().GetComponent<Button>()) {
        if (!button->interactable)
            color = Multiply(color, button->disabledColor);
        else if (button->pressed())
            color = Multiply(color, button->pressedColor);
    }
    color.a *= pl.alpha;
    if (color.a <= 0) return;
    const float anim = pl.animScale > 0 ? pl.animScale : 1;
    const float unit = std::min(pl.scale.x * map.sx, pl.scale.y * map.sy) / anim;
    if (!image.picture.empty()) {
        DrawPicture(image.picture, box, color, image.preserveAspect, unit, anim);
        return;
    }
    if (image.cornerRadius <= 0) {
        FillRect(box, color);
        return;
    }
    const int rw = static_cast<int>(std::lround(box.w / anim));
    const int rh = static_cast<int>(std::lround(box.h / anim));
    const auto* r =
        pictures_.RoundedRect(rw, rh, static_cast<int>(std::lround(image.cornerRadius * unit)));
    if (!r) {
        FillRect(box, color);
        return;
    }
    SDL_FRect dst{box.x, box.y, box.w, box.h};
    if (anim == 1) dst = {std::round(box.x), std::round(box.y), float(r->width), float(r->height)};
    Modulate(r->texture, color);
    SDL_RenderCopyF(renderer_, r->texture, nullptr, &dst);
}

void SceneDrawer::DrawPicture(const std::string& name, Box box, Color color, bool preserveAspect,
                              float unit, float animScale) {
    const PictureCache::Info& info = pictures_.InfoOf(name);
    if (info.missing) {
        if (SDL_Texture* p = pictures_.Placeholder()) {
            Modulate(p, {1, 1, 1, color.a});
            const SDL_FRect dst{box.x, box.y, box.w, box.h};
            SDL_RenderCopyF(renderer_, p, nullptr, &dst);
        }
        return;
    }
    if (info.slice > 0) {
        DrawSliced(name, box, color, unit, animScale);
        return;
    }
    Box dst = box;
    if (preserveAspect) {
        const float fit = std::min(box.w / info.width, box.h / info.height);
        dst.w = info.width * fit;
        dst.h = info.height * fit;
        dst.x = box.x + (box.w - dst.w) / 2;
        dst.y = box.y + (box.h - dst.h) / 2;
    }
    // Rasterised at the resting size (covering the box when stretched), the longer side
    // decides; nanosvg keeps the aspect.
    float rw = dst.w / animScale, rh = dst.h / animScale;
    if (!preserveAspect) {
        const float cover = std::max(rw / info.width, rh / info.height);
        rw = info.width * cover;
        rh = info.height * cover;
    }
    const float longer = std::max(rw, rh);
    const int side = animScale != 1 ? PictureCache::Bucket(longer)
                                    : std::max(1, static_cast<int>(std::lround(longer)));
    const auto* r = pictures_.Get(name, side, side);
    if (!r) return;
    SDL_FRect out{dst.x, dst.y, dst.w, dst.h};
    // A picture drawn at its raster's size is copied pixel for pixel: crisp edges.
    if (animScale == 1 && preserveAspect && std::fabs(dst.w - r->width) < 1.5f &&
        std::fabs(dst.h - r->height) < 1.5f)
        out = {std::round(dst.x + (dst.w - r->width) / 2), std::round(dst.y + (dst.h - r->height) / 2),
               float(r->width), float(r->height)};
    Modulate(r->texture, color);
    SDL_RenderCopyF(renderer_, r->texture, nullptr, &out);
}

void SceneDrawer::DrawSliced(const std::string& name, Box box, Color color, float unit,
                             float animScale) {
    const PictureCache::Info& info = pictures_.InfoOf(name);
    const int w = std::max(1, static_cast<int>(std::lround(info.width * unit)));
    const int h = std::max(1, static_cast<int>(std::lround(info.height * unit)));
    const auto* r = pictures_.Get(name, w, h);
    if (!r) return;
    // Border in texture pixels and in output pixels (never more than half the box).
    const float ts = std::min(info.slice * r->width / info.width,
                              std::min(r->width, r->height) / 2.0f);
    const float c = std::min({info.slice * unit * animScale, box.w / 2, box.h / 2});
    const float sx[4] = {0, ts, r->width - ts, float(r->width)};
    const float sy[4] = {0, ts, r->height - ts, float(r->height)};
    const float dx[4] = {box.x, box.x + c, box.x + box.w - c, box.x + box.w};
    const float dy[4] = {box.y, box.y + c, box.y + box.h - c, box.y + box.h};
    Modulate(r->texture, color);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (dx[i + 1] - dx[i] <= 0 || dy[j + 1] - dy[j] <= 0) continue;
            const SDL_Rect src{static_cast<int>(std::lround(sx[i])), static_cast<int>(std::lround(sy[j])),
                               std::max(1, static_cast<int>(std::lround(sx[i + 1] - sx[i]))),
                               std::max(1, static_cast<int>(std::lround(sy[j + 1] - sy[j])))};
            const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            SDL_RenderCopyF(renderer_, r->texture, &src, &dst);
        }
    }
}

void SceneDrawer::DrawLabel(const Label& label, const Ui::Placement& pl, const CanvasMap& map) {
    if (label.text.empty()) return;
    Color color = label.color;
    color.a *= pl.alpha;
    if (color.a <= 0) return;
    const Box box{map.ox + pl.rect.x * map.sx, map.oy + pl.rect.y * map.sy, pl.rect.w * map.sx,
                  pl.rect.h * map.sy};
    const float anim = pl.animScale > 0 ? pl.animScale : 1;
    const float unit = std::min(pl.scale.x * map.sx, pl.scale.y * map.sy) / anim;
    TextCache::Request req;
    req.text = label.text;
    req.pixelSize = static_cast<int>(std::lround(label.fontSize * unit));
    req.bold = label.bold;
    req.horizontal = label.horizontal;
    req.shrinkToFit = label.shrinkToFit;
    req.fitWidth = static_cast<int>(std::lround(box.w / anim));
    req.fitHeight = static_cast<int>(std::lround(box.h / anim));
    req.wrapWidth = label.wrap ? std::max(1, req.fitWidth) : 0;
    const TextCache::Text* t = texts_.Get(req);
    if (!t) return;
    const float w = t->width * anim, h = t->height * anim;
    auto place = [](Align a, float start, float room, float size) {
        switch (a) {
            case Align::Start: return start;
            case Align::End: return start + room - size;
            case Align::Center: break;
        }
        return start + (room - size) / 2;
    };
    SDL_FRect dst{place(label.horizontal, box.x, box.w, w), place(label.vertical, box.y, box.h, h),
                  w, h};
    if (anim == 1) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    Modulate(t->texture, color);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

}  // namespace platform::sdl
