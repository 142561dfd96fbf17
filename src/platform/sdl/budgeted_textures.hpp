// Textures kept by key within a budget of pixel bytes, as the picture and text caches keep
// theirs. An entry holds `texture`, `width`, `height` (its pixels, 4 bytes each) and
// `lastUsed` (the frame it was last asked for). At the end of a frame, while over the
// budget the least recently used go first, never those of the frame drawn; every 60
// frames, those unused for kEvictAfterFrames go as well.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::sdl {

/// A texture of the surface's pixels, blended and scaled linearly when drawn, added to
/// `made`; nullptr when it cannot be made. The surface stays the caller's.
inline SDL_Texture* BlendedTexture(SDL_Renderer* renderer, SDL_Surface* surface,
                                   std::vector<SDL_Texture*>& made) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return nullptr;
    made.push_back(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

template <class Key, class Entry, class Hash = std::hash<Key>>
class BudgetedTextures {
public:
    using Map = std::unordered_map<Key, Entry, Hash>;
    /// Entries unused for this many frames go.
    static constexpr std::uint64_t kEvictAfterFrames = 600;

    explicit BudgetedTextures(std::size_t byteBudget) : byteBudget_(byteBudget) {}
    ~BudgetedTextures() {
        for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    }
    BudgetedTextures(const BudgetedTextures&) = delete;
    BudgetedTextures& operator=(const BudgetedTextures&) = delete;

    /// The entry of `key`, marked as used in this frame, or nullptr.
    Entry* Use(const Key& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUsed = frame_;
        return &it->second;
    }
    /// Keeps `entry` under `key` (in place of a texture kept there), used in this frame.
    Entry& Keep(const Key& key, Entry entry) {
        entry.lastUsed = frame_;
        Entry& slot = entries_[key];
        if (slot.texture) {
            SDL_DestroyTexture(slot.texture);
            bytes_ -= Bytes(slot);
        }
        slot = entry;
        bytes_ += Bytes(entry);
        return slot;
    }
    /// Ends the frame drawn and evicts; true on the frames that also sweep out the unused.
    bool EndFrame() {
        const std::uint64_t drawn = frame_++;
        if (bytes_ > byteBudget_) {
            byAge_.clear();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->second.lastUsed < drawn) byAge_.emplace_back(it->second.lastUsed, it);
            std::sort(byAge_.begin(), byAge_.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& [used, it] : byAge_) {
                if (bytes_ <= byteBudget_) break;
                Evict(it);
            }
        }
        if (frame_ % 60 != 0) return false;
        const std::uint64_t keepFrom = frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (it->second.lastUsed < keepFrom) Evict(it);
            it = next;
        }
        return true;
    }

    /// The frame being drawn (the first is 1).
    std::uint64_t frame() const { return frame_; }
    /// Bytes of pixels the entries kept now hold.
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

private:
    static std::size_t Bytes(const Entry& e) { return std::size_t(e.width) * e.height * 4; }
    void Evict(typename Map::iterator it) {
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= Bytes(it->second);
        entries_.erase(it);
    }

    Map entries_;
    std::size_t byteBudget_;
    std::size_t bytes_ = 0;
    std::vector<std::pair<std::uint64_t, typename Map::iterator>> byAge_;  // scratch of eviction
    std::uint64_t frame_ = 1;
};

}  // namespace platform::sdl
