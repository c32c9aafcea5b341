#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    class Texture;

    /// Transition id 4: a camera iris. Square blades sit on the circle through the screen's corners, turn inward
    /// and shrink until they cover the screen, and open again after the midpoint. Textured when a blade texture
    /// is named, else flat greys. The common timeline, with each frame's step limited to 1/30 s.
    class Transition_Iris : public Transition
    {
    public:
        /// One blade: its anchor on the circle (points) and the direction from the screen centre to it (radians).
        struct BladeInfo
        {
            Vector2 position;
            float angle;
        };

        /// The longest step one update advances by, seconds.
        static constexpr float MAX_STEP = 1.0f / 30.0f;

        Transition_Iris();
        ~Transition_Iris() override;

        /// Timing reset, the blades placed.
        void setup(float duration) override;
        /// The base keys, then "irisBladeCount", "irisTextureName", "irisMaxAngle", "irisIn" and "irisOut".
        void setup(float duration, const PropertyList& properties) override;
        unsigned int update(float dt) override;
        /// Every blade (blending one, one-minus-source-alpha), then the caption.
        void draw() override;

        /// Places mBladeCount blades evenly on the circle, the first to the right of the centre.
        void _initBladeAnchors();

        int mBladeCount = 8;
        float mCurrentAngle = 0.0f; ///< degrees
        float mMaxAngle = 90.0f;    ///< degrees at full cover
        float mStartScale = 1.8f;   ///< blade size in half screen diagonals at no cover
        float mEndScale = 1.0f;     ///< at full cover
        float mCurrentScale = 1.0f;
        std::vector<BladeInfo> mBlades;
        SharedPtr<Texture> mBladeTexture;
        Color mBladeColors[4] = {Color::White, Color::White, Color::White, Color::White};
        Rect mBladeUV = Rect(0.0f, 0.0f, 1.0f, 1.0f);

    protected:
        void _showCovering(float t) override;
        void _showFullCover() override;
        void _showUncovering(float u) override;
    };
}
