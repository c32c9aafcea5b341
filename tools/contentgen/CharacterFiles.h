#pragma once

#include <string>
#include <vector>

namespace PondleContent
{
    class ContentTree;

    /// One animation of a character: the actor's name for it, the skeleton animation it plays, its group, and
    /// the curves (files under /Pondle/Curves, also in GameCurves.bin) that turn and scale the character's bone;
    /// an empty curve moves nothing. The skeleton animation lasts as long as its longer curve.
    struct CharacterAnimation
    {
        std::string name;
        std::string armature;
        std::string group;
        std::string angleCurve;
        std::string scaleCurve;
    };

    /// A group of a character's animations, and the group that follows once one of them has played (empty for
    /// none: the character then holds its last pose).
    struct CharacterGroup
    {
        std::string name;
        std::string next;
    };

    /// A skeletal character drawn as one flat picture: a skeleton of one bone ("body") wearing one sprite
    /// ("look") whose sequence shows a frame of an atlas, the skeleton's animations, and the actor description
    /// that sorts them into scenes and groups. Every animation is in every scene.
    struct CharacterFiles
    {
        std::string skeleton;    ///< full path of the skeleton file
        std::string description; ///< full path of the actor description
        std::string animations;  ///< full path of the skeleton's animation file (".ani")
        std::string sprite;      ///< full path of the sprite file
        std::string atlas;       ///< full path of the atlas list that holds the frame
        std::string frame;       ///< the frame's image name in the atlas
        std::vector<std::string> scenes;
        std::vector<CharacterGroup> groups;
        std::vector<CharacterAnimation> animationList;
        /// The look is mirrored top to bottom in the skeleton itself: for a character its screen places at a
        /// plain scale, where the skeleton's own y-up sprites would otherwise stand on their heads.
        bool upright = false;
        /// The look's size in the skeleton: for a character its screen places at a larger scale than the others
        /// (the hub doubles the second storyline's), so that it comes out the size of its picture.
        float lookScale = 1.0f;
    };

    /// Writes the character's sprite, skeleton, animation file and description; false when a write failed.
    bool writeCharacter(ContentTree& tree, const CharacterFiles& character);
} // namespace PondleContent
