#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/GUI/Widgets/FingerWheel.h>

namespace Pondle
{
    /// The game's number wheel: an endlessly wrapping vertical list of whole numbers drawn as cells with digit
    /// glyphs from an atlas, dragged and flicked by one finger; it coasts, slows, eases back to whole cells and
    /// reports each newly selected value (valInt; -1 for the blank entry). It carries the label kind number, so
    /// code that looks at kinds takes it for a label. The owner sets the textures, digit rectangles, paddings and
    /// the selection.
    class Widget_NumberSpinner : public Kelvane::FingerWheel
    {
    public:
        static constexpr int DIGITS = 10;

        /// A blank entry and 1 to 99, the blank selected, six cells high.
        Widget_NumberSpinner(int id, Kelvane::Vector2 position, Kelvane::Vector2 size);

        /// Cells and digits clipped to the inner box, then the frame over them.
        void draw(Kelvane::SpriteBatch* batch) override;
        /// Follows the finger or coasts, then steps the selection by whole cells; reports a new selection.
        bool update(float dt, WidgetActionRet& ret) override;
        bool assignFrom(const Kelvane::Widget& other) override;

        /// The entries: a blank (-1) when `blank`, then `min` to `max` (none when max < min); the selected index
        /// stays.
        void setRange(int min, int max, bool blank);
        /// Inner paddings as fractions of the current size.
        void setPadding(float fractionX, float fractionY);
        /// The atlas rectangle of `digit` (0 to 9; others are ignored) and its width in glyph heights.
        void setNumberRect(int digit, Kelvane::Rect uv, float width);
        /// Selects the first entry equal to `value`; nothing changes when none is.
        void setSelection(int value);
        /// The value of the selected entry (-1 for the blank).
        int getSelectedValue() const;

        Kelvane::SharedPtr<Kelvane::Texture> mFrameTexture; ///< drawn over the wheel
        Kelvane::SharedPtr<Kelvane::Texture> mCellTexture;  ///< each cell's background
        Kelvane::SharedPtr<Kelvane::Texture> mDigitTexture; ///< the digit atlas
        Kelvane::Rect mDigitRects[DIGITS];
        float mDigitWidths[DIGITS];   ///< in glyph heights
        float mVisibleCells;          ///< cells that fit the height
        int mMin;
        int mMax;
        bool mBlankEntry;
        std::vector<int> mEntries;    ///< wheel order
        int mSelected;                ///< index into mEntries
        float mDigitHeight;           ///< glyph height as a fraction of the cell height
        float mDigitSpacing;          ///< gap after each glyph, in glyph heights
        float mVelocity;              ///< points per second
        float mDecay;                 ///< factor per coasting update
        float mMinSpeed;              ///< below this the wheel stops and eases back
        float mMaxSpeed;              ///< limit while dragged
        float mOffset;                ///< the selected cell from the centre, points
        float mVerticalOffset;        ///< moves the cells and digits (not the inner box), points
        float mLastDelta;             ///< the last finger step, points
        float mPaddingX;              ///< points
        float mPaddingY;

    protected:
        void _updateFinger() override;
        void _fingerTaken(bool wentDown) override;

    private:
        /// (width, height) of one cell in points.
        Kelvane::Vector2 _getCellSize() const;
        /// `index` wrapped into the entries.
        int _wrap(int index) const;
        /// A quad of local centre (x, y) and `size`, cut to the visible band, turned by the drawing angle.
        void _drawLocalQuad(Kelvane::SpriteBatch* batch, int layer, const Kelvane::SharedPtr<Kelvane::Texture>& texture,
                            Kelvane::Vector2 local, Kelvane::Vector2 size, Kelvane::Rect uv, const Kelvane::Color& colour);
        void _drawDigits(Kelvane::SpriteBatch* batch, int layer, int value, float y, float cellHeight);
    };
}
