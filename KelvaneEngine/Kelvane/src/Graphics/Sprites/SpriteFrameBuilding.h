#pragma once

// Pieces shared by the sprite classes (Sprite, SpriteCore, SpriteAnimationSequence, SpriteInstance): reading a
// sprite file and its "Animation" elements, turning a frame as read into a frame as drawn, and the quad draw.

#include <functional>
#include <string>
#include <vector>

#include <Kelvane/Graphics/Sprites/SpriteAnimation.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class Node;
    class SpriteBatch;

    /// An "Animation" element as read, before any texture is asked for.
    struct SpriteXmlAnimation
    {
        std::string name;
        int playbackMode = 0;
        float fps = 1.0f;
        int16_t loopCount = -1;
        bool usesAtlas = false;
        std::string textureName; ///< the atlas (image list) or the texture to load first
        std::vector<SpriteAnimation::FrameImport> imports;
    };

    /// Takes a sprite file read by the file manager (freeing its buffer): counts every "Animation" element into
    /// `pendingLoads`, then hands each to `loadAnimation`. A failed read is logged and answers true, since no load
    /// was started; false, with a log line, when the file was read but is not a sprite file.
    bool readSpriteFileAnimations(FileManager::ReadFileCallbackParameters& read, int& pendingLoads,
                                  const std::function<void(const XMLDocument::Iterator&)>& loadAnimation);

    /// "loop"/"loops" (any case) 1; "pinpong" (any case) or exactly "pingpongs" 2; anything else 0.
    int spriteParsePlaybackMode(const std::string& text);

    /// The clock turns time times the rate into a frame number: a rate that is not a number, not positive or
    /// beyond any display would make that conversion undefined, so a file carrying one is unreadable.
    bool spriteFrameRateUsable(float fps);

    /// Reads the element; false with one log line naming `fileName` when a required attribute is missing, the
    /// frame rate is unusable, or it names neither an atlas nor a texture.
    bool readSpriteXmlAnimation(const XMLDocument::Iterator& node, const std::string& fileName,
                                SpriteXmlAnimation& out);

    /// A frame of texture `name` (TextureManager::getTexture) placed by the import; a blank frame for no name.
    SpriteAnimation::AnimationFrame buildSpriteFrame(const SpriteAnimation::FrameImport& import);

    /// The texture's UV rectangle (minimum UV, maximum - minimum); (0, 0, 1, 1) without a texture.
    Rect spriteTextureUVs(const SharedPtr<Texture>& texture);

    /// Queues the sprite quad of `frame` (null: a (0, 0) quad at the origin, untextured) for `node` with
    /// `tint` multiplied into the frame's colour, at the node's world z, on `layer`, blend mode 0.
    void drawSpriteFrameQuad(const Node& node, int layer, SpriteBatch* batch,
                             const SpriteAnimation::AnimationFrame* frame, const Color& tint);
}
