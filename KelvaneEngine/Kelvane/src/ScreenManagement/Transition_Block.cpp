/*
 * Covers the screen with a grid of coloured blocks that appear in random order, then removes them
 * in random order. Elapsed time goes through the common timeline, whose covering and uncovering
 * shares become target counts of switched blocks. mBlocks says which cells are drawn, and
 * mBlocksShown counts the switches made so far in the current half.
 */
#include <Kelvane/ScreenManagement/Transition_Block.h>

#include <cstdlib>

#include <GLES/gl.h>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>

namespace Kelvane
{
    void Transition_Block::setup(float duration)
    {
        _resetTimeline(duration);
        mAngle = 0.0f;
        mColor = Color(0, 0, 0, 255);
        _makeGrid(10, 15);
    }

    void Transition_Block::setup(float duration, const PropertyList& properties)
    {
        setup(duration);
        Transition::setup(duration, properties);
        if (const Property* dimensions = properties.getValueForKey(tk_blockDimensions))
        {
            const Vector2 grid = dimensions->asVector2();
            _makeGrid(static_cast<int>(grid.x), static_cast<int>(grid.y));
        }
        if (const Property* in = properties.getValueForKey(tk_blockIn))
            mIn = in->asInt() == 1;
        if (const Property* out = properties.getValueForKey(tk_blockOut))
            mOut = out->asInt() == 1;
    }

    void Transition_Block::_makeGrid(int columns, int rows)
    {
        mColumns = columns;
        mRows = rows;
        const Vector2& screen = ScreenCoord::sScreenSize;
        mBlockSize = Vector2(columns != 0 ? screen.x / static_cast<float>(columns) : 0.0f,
                             rows != 0 ? screen.y / static_cast<float>(rows) : 0.0f);
        const int count = columns * rows;
        mBlockCount = count > 0 ? count : 0;
        mBlocks.assign(static_cast<std::size_t>(mBlockCount), false);
        mBlocksShown = 0;
    }

    unsigned int Transition_Block::update(float dt)
    {
        mElapsed += dt;
        return _stepCommonTimeline();
    }

    void Transition_Block::_switchBlocksTo(int target, bool on)
    {
        // Switches just the shortfall: with 150 blocks and t = 0.5 the target is 75, so if 60 are
        // already on, 15 more follow. A target no higher than the count so far changes nothing.
        int n = target - mBlocksShown;
        if (n < 1 || mBlockCount == 0)
            return;
        mBlocksShown = target;
        for (; n > 0; --n)
        {
            // Picks again until it hits a block not yet in the wanted state, which ends only if
            // one exists; the target must therefore not exceed mBlockCount, and the count must
            // match the flags.
            std::size_t r = 0;
            do
                r = static_cast<std::size_t>(std::rand() % mBlockCount);
            while (mBlocks[r] == on);
            mBlocks[r] = on;
        }
    }

    void Transition_Block::_showCovering(float t)
    {
        _switchBlocksTo(static_cast<int>(static_cast<float>(mBlockCount) * t), true);
    }

    void Transition_Block::_showFullCover()
    {
        mBlocks.assign(mBlocks.size(), true);
        // The uncovering counts blocks switched off, so it has to start from zero with all of them
        // on.
        mBlocksShown = 0;
    }

    void Transition_Block::_showUncovering(float u)
    {
        _switchBlocksTo(static_cast<int>(static_cast<float>(mBlockCount) * u), false);
    }

    void Transition_Block::_showDone()
    {
        mBlocks.assign(mBlocks.size(), false);
    }

    void Transition_Block::draw()
    {
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _beginDraw();
        for (int i = 0; i < mBlockCount; ++i)
        {
            if (!mBlocks[static_cast<std::size_t>(i)])
                continue;
            // Cells run row by row: with 10 columns, i = 23 is column 3, row 2. A grid with zero
            // columns has no blocks, so the division by mColumns is not reached.
            const float column = static_cast<float>(i % mColumns);
            const float row = static_cast<float>(i / mColumns);
            const Vector2 centre = ScreenCoord((column + 0.5f) / static_cast<float>(mColumns),
                                               (row + 0.5f) / static_cast<float>(mRows), 0.0f, 0.0f)
                                       .toScreen();
            mSpriteBatch.drawQuadColored(centre, mAngle, mBlockSize, mColor);
        }
        _endDraw();
    }
}
