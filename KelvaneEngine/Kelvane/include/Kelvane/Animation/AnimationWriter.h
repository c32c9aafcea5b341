#pragma once

#include <string>
#include <vector>

#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>

namespace Kelvane
{
    /// Makes animation files, XML and binary, from a description in memory: for tools, tests and content built
    /// in code. Both forms of one description read back as the same animations.
    class AnimationWriter
    {
    public:
        /// A node track: the bone, and per curve slot a curve name relative to `prefix` (empty: no curve).
        /// The full curve name is StringHelper::appendPath(prefix, name).
        struct NodeTrack
        {
            std::string bone;
            std::string prefix;
            std::string curves[NodeAnimationTrack::CS_Count];
        };

        /// A sprite track: the sprite instance's name and its events.
        struct SpriteTrack
        {
            std::string sprite;
            std::vector<SpriteAnimationTrack::SpriteAnimationEvent> events;
        };

        /// One animation.
        struct AnimationRecord
        {
            std::string name;
            float fps;
            bool forceFPS;
            std::vector<NodeTrack> nodeTracks;
            std::vector<SpriteTrack> spriteTracks;
        };

        /// A whole file.
        struct File
        {
            std::string curveCollection; ///< path of the curve collection; empty for none
            std::vector<AnimationRecord> animations;
        };

        /// The XML form (root "Animations"). A track that turns about z only names its curve "angleRelCurvePath".
        static std::string writeXml(const File& file);
        /// The binary form, version 1 (a u32). A track that turns about z only uses the single-angle flag.
        static std::string writeBinary(const File& file);
    };
}
