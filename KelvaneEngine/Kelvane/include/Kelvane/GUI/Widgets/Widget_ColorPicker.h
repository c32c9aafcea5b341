#pragma once

#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// A grid of colour swatches made from hue, saturation and value (the last column a grey ramp from white
    /// to black) over a background (texture slot 0; slot 1 the swatch, slot 2 the selected swatch, slot 3 an
    /// icon beside the grid). A finger picks the swatch under it, also while dragging; each pick is reported
    /// (valInt the swatch index, row-major; valBool 1 when final). With fire-on-up the swatches passed are
    /// reported with valBool 0 and the lift reports the last one with 1.
    class Widget_ColorPicker : public Widget
    {
    public:
        Widget_ColorPicker(int id, Vector2 position, Vector2 size);

        /// Background, swatches, the selection frame one layer higher, the icon.
        void draw(SpriteBatch* batch) override;
        /// Reports a pick once.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The common keys, then "Dimensions" ("rows:columns", rebuilds the swatches), "EdgeAmount",
        /// "EdgePadding", "IconDrawSize", "Selection" (a colour, reported), "FireOnUp".
        void setProperties(const PropertyList& properties) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        /// Sizes and colours the swatches for the current rows, columns, edge amount and padding. A grid of fewer
        /// than two rows or columns is refused with a log line and left empty.
        void _setupColorSwatches();
        /// Selects the swatch nearest to `colour` (none when no swatch is within a squared distance of 1000);
        /// with `fire` the selection is reported.
        void setSelection(const Color& colour, bool fire);

        int mRows;
        int mColumns;
        std::vector<Color> mSwatches; ///< row-major: index = row x mColumns + column
        int mEdgePadding;             ///< points between the box edge and the grid
        float mEdgeAmount;            ///< how far the top and bottom rows move from the pure colour, 0..1
        Vector2 mSwatchSize;
        bool mSelectionChanged;
        int mSelectedColumn;          ///< -1 for none
        int mSelectedRow;             ///< -1 for none
        bool mFireOnUp;
        bool mFire;                   ///< a final pick waits to be reported
        Vector2 mIconDrawSize;

    private:
        /// Picks the swatch under the finger.
        void _updateFinger(const FingerInfo& finger);
        bool _hasSelection() const;
    };
}
