/*
 * Turns a tree of groups, sprites and sequences into one binary string: a header, then the root
 * group with everything below it. Each list is preceded by its length, because the data has no end
 * marks. _writeGroup calls itself for child groups and passes each sequence to _writeSequence,
 * whose layout SpriteAnimationSequence::read expects.
 */
#include <Kelvane/Graphics/Sprites/SpriteCollectionWriter.h>

#include <Kelvane/Graphics/Sprites/SpriteManager.h>
#include <Kelvane/IO/BinaryWriter.h>

namespace Kelvane
{
    std::string SpriteCollectionWriter::write(const Group& root, uint16_t version)
    {
        BasicBinaryWriter writer;
        writer.writeU32(SpriteManager::COLLECTION_MAGIC);
        writer.writeU16(version);
        // Zero bytes that bring the header to 16: 4 for the magic number, 2 for the version and
        // these 10.
        const char reserved[10] = {};
        writer.writeBytes(reserved, sizeof(reserved));
        _writeGroup(writer, root);
        return writer.toString();
    }

    void SpriteCollectionWriter::_writeGroup(BasicBinaryWriter& writer, const Group& group)
    {
        // Depth first, parent first: a group's sprites, then each child with its whole subtree.
        writer.writeString(group.name);
        // Both counts come before the first sprite, so a reader knows them before it goes down
        // into the group.
        writer.writeU32(static_cast<uint32_t>(group.sprites.size()));
        writer.writeU32(static_cast<uint32_t>(group.children.size()));
        for (const Sprite& sprite : group.sprites)
        {
            writer.writeString(sprite.name);
            writer.writeU32(static_cast<uint32_t>(sprite.sequences.size()));
            for (const Sequence& sequence : sprite.sequences)
            {
                writer.writeString(sequence.name);
                _writeSequence(writer, sequence);
            }
        }
        for (const Group& child : group.children)
            _writeGroup(writer, child);
    }

    void SpriteCollectionWriter::_writeSequence(BasicBinaryWriter& writer, const Sequence& sequence)
    {
        writer.writeString(sequence.atlas);
        writer.writeF32(sequence.fps);
        writer.writeU16(sequence.loopCount);
        writer.writeU16(sequence.playbackMode);
        writer.writeU32(static_cast<uint32_t>(sequence.frames.size()));
        for (const Frame& frame : sequence.frames)
        {
            // All fields are written even when the name is empty, since the reader then skips a
            // fixed 24 bytes to reach the count.
            writer.writeString(frame.textureName);
            writer.writeF32(frame.offset.x);
            writer.writeF32(frame.offset.y);
            writer.writeF32(frame.scale.x);
            writer.writeF32(frame.scale.y);
            writer.writeF32(frame.angle);
            const unsigned char rgba[4] = {frame.color.r, frame.color.g, frame.color.b, frame.color.a};
            writer.writeBytes(rgba, sizeof(rgba));
            writer.writeU32(frame.count);
        }
    }
}
