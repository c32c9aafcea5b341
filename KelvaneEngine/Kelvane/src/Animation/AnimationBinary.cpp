/*
 * Reads animations from a binary file: a header with magic, version, count and curve collection
 * name, then one sized record per animation. Finished animations gather in a local list and reach
 * the caller's list after the whole file has passed its checks, so a refused file adds none. An
 * empty `wanted` set selects every record.
 */
#include <Kelvane/Animation/AnimationBinary.h>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // Deletes what has been read so far, since nobody else owns it yet, and returns false so
        // that callers can refuse in a single return statement.
        bool refuseAnimationFile(const std::string& path, const char* why, std::vector<Animation*>& read)
        {
            for (Animation* animation : read)
                delete animation;
            read.clear();
            Logger::printf("Kelvane", Logger::ERROR, "AnimationBinary: '%s' %s\n", path.c_str(), why);
            return false;
        }
    }

    bool AnimationBinary::readFile(const char* data, size_t size, const std::string& path,
                                   AnimationTargetProvider* targets, const std::set<std::string>& wanted,
                                   std::vector<Animation*>& animations, std::string& curveCollection)
    {
        std::vector<Animation*> read;
        BasicBinaryReader reader(data, size);
        const uint32_t magic = reader.readU32();
        // Written as a u32 of 1; readers that take a u16 and two reserved bytes see the same bytes.
        const uint32_t version = reader.readU32();
        if (magic != MAGIC)
            return refuseAnimationFile(path, "is not a binary animation file", read);
        if (reader.hasFailed())
            return refuseAnimationFile(path, "is truncated in its header", read);
        if (version != VERSION)
        {
            // Another version is not an error: the caller gets true and no animations.
            Logger::printf("Kelvane", Logger::INFO, "AnimationBinary: '%s' has version %u; nothing read\n",
                           path.c_str(), static_cast<unsigned>(version));
            return true;
        }
        const uint32_t count = reader.readU32();
        const std::string collection = reader.readString();
        if (reader.hasFailed())
            return refuseAnimationFile(path, "is truncated in its header", read);

        if (!collection.empty())
        {
            // Set before the records are read, so unlike `animations` it changes even when a later
            // record is refused.
            curveCollection = collection;
            CurveManager::getManager()->loadCurveCollection(collection, SharedPtr<Callback>(), wanted);
        }

        for (uint32_t i = 0; i < count; ++i)
        {
            const size_t start = reader.getOffset();
            const std::string name = reader.readString();
            const uint32_t recordSize = reader.readU32();
            if (reader.hasFailed())
                return refuseAnimationFile(path, "is truncated", read);
            // A size that does not even cover the name and size fields would send a skip back into the same
            // record, over and over.
            if (recordSize < reader.getOffset() - start)
                return refuseAnimationFile(path, "has a record smaller than its own name and size", read);
            // The size counts from the start of the name. Comparing with the remaining bytes
            // avoids a sum that could overflow: with 100 bytes and a start at 60, a size of 50
            // exceeds the 40 left.
            if (recordSize > size - start)
                return refuseAnimationFile(path, "is truncated: a record runs past its end", read);
            if (!wanted.empty() && wanted.count(name) == 0)
            {
                reader.seek(start + recordSize);
                continue;
            }
            Animation* animation = Animation::createAnimationFromBinary(reader, name, targets);
            if (!animation)
                return refuseAnimationFile(path, "is truncated", read);
            // Stored before the size check below, so that a refusal there deletes this animation
            // too.
            read.push_back(animation);
            if (reader.getOffset() != start + recordSize)
                return refuseAnimationFile(path, "has a record whose size does not match its contents", read);
        }
        if (!reader.isAtEnd())
            return refuseAnimationFile(path, "has bytes after its last animation", read);
        // Ownership of the animations passes to the caller here.
        animations.insert(animations.end(), read.begin(), read.end());
        return true;
    }
}
