#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class BasicBinaryWriter;

    /// Makes binary sprite collection files (the format SpriteManager::loadSpriteCollection reads) from
    /// descriptions in memory, for tools, tests and content built in code. The result is the whole file.
    class SpriteCollectionWriter
    {
    public:
        /// One frame record; an empty texture name is a blank frame.
        struct Frame
        {
            std::string textureName; ///< a subtexture of the sequence's atlas
            Vector2 offset;
            Vector2 scale = Vector2(1.0f, 1.0f);
            float angle = 0.0f;      ///< radians
            Color color = Color::White;
            uint32_t count = 1;      ///< consecutive entries of the playing order (0 = stored, never shown)
        };

        /// One sequence of a sprite.
        struct Sequence
        {
            std::string name;
            std::string atlas;       ///< image-list name holding the frames
            float fps = 1.0f;
            uint16_t loopCount = 0xFFFF;
            uint16_t playbackMode = 1; ///< 0 once, 1 loop, 2 ping-pong
            std::vector<Frame> frames;
        };

        /// One sprite: its name within its group and its sequences.
        struct Sprite
        {
            std::string name;
            std::vector<Sequence> sequences;
        };

        /// A group: a path component, its sprites and its child groups.
        struct Group
        {
            std::string name;
            std::vector<Sprite> sprites;
            std::vector<Group> children;
        };

        /// The whole collection file with `root` as its root group, under `version` (1 is the one read).
        static std::string write(const Group& root, uint16_t version = 1);

    private:
        static void _writeGroup(BasicBinaryWriter& writer, const Group& group);
        static void _writeSequence(BasicBinaryWriter& writer, const Sequence& sequence);
    };
}
