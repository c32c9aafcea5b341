#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    class RenderTexture2D;
    class Texture;

    /// Transition id 3: renders the screen stack into an off-screen texture and slides that picture off one side
    /// while a mask (a texture, or a block of the cover colour) passes over the screen; at the midpoint the new
    /// screens are rendered and their picture slides in behind the mask. One continuous movement, no pause.
    class Transition_Slide : public Transition
    {
    public:
        /// Makes the render target: a 16-bit texture of the screen's pixel size with its framebuffer.
        Transition_Slide();
        /// Deletes the render target and releases the mask texture.
        ~Transition_Slide() override;

        /// Timing reset, default mask, the first half's positions and a picture of the current screens.
        void setup(float duration) override;
        /// The base keys, then "slideMaskTexture", "slideMaskSize", "color" (mask colour), "slideDirection"
        /// (0 left, 1 right, 2 up, 3 down), "slideIn", "slideOut"; then positions and picture again.
        void setup(float duration, const PropertyList& properties) override;
        unsigned int update(float dt) override;
        /// The picture and the mask at once, outside the batch, then the caption; nothing while rendering.
        void draw() override;

        /// The first half's positions, then a picture of the current screens.
        void _goIntro();
        /// The second half's positions, then a picture of the new screens.
        void _goOutro();
        /// Draws the screen stack (screens and overlays, no transitions) into the render texture.
        void _renderGameScreenToTexture();

        SharedPtr<RenderTexture2D> mRenderTexture;
        int mPixelWidth = 0;  ///< picture size in pixels
        int mPixelHeight = 0;
        float mMaxU = 1.0f;   ///< the picture's share of the power-of-two texture
        float mMaxV = 1.0f;
        int mDirection = 2;
        bool mRendering = false;
        Vector2 mScreenFrom; ///< picture centre at the start and end of the current half
        Vector2 mScreenTo;
        Vector2 mMaskFrom;   ///< mask centre at the start and end of the current half
        Vector2 mMaskTo;
        SharedPtr<Texture> mMaskTexture;
        Vector2 mMaskSize;
        Color mMaskColor = Color(0, 0, 0, 255);
        int mStage = 0; ///< 0 before the midpoint, 1 midpoint reported, 2 second half

    private:
        /// Timing, mask size and colour back to their set-up values.
        void _resetSlide(float duration);
        /// The offset from the centre to where the mask starts, for mDirection; false for an unknown direction.
        bool _slideOffset(Vector2& offset) const;
    };
}
