// The two ways an animation comes from content: an "Animation" element of an animation XML file, and one
// record body of a binary animation file.

#include <cstdint>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationTargets.h>
#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>
#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/SceneGraph/PCSNode.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>

namespace Kelvane
{
    namespace
    {
        // Values for attributes that content normally carries.
        const float DEFAULT_ANIMATION_FPS = 30.0f;

        // Binary node-track curve flags, one curve name each, read in ascending bit order.
        const unsigned ANIMBIN_POSITION_X = 0x1, ANIMBIN_POSITION_Y = 0x2, ANIMBIN_POSITION_Z = 0x4;
        const unsigned ANIMBIN_SCALE_X = 0x8, ANIMBIN_SCALE_Y = 0x10, ANIMBIN_SCALE_Z = 0x20;
        const unsigned ANIMBIN_ANGLE = 0x40;
        const unsigned ANIMBIN_ANGLE_X = 0x80, ANIMBIN_ANGLE_Y = 0x100, ANIMBIN_ANGLE_Z = 0x200;
        const unsigned ANIMBIN_PIVOT_X = 0x400, ANIMBIN_PIVOT_Y = 0x800, ANIMBIN_PIVOT_Z = 0x1000;
        const unsigned ANIMBIN_SKEW = 0x2000;
        // This bounds the loop that reads curve names from a record. A flag added above skew has
        // to raise it and also needs a larger byBit array in _buildTrackFromFlags, which has 14
        // entries for bits 0 to 13.
        const unsigned ANIMBIN_HIGHEST = ANIMBIN_SKEW;
        // When ANIMBIN_ANGLE is set, these three bits are ignored and no names are stored for
        // them. The reading loop and _buildTrackFromFlags both apply that rule and must agree.
        const unsigned ANIMBIN_ANGLE_AXES = ANIMBIN_ANGLE_X | ANIMBIN_ANGLE_Y | ANIMBIN_ANGLE_Z;

        // A template because both XMLDocument::Iterator and XMLDocument::NamedIterator are passed
        // in. The fallback applies only when the attribute is absent; an attribute that is present
        // but empty gives an empty string.
        template <typename Iterator>
        std::string animationStringAttribute(const Iterator& it, const char* name, const std::string& fallback = "")
        {
            Property value;
            return it.getAttribute(name, value) ? value.asString() : fallback;
        }

        template <typename Iterator> float animationFloatAttribute(const Iterator& it, const char* name, float fallback)
        {
            Property value;
            return it.getAttribute(name, value) ? value.asFloat() : fallback;
        }

        template <typename Iterator> bool animationBoolAttribute(const Iterator& it, const char* name, bool fallback)
        {
            Property value;
            return it.getAttribute(name, value) ? value.asBool() : fallback;
        }

        // Both readers treat a missing provider as a skeleton with nothing in it.
        Node* findAnimationBone(AnimationTargetProvider* targets, const std::string& name)
        {
            return targets ? targets->findAnimationNode(name) : nullptr;
        }

        SharedPtr<SpriteAnimationTarget> findAnimationSpriteTarget(AnimationTargetProvider* targets,
                                                                   const std::string& name)
        {
            return targets ? targets->findAnimationSprite(name) : SharedPtr<SpriteAnimationTarget>();
        }
    }

    // Prints the node tree before the message, so the log shows which bones were there to choose
    // from. Both readers carry on with the next track after this call, so a missing bone costs one
    // track and not the whole animation.
    void Animation::_reportMissingBone(AnimationTargetProvider* targets, const std::string& bone,
                                       const std::string& animation)
    {
        PCSNode::printTree(targets ? targets->getAnimationNodeTree() : nullptr);
        Logger::printf("KelvaneAnimation", Logger::FATAL, "Bone [%s] does not exists in skeleton for animation [%s]\n",
                       bone.c_str(), animation.c_str());
    }

    // Returns a newly allocated animation and never null: missing attributes get fallbacks, and
    // tracks whose bone or sprite isn't found are left out.
    Animation* Animation::createAnimationFromXmlNode(XMLDocument::Iterator element, AnimationTargetProvider* targets)
    {
        Animation* animation = new Animation(animationStringAttribute(element, "name"), nullptr);
        animation->mFPS = animationFloatAttribute(element, "fps", DEFAULT_ANIMATION_FPS);
        animation->mForceFPS = animationBoolAttribute(element, "forceFPS", false);

        for (XMLDocument::NamedIterator it = element.getChildNamedIterator("NodeAnimationTrack"); it.mCurrentNode; ++it)
        {
            const std::string bone = animationStringAttribute(it, "node");
            // The bone is looked up before the track is allocated, so the skip below has nothing
            // to free.
            Node* node = findAnimationBone(targets, bone);
            if (!node)
            {
                _reportMissingBone(targets, bone, animation->mName);
                continue;
            }
            NodeAnimationTrack* track = new NodeAnimationTrack(node);
            // Tracks that turn about z only may name their curve "angleRelCurvePath".
            Property angleZProperty;
            // The presence of "angleZRelCurvePath" decides, not its content. If it is there but
            // empty, the z path stays empty and "angleRelCurvePath" isn't consulted.
            const std::string angleZ = it.getAttribute("angleZRelCurvePath", angleZProperty)
                                           ? angleZProperty.asString()
                                           : animationStringAttribute(it, "angleRelCurvePath");
            // An axis without an attribute passes an empty path, here and in the load calls that
            // follow.
            track->loadCurvesAngle(animationStringAttribute(it, "angleXRelCurvePath"),
                                   animationStringAttribute(it, "angleYRelCurvePath"), angleZ);
            track->loadCurvesPosition(animationStringAttribute(it, "posXRelCurvePath"),
                                      animationStringAttribute(it, "posYRelCurvePath"),
                                      animationStringAttribute(it, "posZRelCurvePath"));
            track->loadCurvesScale(animationStringAttribute(it, "scaleXRelCurvePath"),
                                   animationStringAttribute(it, "scaleYRelCurvePath"),
                                   animationStringAttribute(it, "scaleZRelCurvePath"));
            track->loadCurveSkewGradient(animationStringAttribute(it, "skewRelCurvePath"));
            track->loadCurvesPivot(animationStringAttribute(it, "pivotXRelCurvePath"),
                                   animationStringAttribute(it, "pivotYRelCurvePath"),
                                   animationStringAttribute(it, "pivotZRelCurvePath"));
            animation->addNodeTrack(track);
        }

        for (XMLDocument::NamedIterator it = element.getChildNamedIterator("SpriteAnimationTrack"); it.mCurrentNode;
             ++it)
        {
            // Unlike a missing bone, a missing sprite is skipped without a log message.
            SharedPtr<SpriteAnimationTarget> sprite =
                findAnimationSpriteTarget(targets, animationStringAttribute(it, "sprite"));
            if (!sprite)
                continue;
            SpriteAnimationTrack* track = new SpriteAnimationTrack(sprite);
            // Events are added in document order. The call takes time, name, loops, play offset
            // and single frame, which isn't the order the binary record stores them in.
            for (XMLDocument::NamedIterator event = it.getChildNamedIterator("SpriteAnimationEvent");
                 event.mCurrentNode; ++event)
                track->addSpriteAnimationEvent(
                    animationFloatAttribute(event, "time", 0.0f), animationStringAttribute(event, "animationName"),
                    animationBoolAttribute(event, "loops", false), animationFloatAttribute(event, "playOffset", 0.0f),
                    animationBoolAttribute(event, "singleFrame", false));
            animation->addSpriteTrack(track);
        }
        return animation;
    }

    // Spreads the packed name list over one slot per flag bit, then hands the slots to the track
    // in groups. With flags 0x41 and the names "a" and "b", bit 0 takes "a" as the x position and
    // bit 6 takes "b" as the single angle; the other slots stay empty.
    void Animation::_buildTrackFromFlags(NodeAnimationTrack* track, unsigned flags, const std::string& prefix,
                                         const std::vector<std::string>& names)
    {
        // Names come in ascending bit order, one per set bit.
        std::string byBit[14];
        size_t next = 0;
        for (unsigned bit = 0; bit < 14; ++bit)
        {
            const unsigned mask = 1u << bit;
            // Must skip the same bits as the loop that read the names, or later names land in the
            // wrong slots. With flags 0x2240 (single angle, angle z, skew) the list holds two
            // names: bit 6 takes the first, bit 9 is passed over and bit 13 takes the second.
            if (!(flags & mask) || ((flags & ANIMBIN_ANGLE) && (mask & ANIMBIN_ANGLE_AXES)))
                continue;
            // An empty name, or a list shorter than the flags call for, leaves the slot empty. The
            // prefix isn't joined in that case, so a bare prefix never passes for a curve path.
            if (next < names.size() && !names[next].empty())
                byBit[bit] = StringHelper::appendPath(prefix, names[next]);
            // Advances even when the name was empty, because an empty name still occupies its
            // place in the list.
            ++next;
        }
        // Bit numbers: 0-2 position, 3-5 scale, 6 the single angle, 7-9 angles, 10-12 pivot, 13 skew.
        track->loadCurvesPosition(byBit[0], byBit[1], byBit[2]);
        track->loadCurvesScale(byBit[3], byBit[4], byBit[5]);
        // The single angle is a turn about z, so it goes in the third argument, just as the XML
        // reader treats "angleRelCurvePath".
        if (flags & ANIMBIN_ANGLE)
            track->loadCurvesAngle("", "", byBit[6]);
        else
            track->loadCurvesAngle(byBit[7], byBit[8], byBit[9]);
        track->loadCurvesPivot(byBit[10], byBit[11], byBit[12]);
        track->loadCurveSkewGradient(byBit[13]);
    }

    // Expects the reader to stand just past the record's name and size, at the fps value; the name
    // comes in as an argument. Returns null if the reader fails anywhere in the record, otherwise
    // a newly allocated animation.
    Animation* Animation::createAnimationFromBinary(BasicBinaryReader& reader, const std::string& name,
                                                    AnimationTargetProvider* targets)
    {
        Animation* animation = new Animation(name, nullptr);
        animation->mFPS = reader.readF32();
        animation->mForceFPS = reader.readU32() != 0;

        const uint32_t nodeTracks = reader.readU32();
        // Testing hasFailed on each pass stops the loop soon after a bad read, however large the
        // stored track count is.
        for (uint32_t i = 0; i < nodeTracks && !reader.hasFailed(); ++i)
        {
            const std::string bone = reader.readString();
            const unsigned flags = reader.readU32();
            const std::string prefix = reader.readString();
            std::vector<std::string> names;
            // The names are consumed before the bone is looked up. A track whose bone is missing
            // must still be read to its end, or the next track would start in the middle of this
            // one.
            for (unsigned mask = 1; mask <= ANIMBIN_HIGHEST && !reader.hasFailed(); mask <<= 1)
            {
                if ((flags & mask) && !((flags & ANIMBIN_ANGLE) && (mask & ANIMBIN_ANGLE_AXES)))
                    names.push_back(reader.readString());
            }
            // Leaves before a track is built from incomplete names; the check at the end of the
            // method then discards the animation.
            if (reader.hasFailed())
                break;
            Node* node = findAnimationBone(targets, bone);
            if (!node)
            {
                _reportMissingBone(targets, bone, name);
                continue;
            }
            NodeAnimationTrack* track = new NodeAnimationTrack(node);
            _buildTrackFromFlags(track, flags, prefix, names);
            animation->addNodeTrack(track);
        }

        // After a failure the count is taken as 0, so the sprite section is passed over and
        // control goes straight to the final check.
        const uint32_t spriteTracks = reader.hasFailed() ? 0 : reader.readU32();
        for (uint32_t i = 0; i < spriteTracks && !reader.hasFailed(); ++i)
        {
            const std::string spriteName = reader.readString();
            SharedPtr<SpriteAnimationTarget> sprite = findAnimationSpriteTarget(targets, spriteName);
            // A null track marks a sprite that wasn't found. Its events are still read below, to
            // bring the reader to the next track, but they aren't stored.
            SpriteAnimationTrack* track = sprite ? new SpriteAnimationTrack(sprite) : nullptr;
            const uint32_t events = reader.readU32();
            for (uint32_t e = 0; e < events && !reader.hasFailed(); ++e)
            {
                // This field order is the one AnimationWriter::writeBinary uses: name, play
                // offset, time, then the two flags as 16-bit values with single frame first.
                // Changing one side means changing the other.
                const std::string animationName = reader.readString();
                const float playOffset = reader.readF32();
                const float time = reader.readF32();
                const bool singleFrame = reader.readU16() != 0;
                const bool loops = reader.readU16() != 0;
                // The second test keeps out an event whose fields were cut short by a failed read.
                if (track && !reader.hasFailed())
                    track->addSpriteAnimationEvent(time, animationName, loops, playOffset, singleFrame);
            }
            if (track)
                animation->addSpriteTrack(track);
        }

        // All or nothing: the tracks read before the failure are dropped along with the animation,
        // and the caller sees only null.
        if (reader.hasFailed())
        {
            delete animation;
            return nullptr;
        }
        return animation;
    }
}
