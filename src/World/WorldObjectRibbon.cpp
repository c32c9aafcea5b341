/*
 * Puts a level object's ribbon on screen through one RibbonSprite that it owns. The settings
 * decide once, at construction, where the picture comes from; after that the calls pass points,
 * widths, texture range and visibility straight to the sprite. Drawing reads the sprite's current
 * animation frame and narrows it to the requested part.
 */
#include <Pondle/World/WorldObjectRibbon.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Sprites/SpriteAnimation.h>
#include <Pondle/World/RibbonSprite.h>

namespace Pondle
{
    using Kelvane::Rect;
    using Kelvane::Vector2;

    namespace
    {
        RibbonSprite* makeSprite(const RibbonSettings& s)
        {
            // A texture wins over a sprite file: when both are set, the file is not read.
            if (s.texture)
                return new RibbonSprite(s.name, s.capacity, s.texture, s.minWidth, s.maxWidth, s.widthPeak,
                                        s.alphaPeak, s.animation, s.layer);
            RibbonSprite* sprite = new RibbonSprite(s.name, s.capacity, s.minWidth, s.maxWidth, s.widthPeak,
                                                    s.alphaPeak, s.layer);
            // With neither texture nor file, no animation is started here, and draw shows nothing
            // while the sprite has none.
            if (!s.spriteFile.empty())
            {
                sprite->loadFromXML(s.spriteFile, Kelvane::SharedPtr<Kelvane::Callback>());
                sprite->playAnimation(s.animation);
            }
            return sprite;
        }
    }

    WorldObjectRibbon::WorldObjectRibbon(const RibbonSettings& settings) : mSprite(makeSprite(settings))
    {
        mSprite->mScrollSpeedV = settings.scrollSpeedV;
        if (settings.fadeOutOnly)
            mSprite->setAlphaPeakPercent(settings.alphaPeak, RibbonSprite::FS_FadeOut);
    }

    // Defined here because the header only declares RibbonSprite, and unique_ptr needs the
    // complete type to delete it.
    WorldObjectRibbon::~WorldObjectRibbon() = default;

    void WorldObjectRibbon::setPoints(const std::vector<Vector2>& points)
    {
        // The new points replace the old ones. The first point the sprite refuses ends the copy,
        // so the rest of the path is dropped.
        mSprite->clearPointList();
        for (Vector2 point : points)
            if (!mSprite->addPoint(point))
                break;
    }

    void WorldObjectRibbon::setLastPoint(const Vector2& point) { mSprite->setLastPointPosition(point); }

    void WorldObjectRibbon::setTextureRange(float start, float end) { mSprite->setUVStartAndEndPercentage(start, end); }

    void WorldObjectRibbon::setWidths(float minWidth, float maxWidth)
    {
        mSprite->setMinWidth(minWidth);
        mSprite->setMaxWidth(maxWidth);
    }

    void WorldObjectRibbon::playAnimation(const std::string& name) { mSprite->playAnimation(name); }

    void WorldObjectRibbon::setVisible(bool visible) { mSprite->setVisible(visible); }

    void WorldObjectRibbon::update(float dt) { mSprite->update(dt); }

    float WorldObjectRibbon::pathLength() const { return mSprite->mTotalLength; }

    void WorldObjectRibbon::draw(Kelvane::SpriteBatch* batch, const Rect& clip)
    {
        const Kelvane::SharedPtr<Kelvane::SpriteAnimation>& animation = mSprite->getCurrentAnimation();
        if (!mSprite->isVisible() || !animation || animation->getFrames().empty())
            return;
        // The clip is a part of the current frame's own texture rectangle.
        Vector2 position;
        Vector2 size;
        float angle = 0.0f;
        Rect frame;
        // Only the frame rectangle is used afterwards; position, angle and size are outputs the
        // call requires.
        animation->projectCurrentFrame(mSprite->getWorldPosition2D(), mSprite->getWorldAngleZ(),
                                       mSprite->getWorldScale2D(), position, angle, size, frame, false);
        // Clip values are fractions of the frame: with frame x 64 and width 128, a clip x of 0.5
        // and width of 0.25 give x 128 and width 32.
        mSprite->draw(batch, Rect(frame.x + clip.x * frame.width, frame.y + clip.y * frame.height,
                                  clip.width * frame.width, clip.height * frame.height));
    }
}
