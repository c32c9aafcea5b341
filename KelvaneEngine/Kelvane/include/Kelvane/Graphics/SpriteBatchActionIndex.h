#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <Kelvane/Graphics/GLTypes.h>

namespace Kelvane
{
    /// Finds a layer's draw action for a texture and draw mode in constant time: an open-addressing table keyed by
    /// (layer, texture, draw mode) that holds the first action of each key registered since the last clear(). The
    /// sprite batch asks it on every quad of the optimal modes, so a lookup is one multiply, one slot and two
    /// compares, and stays flat however many layers and textures a frame has. The actions are not owned.
    template <typename Action>
    class SpriteBatchActionIndex
    {
    public:
        /// The action registered under the key since the last clear(), or null.
        Action* find(int layer, GLuint texture, int drawMode) const
        {
            const std::uint64_t key = _key(layer, texture);
            const std::uint64_t stamp = _stamp(drawMode);
            for (std::size_t i = _home(key);; i = (i + 1) & mMask)
            {
                const Slot& slot = mSlots[i];
                if (slot.key == key && slot.stamp == stamp)
                    return slot.action;
                if (static_cast<std::uint32_t>(slot.stamp) != mGeneration)
                    return nullptr;
            }
        }

        /// Registers `action` under the key unless an action is registered there already (the first one stays).
        void insert(int layer, GLuint texture, int drawMode, Action* action)
        {
            // At most half full, so probe runs stay short and a free slot always ends them.
            if ((mCount + 1) * 2 > mSlots.size())
                _rehash(mSlots.size() * 2);
            const std::uint64_t key = _key(layer, texture);
            const std::uint64_t stamp = _stamp(drawMode);
            for (std::size_t i = _home(key);; i = (i + 1) & mMask)
            {
                Slot& slot = mSlots[i];
                if (static_cast<std::uint32_t>(slot.stamp) != mGeneration)
                {
                    slot = Slot{key, stamp, action};
                    ++mCount;
                    return;
                }
                if (slot.key == key && slot.stamp == stamp)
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
                slot.stamp = 0;
            mGeneration = 1;
        }

    private:
        static constexpr std::size_t FIRST_SLOT_COUNT = 64;
        static constexpr unsigned FIRST_SHIFT = 58; ///< 64 - log2(FIRST_SLOT_COUNT)

        // Two 64-bit words hold the key and the stamp, so a slot is matched by two compares.
        struct Slot
        {
            std::uint64_t key;   ///< texture in the low half, layer above
            /// Generation in the low half (the entry is valid when it is the table's), draw mode above.
            std::uint64_t stamp;
            Action* action;
        };

        static std::uint64_t _key(int layer, GLuint texture)
        {
            return texture | static_cast<std::uint64_t>(static_cast<std::uint32_t>(layer)) << 32;
        }

        std::uint64_t _stamp(int drawMode) const
        {
            return mGeneration | static_cast<std::uint64_t>(static_cast<std::uint32_t>(drawMode)) << 32;
        }

        /// The key's first slot: the top bits of a multiplicative hash. Draw modes share it: only strips are looked
        /// up in bulk, fans have a slot each.
        std::size_t _home(std::uint64_t key) const
        {
            return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> mShift);
        }

        void _rehash(std::size_t slotCount)
        {
            std::vector<Slot> old(slotCount, Slot{0, 0, nullptr});
            std::swap(old, mSlots);
            mMask = slotCount - 1;
            --mShift; // the table only ever doubles
            mCount = 0;
            for (const Slot& slot : old)
            {
                if (static_cast<std::uint32_t>(slot.stamp) == mGeneration)
                    insert(static_cast<int>(slot.key >> 32), static_cast<GLuint>(slot.key),
                           static_cast<int>(slot.stamp >> 32), slot.action);
            }
        }

        // Never empty, so find() needs no test for a table not made yet.
        std::vector<Slot> mSlots = std::vector<Slot>(FIRST_SLOT_COUNT, Slot{0, 0, nullptr});
        std::size_t mMask = FIRST_SLOT_COUNT - 1;
        unsigned mShift = FIRST_SHIFT;
        std::size_t mCount = 0;
        std::uint32_t mGeneration = 1;
    };
}
