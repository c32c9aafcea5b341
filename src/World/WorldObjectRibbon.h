#pragma once

#include <memory>

#include <Pondle/Interactive/ObjectRibbon.h>

namespace Pondle
{
    class RibbonSprite;

    /// A level object's ribbon drawn by the world's ribbon sprite. With a texture in the settings the ribbon
    /// shows that texture as its one animation; without one it reads the settings' sprite file.
    class WorldObjectRibbon : public ObjectRibbon
    {
    public:
        explicit WorldObjectRibbon(const RibbonSettings& settings);
        ~WorldObjectRibbon() override;
        WorldObjectRibbon(const WorldObjectRibbon&) = delete;
        WorldObjectRibbon& operator=(const WorldObjectRibbon&) = delete;

        void setPoints(const std::vector<Kelvane::Vector2>& points) override;
        void setLastPoint(const Kelvane::Vector2& point) override;
        void setTextureRange(float start, float end) override;
        void setWidths(float minWidth, float maxWidth) override;
        void playAnimation(const std::string& name) override;
        void setVisible(bool visible) override;
        void update(float dt) override;
        float pathLength() const override;
        /// Nothing while hidden or without a current animation frame.
        void draw(Kelvane::SpriteBatch* batch, const Kelvane::Rect& clip) override;

        /// The sprite that draws it (owned here).
        RibbonSprite& sprite() { return *mSprite; }

    private:
        std::unique_ptr<RibbonSprite> mSprite;
    };
}
