#pragma once

#include <vector>

#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    /// Transition id 2: a grid of rectangles in the cover colour ("color") turned on in random order until they
    /// cover the screen, and off again in random order, on the common timeline.
    class Transition_Block : public Transition
    {
    public:
        /// Timing reset, a 10 x 15 grid with every block off, black cover.
        void setup(float duration) override;
        /// The base keys, then "blockDimensions" (columns, rows), "blockIn" and "blockOut".
        void setup(float duration, const PropertyList& properties) override;
        unsigned int update(float dt) override;
        /// Every block that is on (blending one, one-minus-source-alpha), then the caption.
        void draw() override;

        float mAngle = 0.0f;
        Vector2 mBlockSize;
        std::vector<bool> mBlocks; ///< which blocks are on, row by row
        int mBlockCount = 150;
        int mBlocksShown = 0; ///< blocks the current half has turned on (covering) or off (uncovering)
        int mColumns = 10;
        int mRows = 15;

    protected:
        void _showCovering(float t) override;
        void _showFullCover() override;
        void _showUncovering(float u) override;
        void _showDone() override;

    private:
        /// Resizes the grid to columns x rows, every block off (an empty grid when the product is not positive).
        void _makeGrid(int columns, int rows);
        /// Moves mBlocksShown to `target`, switching that many more blocks to `on`, chosen at random among
        /// those that are not `on` yet.
        void _switchBlocksTo(int target, bool on);
    };
}
