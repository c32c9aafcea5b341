#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/ScreenManagement/Transition.h>

namespace Pondle
{
    /// The game's own screen transition (id 6): a mechanical orb gadget, its centre orb split into a top and a
    /// bottom half with arms, drawn over the screens while the screen manager swaps them at the midpoint. An open
    /// gadget (property "Open" = 1) starts closed at mid-height and its halves part along its path while it
    /// covers; otherwise the halves hold at 5 % and 95 % of the screen height. Main thread only.
    class Transition_Gadget : public Kelvane::Transition
    {
    public:
        /// Draw layers of the pieces, lowest first.
        enum DrawLayer : int
        {
            DL_OUTER_ARMS = 0,
            DL_ARMS = 1,
            DL_BOTTOM_ORB = 2,
            DL_TOP_ORB = 3,
            DL_ICON = 4,
            DL_COUNT = 5
        };

        /// One drawn piece: centre and size in screen pixels (a negative width mirrors it), which half it
        /// belongs to, and its texture.
        struct TransitionTexture
        {
            Kelvane::Vector2 position;
            Kelvane::Vector2 size;
            bool top = false;
            Kelvane::SharedPtr<Kelvane::Texture> texture;
        };

        /// The property that opens the gadget (int, 1 for open).
        static const char* const tk_open;

        Transition_Gadget();

        /// Starts over `duration` seconds, closed, along the path from below the screen to above it.
        void setup(float duration) override;
        /// setup(duration), then the engine's tk_pauseLength and tk_open when present, then the pieces.
        void setup(float duration, const Kelvane::PropertyList& properties) override;
        /// 1 before half the duration, 2 on the one update that reaches it, 3 until duration + pause, then 4.
        unsigned int update(float dt) override;
        /// Every piece, layer by layer, in the screen's pixels.
        void draw() override;

        /// The pieces of one draw layer, in the order they were built.
        const std::vector<TransitionTexture>& getPieces(DrawLayer layer) const { return mPieces[layer]; }
        const Kelvane::Vector2& getCurrentPoint() const { return mCurrentPoint; }
        bool isOpen() const { return mOpen; }

    private:
        void _buildPieces();
        void _addPiece(DrawLayer layer, const char* texture, const Kelvane::Vector2& position,
                       const Kelvane::Vector2& size, bool top);
        void _followPath(const Kelvane::Vector2& before, const Kelvane::Vector2& after);

        Kelvane::SpriteBatch mBatch;
        float mElapsed = 0.0f;
        float mDuration = 0.0f;
        float mPauseLength = 0.0f;
        bool mMidpointReached = false;
        bool mOpen = false;
        Kelvane::Vector2 mStartPoint;
        Kelvane::Vector2 mEndPoint;
        Kelvane::Vector2 mCurrentPoint;
        std::vector<TransitionTexture> mPieces[DL_COUNT]; ///< the gadget's own; built by the second setup
    };
}
