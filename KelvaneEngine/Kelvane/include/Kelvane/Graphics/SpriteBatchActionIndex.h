#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <Kelvane/Graphics/GLTypes.h>

namespace Kelvane
{
    /// Finds a layer's draw action for a texture and draw mode in constant time: an open-addressing table keyed by
    /// (layer, texture, draw mode) that holds the first action of each key registered since the last clear(). The
    /// sprite batch asks it for every call that misses its last action, so lookups stay flat however many layers
    /// and textures a frame has. In front of the table each of the first layers remembers its last key, which
    /// answers the usual frame (calls cycling over layers that each keep to their texture) without hashing. The
    /// actions are not owned.
    template <typename Action>
    class SpriteBatchActionIndex
    {
    public:
        /// The action registered under the key since the last clear(), or null; remembered as the layer's last.
        Action* find(int layer, GLuint texture, int drawMode)
        {
            Recent* recent = _recent(layer);
            if (recent && recent->generation == mGeneration && recent->texture == texture &&
                recent->drawMode == drawMode)
                return recent->action;
            Action* found = _findInTable(layer, texture, drawMode);
            if (found && recent)
                *recent = Recent{mGeneration, texture, drawMode, found};
            return found;
        }

        /// Registers `action` under the key unless an action is registered there already (the first one stays).
        void insert(int layer, GLuint texture, int drawMode, Action* action)
        {
            // At most half full, so probe runs stay short and a free slot always ends them.
            if ((mCount + 1) * 2 > mSlots.size())
                _rehash(mSlots.empty() ? FIRST_SLOT_COUNT : mSlots.size() * 2);
            for (std::size_t i = _home(layer, texture, drawMode);; i = (i + 1) & mMask)
            {
                Slot& slot = mSlots[i];
                if (slot.generation != mGeneration)
                {
                    slot = Slot{mGeneration, layer, texture, drawMode, action};
                    ++mCount;
                    if (Recent* recent = _recent(layer))
                        *recent = Recent{mGeneration, texture, drawMode, action};
                    return;
                }
                if (slot.layer == layer && slot.texture == texture && slot.drawMode == drawMode)
                    return;
            }
        }

        /// Forgets every entry without touching the table (entries of earlier generations count as empty).
        void clear()
        {
            mCount = 0;
            if (++mGeneration != 0)
                return;
            // After 2^32 clears the stamps would come round again: wipe them once.
            for (Slot& slot : mSlots)
                slot.generation = 0;
            for (Recent& recent : mRecent)
                recent.generation = 0;
            mGeneration = 1;
        }

    private:
        static constexpr std::size_t FIRST_SLOT_COUNT = 64;
        /// Layers 0 .. RECENT_LAYERS - 1 remember their last key.
        static constexpr std::size_t RECENT_LAYERS = 64;

        struct Recent
        {
            std::uint32_t generation; ///< valid when this equals the table's generation
            GLuint texture;
            int drawMode;
            Action* action;
        };

        struct Slot
        {
            std::uint32_t generation; ///< the entry is valid when this equals the table's generation
            int layer;
            GLuint texture;
            int drawMode;
            Action* action;
        };

        Recent* _recent(int layer)
        {
            return static_cast<std::size_t>(static_cast<unsigned>(layer)) < RECENT_LAYERS
                       ? &mRecent[static_cast<std::size_t>(layer)]
                       : nullptr;
        }

        Action* _findInTable(int layer, GLuint texture, int drawMode) const
        {
            if (mSlots.empty())
                return nullptr;
            for (std::size_t i = _home(layer, texture, drawMode);; i = (i + 1) & mMask)
            {
                const Slot& slot = mSlots[i];
                if (slot.generation != mGeneration)
                    return nullptr;
                if (slot.layer == layer && slot.texture == texture && slot.drawMode == drawMode)
                    return slot.action;
            }
        }

        std::size_t _home(int layer, GLuint texture, int drawMode) const
        {
            std::uint32_t h = static_cast<std::uint32_t>(layer) * 0x9E3779B1u;
            h ^= static_cast<std::uint32_t>(texture) * 0x85EBCA77u;
            h ^= static_cast<std::uint32_t>(drawMode) * 0xC2B2AE3Du;
            h ^= h >> 15;
            return h & mMask;
        }

        void _rehash(std::size_t slotCount)
        {
            std::vector<Slot> old(slotCount, Slot{0, 0, 0, 0, nullptr});
            std::swap(old, mSlots);
            mMask = slotCount - 1;
            mCount = 0;
            for (const Slot& slot : old)
            {
                if (slot.generation == mGeneration)
                    insert(slot.layer, slot.texture, slot.drawMode, slot.action);
            }
        }

        std::vector<Slot> mSlots;
        std::array<Recent, RECENT_LAYERS> mRecent{};
        std::size_t mMask = 0;
        std::size_t mCount = 0;
        std::uint32_t mGeneration = 1;
    };
}
