/*
 * Turns sprite files into drawable quads in separate stages. An XML file is split into its
 * animation elements, each element is read into plain import data without asking for a texture,
 * and an import later becomes a frame with its texture, size, angle and colour. The quad draw then
 * combines such a frame with a node's transform and a tint. The functions keep no state between
 * calls, so whatever one stage learns has to travel in its result.
 */
#include "Graphics/Sprites/SpriteFrameBuilding.h"

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>

namespace Kelvane
{
    bool readSpriteFileAnimations(FileManager::ReadFileCallbackParameters& read, int& pendingLoads,
                                  const std::function<void(const XMLDocument::Iterator&)>& loadAnimation)
    {
        if (read.result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::WARN, "Sprite file %s could not be read\n", read.path.c_str());
            return true;
        }
        XMLDocument doc(read.buffer, read.length, "Sprite");
        // The buffer is freed before the tree is walked, so nothing below may read from it.
        // Clearing the pointer in the caller's record keeps it from being used or freed a second
        // time.
        delete[] read.buffer;
        read.buffer = nullptr;
        if (!doc.mRootNode)
        {
            Logger::printf("Kelvane", Logger::WARN, "Sprite file %s is not a sprite file\n", read.path.c_str());
            return false;
        }
        const XMLDocument::Iterator root = doc.getRootIterator();
        // Every element is counted before the first load starts, so a load that completes at once cannot bring
        // the count to zero while later elements are still to come.
        for (XMLDocument::NamedIterator it = root.getChildNamedIterator("Animation"); it.mCurrentNode; ++it)
            ++pendingLoads;
        for (XMLDocument::NamedIterator it = root.getChildNamedIterator("Animation"); it.mCurrentNode; ++it)
            loadAnimation(XMLDocument::Iterator(it.mCurrentNode));
        return true;
    }

    // These are pi / 180, pi / 2 and 1 / 255. The last one brings the product of two 0 to 255
    // channels back into that range.
    static constexpr float kSpriteDegreesToRadians = 0.017453292f;
    static constexpr float kSpriteQuarterTurn = 1.5707964f;
    static constexpr float kSpriteChannelScale = 0.003921569f;

    // Unknown text is not an error and simply gives mode 0. Mode 2 is the one for which
    // SpriteInstance::update reverses its direction at the ends.
    int spriteParsePlaybackMode(const std::string& text)
    {
        const std::string lower = StringHelper::toLower(text);
        if (lower == "loop" || lower == "loops")
            return 1;
        // "pinpong" is how the content tools spell it; "pingpong" is accepted as well.
        if (lower == "pinpong" || lower == "pingpong" || text == "pingpongs")
            return 2;
        return 0;
    }

    static bool spriteRequireAttribute(const XMLDocument::Iterator& node, const char* name, Property& out,
                                       const std::string& fileName)
    {
        if (node.getAttribute(name, out))
            return true;
        Logger::printf("Kelvane", Logger::ERROR, "Sprite file %s: an Animation lacks \"%s\"\n", fileName.c_str(),
                       name);
        return false;
    }

    // Every field of the import is set, with a default where the attribute is absent. A missing
    // name stays empty instead of becoming the bare base path, because buildSpriteFrame recognises
    // a blank frame by its empty name. "repeat" counts extra showings, so repeat 2 gives a count
    // of 3.
    static void spriteReadFrame(const XMLDocument::Iterator& frame, const std::string& basePath,
                                SpriteAnimation::FrameImport& import)
    {
        Property value;
        import.name = frame.getAttribute("name", value) ? basePath + value.asString() : std::string();
        import.count = frame.getAttribute("repeat", value) ? value.asInt() + 1 : 1;
        import.offset = frame.getAttribute("offset", value) ? value.asVector2() : Vector2();
        // Degrees win when both angle attributes are present. The result is in radians either way:
        // angleDeg 90 is stored as about 1.5708.
        if (frame.getAttribute("angleDeg", value))
            import.angle = value.asFloat() * kSpriteDegreesToRadians;
        else if (frame.getAttribute("angleRad", value))
            import.angle = value.asFloat();
        else
            import.angle = 0.0f;
        import.scale = frame.getAttribute("scale", value) ? value.asVector2() : Vector2(1.0f, 1.0f);
        import.color = frame.getAttribute("color", value) ? Color::parseColorFromString(value.asString()) : Color::White;
        if (frame.getAttribute("alphaPercent", value))
        {
            // The value is used directly as a multiplier, on the colour channels as well as on
            // alpha. A factor of 0.5 turns opaque white into (127, 127, 127, 127), since 127.5 is
            // cut off by the cast.
            const float factor = value.asFloat();
            Color& c = import.color;
            c = Color(static_cast<int>(c.r * factor), static_cast<int>(c.g * factor), static_cast<int>(c.b * factor),
                      static_cast<int>(c.a * factor));
        }
    }

    bool spriteFrameRateUsable(float fps)
    {
        // Frame rates above this are no animation.
        const float maxFPS = 1000.0f;
        // Both comparisons are false for a NaN, so it is refused without a test of its own. The
        // upper limit is inclusive: 1000 passes, 0 does not.
        return fps > 0.0f && fps <= maxFPS;
    }

    // Fields are written as they are read, so after a false return `out` may be partly filled and
    // must not be used. An element without any Frame children is still accepted and leaves
    // `imports` empty.
    bool readSpriteXmlAnimation(const XMLDocument::Iterator& node, const std::string& fileName,
                                SpriteXmlAnimation& out)
    {
        Property name;
        Property mode;
        Property fps;
        Property loopCount;
        Property basePath;
        // The chain stops at the first missing attribute, which is why an element lacking several
        // of them logs only one. Only presence is tested here; the frame rate's value is judged
        // further down.
        if (!spriteRequireAttribute(node, "name", name, fileName) ||
            !spriteRequireAttribute(node, "playbackMode", mode, fileName) ||
            !spriteRequireAttribute(node, "fps", fps, fileName) ||
            !spriteRequireAttribute(node, "loopCount", loopCount, fileName) ||
            !spriteRequireAttribute(node, "textureBasePath", basePath, fileName))
            return false;
        out.name = name.asString();
        out.playbackMode = spriteParsePlaybackMode(mode.asString());
        out.fps = fps.asFloat();
        if (!spriteFrameRateUsable(out.fps))
        {
            Logger::printf("Kelvane", Logger::ERROR, "Sprite file %s: animation '%s' has an unusable fps '%s'\n",
                           fileName.c_str(), out.name.c_str(), fps.asString().c_str());
            return false;
        }
        out.loopCount = static_cast<int16_t>(loopCount.asInt());

        Property texture;
        // An atlas takes precedence when an element names both. usesAtlas records which kind of
        // name textureName holds, as the string alone does not tell.
        if (node.getAttribute("atlas", texture))
            out.usesAtlas = true;
        else if (node.getAttribute("texture", texture))
            out.usesAtlas = false;
        else
        {
            Logger::printf("Kelvane", Logger::ERROR, "Sprite file %s: animation '%s' names no atlas or texture\n",
                           fileName.c_str(), out.name.c_str());
            return false;
        }
        out.textureName = texture.asString();

        // Clearing first lets a caller reuse the same structure without frames of an earlier
        // animation staying in front. The imports keep the order of the elements in the file.
        out.imports.clear();
        for (XMLDocument::NamedIterator frame = node.getChildNamedIterator("Frame"); frame.mCurrentNode; ++frame)
        {
            SpriteAnimation::FrameImport import;
            spriteReadFrame(XMLDocument::Iterator(frame.mCurrentNode), basePath.asString(), import);
            out.imports.push_back(import);
        }
        return true;
    }

    SpriteAnimation::AnimationFrame buildSpriteFrame(const SpriteAnimation::FrameImport& import)
    {
        // A blank frame is fully transparent and has no texture, but it remains a real entry in
        // the sequence, so it can serve as a pause between images. No texture lookup is made for
        // it.
        if (import.name.empty())
            return SpriteAnimation::AnimationFrame{Vector2(), Vector2(1.0f, 1.0f), 0.0f, Color(0, 0, 0, 0),
                                                   SharedPtr<Texture>()};
        SharedPtr<Texture> texture = TextureManager::getManager()->getTexture(import.name);
        SpriteAnimation::AnimationFrame frame;
        frame.offset = import.offset;
        if (texture->getFlags() & Texture::TF_Offset)
            frame.offset += texture->getOffset();
        frame.angle = import.angle;
        // The quarter turn is added to the import's own angle, so an unrotated import of a rotated
        // texture ends up at about 1.5708 radians.
        if (texture->getFlags() & Texture::TF_Rotated)
            frame.angle += kSpriteQuarterTurn;
        // The image's own size: file textures are padded to powers of two, and the pad is not drawn.
        Vector2 size = texture->getRealSize();
        // If either side of the real size is not positive, both sides come from the full texture,
        // so the two sources are never mixed. For example, a 100 by 60 image in a 128 by 64
        // texture with scale (2, 1) gives a 200 by 60 frame, while a real size of (0, 0) would
        // give 256 by 64.
        if (size.x <= 0.0f || size.y <= 0.0f)
            size = Vector2(static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
        frame.size = size * import.scale;
        frame.color = import.color;
        frame.texture = texture;
        return frame;
    }

    Rect spriteTextureUVs(const SharedPtr<Texture>& texture)
    {
        if (!texture)
            return Rect::UnitRect;
        const Vector2 minUV = texture->getMinUV();
        // The rectangle is an origin with an extent, not two corners: UVs from (0.25, 0.5) to
        // (0.5, 1) become x 0.25, y 0.5, width 0.25, height 0.5. drawSpriteFrameQuad adds the
        // extent back to reach the far corners.
        return Rect(minUV, texture->getMaxUV() - minUV);
    }

    static unsigned char spriteTintChannel(unsigned char a, unsigned char b)
    {
        // Full white leaves the other channel as it is, and 128 with 128 gives 64, cut down from
        // 64.25. The clamp below keeps a rounding excess from wrapping round in the narrowing
        // cast.
        const int value = static_cast<int>(static_cast<float>(a) * static_cast<float>(b) * kSpriteChannelScale);
        return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }

    void drawSpriteFrameQuad(const Node& node, int layer, SpriteBatch* batch,
                             const SpriteAnimation::AnimationFrame* frame, const Color& tint)
    {
        const Rect r = frame ? spriteTextureUVs(frame->texture) : Rect::UnitRect;
        const Color frameColour = frame ? frame->color : Color::White;
        Color colour;
        colour.r = spriteTintChannel(tint.r, frameColour.r);
        colour.g = spriteTintChannel(tint.g, frameColour.g);
        colour.b = spriteTintChannel(tint.b, frameColour.b);
        colour.a = spriteTintChannel(tint.a, frameColour.a);
        const Vector2 h = frame ? frame->size * 0.5f : Vector2();
        const Vector2 o = frame ? frame->offset : Vector2();

        // Corners run top left, top right, bottom left, bottom right, with y pointing up in the
        // node's space; the UV array must keep the same order or the image is twisted. A size of
        // (20, 10) at offset (5, 0) spans x from -5 to 15 and y from -5 to 5 before the node's
        // transform is applied.
        const Vector3 corners[4] = {
            node.transformPoint(Vector3(o.x - h.x, o.y + h.y, 0.0f)),
            node.transformPoint(Vector3(o.x + h.x, o.y + h.y, 0.0f)),
            node.transformPoint(Vector3(o.x - h.x, o.y - h.y, 0.0f)),
            node.transformPoint(Vector3(o.x + h.x, o.y - h.y, 0.0f)),
        };
        const Vector2 uvs[4] = {
            Vector2(r.x, r.y + r.height),
            Vector2(r.x + r.width, r.y + r.height),
            Vector2(r.x, r.y),
            Vector2(r.x + r.width, r.y),
        };
        const Color colours[4] = {colour, colour, colour, colour};
        const SharedPtr<Texture> texture = frame ? frame->texture : SharedPtr<Texture>();
        batch->drawVertsWithDepth(node.getWorldPosition().z, layer, texture, 4, true, corners, uvs, colours,
                                  VCBM_MODULATE);
    }
}
