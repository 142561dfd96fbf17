/*
 * Turns the engine's active objects into a list of fills and copies for one output frame. Record
 * collects and sorts the world's sprites and canvases, lays down bars and background, maps
 * positions through the camera and letterbox, and puts the screen canvases on top. Each element
 * passes its pixel size and colour through Track, which compares them with the frame before. What
 * holds still gets a raster of its exact size with its alpha baked in; what changes reuses stepped
 * sizes or has its alpha applied while copying. The textures come from the picture and text
 * caches.
 */
#include "platform/sdl/scene_drawer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/insertion_sort.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/text_cache.hpp"

namespace platform::sdl {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

int Round(float v) { return static_cast<int>(std::lround(v)); }

constexpr Color kNoCameraBackground{0.04f, 0.05f, 0.12f, 1};

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, TextCache& texts, PictureCache& pictures)
    : renderer_(renderer), texts_(texts), pictures_(pictures) {
    // Room for what a busy battle draws, taken now rather than in the frames that need it.
    world_.reserve(DrawList::kRoom / 2);
    canvases_.reserve(64);
    SDL_RendererInfo info{};
    // If the query fails the renderer counts as not software, and opaque fills then stay plain
    // fills.
    softwareRenderer_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // An offscreen output is ARGB8888; a window's framebuffer has the window's format.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    // A renderer that draws into a surface has no window. Formats that are not 4 bytes per pixel
    // are replaced below, because PictureCache::Solid makes no texture for them.
    solidFormat_ = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_ARGB8888};
    if (SDL_BYTESPERPIXEL(solidFormat_) != 4) solidFormat_ = SDL_PIXELFORMAT_ARGB8888;
}

// An open-addressed table with at least twice as many slots as `room`. Their number is a power of
// two, so a mask can wrap the index, and the empty half keeps searches short.
SceneDrawer::SeenTable::SeenTable(std::size_t room) {
    while ((std::size_t{1} << bits_) < 2 * room) ++bits_;
    slots_.resize(std::size_t{1} << bits_);
    scratch_.reserve(slots_.size());
}

std::size_t SceneDrawer::SeenTable::Home(const void* key) const {
    const auto k = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    // Aligned pointers share their low bits, so these are dropped first. The top bits of the
    // product are the best mixed; taking `bits_` of them gives an index that fits the table, so
    // `bits_` must always match its size.
    return static_cast<std::size_t>(((k >> 3) * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
}

// Looks only for a free slot, not for the key, so the caller must know that the key is absent and
// that there is room.
SceneDrawer::SeenTable::Slot& SceneDrawer::SeenTable::Insert(const Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(slot.key);
    while (slots_[i].key) i = (i + 1) & mask;
    slots_[i] = slot;
    ++count_;
    return slots_[i];
}

// The reference holds only until the next call, which may grow the table and move the records. A
// null key marks a free slot, so `key` must not be null.
SceneDrawer::Seen& SceneDrawer::SeenTable::At(const void* key, bool& fresh) {
    const std::size_t mask = slots_.size() - 1;
    // The search ends at the key or at the first empty slot. Since the table is never more than
    // half full, there is always an empty one to stop at.
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (slots_[i].key == key) {
            fresh = false;
            return slots_[i].seen;
        }
        if (!slots_[i].key) break;
    }
    fresh = true;
    // With 256 slots the 129th record triggers the growth, since 2 × 129 is above 256. The table
    // then has 512.
    if (2 * (count_ + 1) > slots_.size()) {
        // Twice the room: every record goes to its place in the larger table.
        scratch_.assign(slots_.begin(), slots_.end());
        ++bits_;
        slots_.assign(std::size_t{1} << bits_, Slot{});
        // Insert counts each record again as it goes back in.
        count_ = 0;
        for (const Slot& slot : scratch_)
            if (slot.key) Insert(slot);
        scratch_.clear();
        // The next growth copies this many slots, so the room for them is taken now.
        scratch_.reserve(slots_.size());
    }
    return Insert({key, Seen{}}).seen;
}

// `a` and `b` are any two numbers that change when the element's size does. Call it once per
// element and frame: a second call would count as another frame of holding still. `animates` is
// shared by all elements that draw the same picture and is only ever set here, not cleared.
SceneDrawer::Look SceneDrawer::Track(const void* element, int a, int b, Color color, float alpha,
                                     bool* animates) {
    const std::uint32_t tint = PictureCache::Pack({color.r, color.g, color.b, color.a * alpha});
    bool fresh = false;
    Seen& s = seen_.At(element, fresh);
    if (fresh) ++elementsTracked_;
    // A gap of even one frame restarts the record: last seen in frame 10 and now in frame 12, 10 +
    // 1 is below 12.
    if (fresh || s.frame + 1 < frame_) {
        // First seen (or seen again): drawn exactly, unless its kind is known to animate.
        s.sameSize = s.sameTint = animates && *animates ? 0 : kSettleFrames;
    } else {
        // Counts frames without change, up to kSettleFrames. One change sets it to 0, so the
        // element has to hold still for that many frames before it gets an exact raster again.
        // Size and tint are counted apart, as a fade must not cost an element its exact size.
        s.sameSize = s.a == a && s.b == b ? std::min(s.sameSize + 1, kSettleFrames) : 0;
        s.sameTint = s.tint == tint ? std::min(s.sameTint + 1, kSettleFrames) : 0;
        if (animates && (s.sameSize == 0 || s.sameTint == 0)) *animates = true;
    }
    s.a = a;
    s.b = b;
    s.tint = tint;
    s.frame = frame_;
    const bool sizeStable = s.sameSize >= kSettleFrames;
    const bool tintStable = s.sameTint >= kSettleFrames;
    Look look;
    look.exact = sizeStable;
    look.steady = tintStable;
    if (tintStable) {
        look.tint = tint;
    } else {
        // With a fixed colour, a whole fade then shares one raster, because the key no longer
        // changes with the alpha.
        look.tint = tint | 0xFF000000u;  // the colour baked, the changing alpha applied
        look.fade = color.a * alpha;
    }
    return look;
}

// `steady` says that the colour has held still. A changing one is filled directly, since each new
// colour would need a solid texture of its own.
void SceneDrawer::FillRect(Box b, Color c, bool steady) {
    if (c.a <= 0 || b.w <= 0 || b.h <= 0) return;
    const DrawList::Rgba rgba{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    if (steady && softwareRenderer_ && rgba.a == 255) {
        const std::uint32_t packed =
            0xFF000000u | (std::uint32_t(rgba.r) << 16) | (std::uint32_t(rgba.g) << 8) | rgba.b;
        // Without a solid texture the plain fill below does the same job.
        if (const auto* solid = pictures_.Solid(solidWidth_, packed, solidFormat_)) {
            list_.Fill({b.x, b.y, b.w, b.h}, rgba, solid->texture, solid->width, solid->height);
            return;
        }
    }
    list_.Fill({b.x, b.y, b.w, b.h}, rgba);
}

void SceneDrawer::Copy(SDL_Texture* texture, int width, int height, Box box, float fade,
                       DrawList::Rect core) {
    SDL_FRect dst{box.x, box.y, box.w, box.h};
    // A box within 1.5 pixels of the raster on both sides is replaced by the raster's own size,
    // centred and on whole pixels, so the copy needs no scaling. A box at 10.2 and 99.6 wide with
    // a raster of 100 is drawn at 10, 100 wide.
    if (std::fabs(box.w - width) < 1.5f && std::fabs(box.h - height) < 1.5f)
        dst = {std::round(box.x + (box.w - width) / 2), std::round(box.y + (box.h - height) / 2),
               float(width), float(height)};
    list_.Copy(texture, width, height, {dst.x, dst.y, dst.w, dst.h}, Byte(fade), core);
}

void SceneDrawer::Copy(const PictureCache::Raster& r, Box box, float fade) {
    Copy(r.texture, r.width, r.height, box, fade,
         {float(r.coreX), float(r.coreY), float(r.coreWidth), float(r.coreHeight)});
}

void SceneDrawer::DrawPlaceholder(Box box, float alpha) {
    if (SDL_Texture* p = pictures_.Placeholder())
        list_.Copy(p, {box.x, box.y, box.w, box.h}, Byte(alpha));
}

void SceneDrawer::Record(Engine& engine, int outputWidth, int outputHeight) {
    // Must come before any drawing below, as Track judges by this number whether an element was
    // there in the last frame.
    ++frame_;
    list_.Reset();
    // At least as wide as the output, and odd: 1280 becomes 1281, while 1281 stays as it is.
    solidWidth_ = std::max(1, outputWidth) | 1;
    const Letterbox lb =
        Letterbox::Fit(outputWidth, outputHeight, engine.screenShape().canvasSize());

    // The world: sprites and world canvases of active objects, by sortingOrder, ties in
    // creation order.
    auto& world = world_;
    // Cleared but not freed, so its memory serves every frame. The pointers in it are good for
    // this frame only.
    world.clear();
    const Camera* camera = nullptr;
    for (GameObject* obj : engine.Objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        if (const auto* s = obj->GetComponent<SpriteRenderer>())
            world.push_back({s->sortingOrder, s, nullptr});
        if (const auto* cv = obj->GetComponent<Canvas>(); cv && cv->mode == Canvas::Mode::World)
            world.push_back({cv->sortingOrder, nullptr, cv});
        // The first active camera in the engine's order is used; later ones are ignored.
        if (!camera) camera = obj->GetComponent<Camera>();
    }
    // Ties stay in creation order only because the sort is stable and the comparison strict; with
    // std::sort, sprites of equal order could swap places.
    InsertionSort(world.begin(), world.end(),
                  [](const Item& a, const Item& b) { return a.order < b.order; });

    const SDL_Rect view{Round(lb.x), Round(lb.y), Round(lb.width()), Round(lb.height())};
    // The whole output is cleared only when the view leaves bars. Otherwise the background covers
    // everything and a clear would be wasted work.
    if (view.x > 0 || view.y > 0 || view.w < outputWidth || view.h < outputHeight)
        list_.Clear({Byte(kBars.r), Byte(kBars.g), Byte(kBars.b), 255});
    const Color bg = camera ? camera->background : kNoCameraBackground;
    const DrawList::Rect viewRect{float(view.x), float(view.y), float(view.w), float(view.h)};
    // Alpha is left out of the comparison because the background is filled opaque whatever its
    // alpha.
    const bool steadyBackground =
        bg.r == lastBackground_.r && bg.g == lastBackground_.g && bg.b == lastBackground_.b;
    lastBackground_ = bg;
    FillRect({viewRect.x, viewRect.y, viewRect.w, viewRect.h}, {bg.r, bg.g, bg.b, 1},
             steadyBackground);
    // From here on nothing can spill onto the bars, until the clip is lifted after the last
    // canvas.
    list_.Clip(viewRect);

    // Without a camera world items have no place on the screen and are left out, but the screen
    // canvases below are still drawn.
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
            // Keeps a pixelsPerUnit of zero or less from reaching the divisions below.
            const float ppu = std::max(item.canvas->pixelsPerUnit, 1e-3f);
            CanvasMap map;
            // Output pixels per canvas unit: with a letterbox scale of 1.5, object scale 1, 100
            // canvas units per world unit and 0.01 world units per pixel, this is 1.5. A canvas
            // 200 wide then covers 300 pixels and starts 150 left of its object, whose position is
            // the canvas's centre.
            map.sx = lb.scale * s.x / (ppu * unitsPerPixel);
            map.sy = lb.scale * s.y / (ppu * unitsPerPixel);
            map.ox = centre.x - size.x * map.sx / 2;
            map.oy = centre.y - size.y * map.sy / 2;
            DrawCanvas(*item.canvas, map);
        }
    }

    // Screen canvases skip the camera and use the letterbox alone. They come after the world, so
    // they cover it whatever the sorting orders there.
    const CanvasMap screen{lb.x, lb.y, lb.scale, lb.scale};
    engine.ui().CanvasesInDrawOrder(canvases_);
    for (const Canvas* canvas : canvases_)
        if (canvas->mode == Canvas::Mode::Screen) DrawCanvas(*canvas, screen);

    list_.NoClip();

    // Every 120 frames, records unused for more than 120 frames are dropped: one last seen in
    // frame 100 goes in frame 240. Without this the table would keep a record for each element
    // ever drawn. A dropped element that returns simply counts as new.
    if (frame_ % 120 == 0) seen_.Drop([this](const Seen& s) { return s.frame + 120 < frame_; });
}

void SceneDrawer::DrawSprite(const Camera& camera, const Letterbox& lb,
                             const SpriteRenderer& sprite) {
    const Transform& t = sprite.transform();
    const Vec3 ls = t.lossyScale();
    const Vec2 c = lb.ToOutput(camera.WorldToCanvas(t.position()));
    const float k = lb.scale / camera.UnitsPerPixel();  // output pixels per world unit
    float w = sprite.size.x * ls.x * k, h = sprite.size.y * ls.y * k;
    // A negative size or scale mirrors the sprite, so the signs are read here, before the sizes
    // are made positive.
    int flip = SDL_FLIP_NONE;
    if (w < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (h < 0) flip |= SDL_FLIP_VERTICAL;
    w = std::fabs(w);
    h = std::fabs(h);
    if (w < 0.5f || h < 0.5f || sprite.color.a <= 0) return;
    if (sprite.picture.empty()) {
        const Look look = Track(&sprite, Round(w), Round(h), sprite.color, 1);
        FillRect({c.x - w / 2, c.y - h / 2, w, h}, sprite.color, look.steady);
        return;
    }
    PictureCache::Info& info = pictures_.InfoOf(sprite.picture);
    if (info.missing) {
        DrawPlaceholder({c.x - w / 2, c.y - h / 2, w, h}, sprite.color.a);
        return;
    }
    // The picture keeps its aspect inside the sprite's box: 40 × 20 units in 100 × 100 pixels fit
    // at 2.5 and cover 100 × 50.
    const float fit = std::min(w / info.width, h / info.height);
    w = info.width * fit;
    h = info.height * fit;
    const Look look = Track(&sprite, Round(w), Round(h), sprite.color, 1, &info.animates);
    const float longer = std::max(w, h);
    // One square request is enough, as the rasteriser keeps the aspect: the longer side comes out
    // at `side` and the other follows.
    const int side = look.exact ? std::max(1, Round(longer)) : PictureCache::Bucket(longer);
    if (sprite.rotation == 0 && flip == SDL_FLIP_NONE) {
        if (const auto* r = pictures_.Get(sprite.picture, side, side, look.tint))
            Copy(*r, {c.x - w / 2, c.y - h / 2, w, h}, look.fade);
        else
            DrawPlaceholder({c.x - w / 2, c.y - h / 2, w, h}, sprite.color.a);
        return;
    }
    // Turned (clockwise on screen for a negative rotation) from a raster turned beforehand
    // at the nearest step: a plain copy, where turning it while drawing would cost the
    // software renderer a turn of the whole texture every frame.
    const int step = PictureCache::TurnStep(-sprite.rotation, info.symmetry);
    const auto* turned = pictures_.Turned(sprite.picture, side, look.tint, step, flip);
    if (!turned) {
        DrawPlaceholder({c.x - w / 2, c.y - h / 2, w, h}, sprite.color.a);
        return;
    }
    // The turned raster is usually larger than the picture, so it is scaled by this ratio rather
    // than fitted into w × h. With a longer side of 20 and a stepped raster of 23, a turned raster
    // 30 wide is drawn about 26 wide.
    const float per = longer / static_cast<float>(side);  // output pixels per raster pixel
    const float tw = turned->width * per, th = turned->height * per;
    Copy(*turned, {c.x - tw / 2, c.y - th / 2, tw, th}, look.fade);
}

// An object's image goes first, so a label on the same object is drawn over it.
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
    // A button's state is multiplied into its image's colour. The disabled colour wins over the
    // pressed one.
    if (auto* button = image.gameObject().GetComponent<Button>()) {
        if (!button->interactable)
            color = Multiply(color, button->disabledColor);
        else if (button->pressed())
            color = Multiply(color, button->pressedColor);
    }
    if (color.a * pl.alpha <= 0) return;
    // Output pixels per reference pixel of the element (slice borders, corner radii).
    const float unit = std::min(pl.scale.x * map.sx, pl.scale.y * map.sy);

    if (image.picture.empty()) {
        const Look look = Track(&image, Round(box.w), Round(box.h), color, pl.alpha);
        // Opaque plain rectangles are fills. Translucent ones copy a texture of their colour,
        // which the software renderer blends about three times faster than a blended fill;
        // while their alpha changes (a fade) they are blended fills.
        if (image.cornerRadius <= 0 && (color.a * pl.alpha >= 1 || look.fade < 1)) {
            FillRect(box, {color.r, color.g, color.b, color.a * pl.alpha}, look.steady);
            return;
        }
        // An exact raster matches the box to the pixel. While the size changes, a stepped one at
        // or above it is scaled down, so an animation needs a few rasters instead of one per
        // frame.
        const int w = look.exact ? Round(box.w) : PictureCache::Bucket(box.w);
        const int h = look.exact ? Round(box.h) : PictureCache::Bucket(box.h);
        const int radius = Round(std::max(0.0f, image.cornerRadius) * unit);
        if (const auto* r = pictures_.RoundedRect(w, h, radius, look.tint))
            Copy(*r, box, look.fade);
        return;
    }

    PictureCache::Info& info = pictures_.InfoOf(image.picture);
    if (info.missing) {
        DrawPlaceholder(box, color.a * pl.alpha);
        return;
    }
    if (info.slice > 0) {
        // Nine-sliced: composed at the box's size, corners at the element's scale.
        const Look look =
            Track(&image, Round(box.w), Round(box.h), color, pl.alpha, &info.animates);
        const int w = look.exact ? Round(box.w) : PictureCache::Bucket(box.w);
        const int h = look.exact ? Round(box.h) : PictureCache::Bucket(box.h);
        // The border is the slice in output pixels: 12 units at 1.5 pixels each are 18. It follows
        // the element's scale and not the box's size, so stretching a panel leaves its corners
        // alone.
        const auto* r =
            pictures_.Sliced(image.picture, w, h, unit, Round(info.slice * unit), look.tint);
        if (r)
            Copy(*r, box, look.fade);
        else
            DrawPlaceholder(box, color.a * pl.alpha);
        return;
    }
    Box dst = box;
    // The picture is fitted into the box and centred, leaving the rest of the box empty.
    if (image.preserveAspect) {
        const float fit = std::min(box.w / info.width, box.h / info.height);
        dst.w = info.width * fit;
        dst.h = info.height * fit;
        dst.x = box.x + (box.w - dst.w) / 2;
        dst.y = box.y + (box.h - dst.h) / 2;
    }
    const Look look = Track(&image, Round(dst.w), Round(dst.h), color, pl.alpha, &info.animates);
    // A stretched picture is rasterised covering the box, then squeezed into it; nanosvg
    // keeps the aspect, so the longer side decides.
    float rw = dst.w, rh = dst.h;
    if (!image.preserveAspect) {
        // A 40 × 20 picture stretched to 100 × 100 needs a factor of 5 for its height, so it is
        // rasterised 200 × 100 and squeezed in width. No side has to be enlarged, which would blur
        // it.
        const float cover = std::max(rw / info.width, rh / info.height);
        rw = info.width * cover;
        rh = info.height * cover;
    }
    const float longer = std::max(rw, rh);
    const int side = look.exact ? std::max(1, Round(longer)) : PictureCache::Bucket(longer);
    if (const auto* r = pictures_.Get(image.picture, side, side, look.tint))
        Copy(*r, dst, look.fade);
    else
        DrawPlaceholder(box, color.a * pl.alpha);
}

void SceneDrawer::DrawLabel(const Label& label, const Ui::Placement& pl, const CanvasMap& map) {
    if (label.text.empty() || label.color.a * pl.alpha <= 0) return;
    const Box box{map.ox + pl.rect.x * map.sx, map.oy + pl.rect.y * map.sy, pl.rect.w * map.sx,
                  pl.rect.h * map.sy};
    const float px = label.fontSize * std::min(pl.scale.x * map.sx, pl.scale.y * map.sy);
    if (px < 1 || box.w <= 0 || box.h <= 0) return;
    // The font size is tracked in eighths of a pixel, so smaller jitter does not count as a
    // change. Width and height share one number: 300 × 40 gives 300 × 65536 + 40. The box has to
    // be tracked because wrapping and shrinking depend on it.
    const Look look =
        Track(&label, Round(px * 8), Round(box.w) * 65536 + Round(box.h), label.color, pl.alpha);
    // While the size changes, stepped font sizes are rasterised and scaled to fit.
    const int size = look.exact ? Round(px) : PictureCache::Bucket(px);
    // The box is scaled by the same ratio as the font, so lines break in nearly the same places at
    // a stepped size. For 20 pixels the step is 23 and the ratio 1.15: a box 200 wide is requested
    // as 230, and text 115 wide is drawn 100 wide.
    const float ratio = size / px;  // raster pixels per output pixel
    TextCache::Request req;
    req.text = label.text;
    req.pixelSize = size;
    req.bold = label.bold;
    req.horizontal = label.horizontal;
    req.shrinkToFit = label.shrinkToFit;
    req.fitWidth = Round(box.w * ratio);
    req.fitHeight = Round(box.h * ratio);
    // A width of 0 asks for no wrapping, so a very narrow box is raised to 1 to keep it on.
    req.wrapWidth = label.wrap ? std::max(1, req.fitWidth) : 0;
    req.color = look.tint;
    const TextCache::Text* t = texts_.Get(req);
    if (!t) return;
    // An exact raster keeps its own size. Dividing by the ratio would stretch it slightly, as 19.6
    // pixels are rasterised at 20.
    const float w = look.exact ? t->width : t->width / ratio;
    const float h = look.exact ? t->height : t->height / ratio;
    // Places a length within a room: 50 in a room of 200 that starts at 10 goes to 10, 160 or 85
    // for start, end and centre. Text longer than its room sticks out at the far end, at the near
    // end, or equally at both.
    auto place = [](Align a, float start, float room, float extent) {
        switch (a) {
            case Align::Start:
                return start;
            case Align::End:
                return start + room - extent;
            case Align::Center:
                break;
        }
        return start + (room - extent) / 2;
    };
    Copy(t->texture, t->width, t->height,
         {place(label.horizontal, box.x, box.w, w), place(label.vertical, box.y, box.h, h), w, h},
         look.fade);
}

}  // namespace platform::sdl
