/*
 * Writes the four linked files that describe one animated character: a sprite with a single frame,
 * a skeleton with one bone carrying that sprite, the animations that move the bone, and a
 * description that sorts the animations into scenes and groups. Each file is built as text from
 * the same CharacterFiles and then handed to the ContentTree by writeCharacter. They refer to each
 * other by path and by the shared names below, so a change to one usually has to be matched in
 * another.
 */
#include "CharacterFiles.h"

#include <set>

#include <Kelvane/Animation/AnimationWriter.h>

#include "ContentTree.h"
#include "GameContent.h"
#include "XmlText.h"

namespace PondleContent
{
    namespace
    {
        // These names tie the files together: the animation tracks address the bone and the look
        // by the names the skeleton gives them, and start the sequence by the name the sprite
        // gives it.
        const char* const kBone = "body";
        const char* const kLook = "look";
        const char* const kSequence = "idle";
        const char* const kCurves = "/Pondle/Curves";
        const char* const kCurveCollection = "/Pondle/Curves/GameCurves.bin";

        std::string spriteFile(const CharacterFiles& character)
        {
            XmlText xml;
            xml.open("Sprite");
            xml.open("Animation", {{"name", kSequence},
                                   {"playbackMode", "loop"},
                                   {"fps", "1"},
                                   {"loopCount", "-1"},
                                   {"atlas", character.atlas},
                                   {"textureBasePath", kTexturesFolder}});
            xml.leaf("Frame", {{"name", character.frame}});
            return xml.str();
        }

        std::string skeletonFile(const CharacterFiles& character)
        {
            XmlText xml;
            xml.open("Skeleton", {{"name", "character"}, {"curveCollection", kCurveCollection}});
            xml.open("Bone", {{"name", kBone}});
            const float scale = character.lookScale;
            // The scale is written only when it changes something. An upright character has its y
            // scale negated, which flips the picture vertically: a lookScale of 2 gives 2 across
            // and -2 down.
            if (character.upright || scale != 1.0f)
                xml.leaf("Sprite", {{"name", kLook},
                                    {"relativePath", character.sprite},
                                    {"localScale", number(scale) + " " + number(character.upright ? -scale : scale)}});
            else
                xml.leaf("Sprite", {{"name", kLook}, {"relativePath", character.sprite}});
            return xml.str();
        }

        // A skeleton's sprites show nothing until an animation starts their sequence, so every animation starts
        // the look's sequence at its first moment, looping until the next one starts it again.
        std::string animationsFile(const CharacterFiles& character)
        {
            Kelvane::AnimationWriter::File file;
            file.curveCollection = kCurveCollection;
            const Kelvane::AnimationWriter::SpriteTrack look{kLook, {{0.0f, 0.0f, kSequence, true, false}}};
            std::set<std::string> written;
            for (const CharacterAnimation& animation : character.animationList)
            {
                // Several animations may share an armature, which is written once. The first in
                // the list supplies the curves; those of later entries with the same armature are
                // ignored, though each still gets its own entry in the description.
                if (!written.insert(animation.armature).second)
                    continue;
                Kelvane::AnimationWriter::NodeTrack bone{kBone, kCurves, {}};
                // An empty curve name leaves its channel out of the track, so a bone may carry
                // rotation, scaling, both or neither.
                if (!animation.angleCurve.empty())
                    bone.curves[Kelvane::NodeAnimationTrack::CS_AngleZ] = animation.angleCurve;
                if (!animation.scaleCurve.empty())
                {
                    // One curve drives both axes, so the bone grows and shrinks without changing
                    // its proportions.
                    bone.curves[Kelvane::NodeAnimationTrack::CS_ScaleX] = animation.scaleCurve;
                    bone.curves[Kelvane::NodeAnimationTrack::CS_ScaleY] = animation.scaleCurve;
                }
                file.animations.push_back({animation.armature, 30.0f, false, {bone}, {look}});
            }
            return Kelvane::AnimationWriter::writeXml(file);
        }

        // Closes the element it opens, so the caller carries on at the same level. The description
        // uses it for the whole list and again inside each animation, giving them all the same
        // scenes.
        void writeScenes(XmlText& xml, const CharacterFiles& character)
        {
            xml.open("Scenes");
            for (const std::string& scene : character.scenes)
                xml.leaf("Scene", {{"name", scene}});
            xml.close();
        }

        std::string descriptionFile(const CharacterFiles& character)
        {
            XmlText xml;
            xml.open("AnimationList", {{"aniFiles", character.animations}});
            writeScenes(xml, character);
            xml.open("Groups");
            for (const CharacterGroup& group : character.groups)
            {
                // A group without a successor is written as a bare name. Otherwise its one
                // follow-up is nested inside, with probability 1 as there is no alternative to
                // choose from.
                if (group.next.empty())
                {
                    xml.leaf("Group", {{"name", group.name}});
                    continue;
                }
                xml.open("Group", {{"name", group.name}});
                xml.leaf("NextAnimationGroup", {{"name", group.next}, {"loops", "0"}, {"probability", "1"}});
                xml.close();
            }
            xml.close();
            xml.open("Animations");
            for (const CharacterAnimation& animation : character.animationList)
            {
                xml.open("Animation", {{"name", animation.name}, {"armatureName", animation.armature}});
                writeScenes(xml, character);
                xml.open("Groups");
                xml.leaf("Group", {{"name", animation.group}});
                xml.close();
                xml.close();
            }
            return xml.str();
        }
    } // namespace

    bool writeCharacter(ContentTree& tree, const CharacterFiles& character)
    {
        bool ok = tree.write(character.sprite, spriteFile(character));
        // The write stands before ok in each condition, so a failure does not stop the remaining
        // files from being written, yet the result is still false if any of the four failed.
        ok = tree.write(character.skeleton, skeletonFile(character)) && ok;
        ok = tree.write(character.animations, animationsFile(character)) && ok;
        return tree.write(character.description, descriptionFile(character)) && ok;
    }
} // namespace PondleContent
