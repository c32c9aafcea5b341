/*
 * Offers a grid of colour swatches and reports the chosen cell. The Dimensions property builds the
 * grid, stored row by row in mSwatches; an empty mSwatches means there is no usable grid, and the
 * search, touch and drawing code test for it. Fingers and setSelection both change the selected
 * row and column and raise flags, which update turns into one report and clears. Touch handling
 * and drawing share the same cell geometry, one rotating into the widget's own axes and the other
 * out of them.
 */
#include <Kelvane/GUI/Widgets/Widget_ColorPicker.h>

#include <cmath>
#include <cstdio>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        const Color UNTEXTURED_BACKGROUND(0, 0, 0, 153);
        // A selection farther than this (squared, per RGB channel) from every swatch selects none.
        const int NEAREST_LIMIT = 1000;
        const float SELECTION_FRAME = 4.0f;
    }

    Widget_ColorPicker::Widget_ColorPicker(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_COLOR_PICKER, position, size, WO_PORTRAIT, 1),
          mRows(0),
          mColumns(0),
          mEdgePadding(0),
          mEdgeAmount(0.0f),
          mSwatchSize(0.0f, 0.0f),
          mSelectionChanged(false),
          mSelectedColumn(0),
          mSelectedRow(0),
          mFireOnUp(false),
          mFire(false),
          mIconDrawSize(1.0f, 1.0f)
    {
    }

    void Widget_ColorPicker::setProperties(const PropertyList& properties)
    {
        Widget::setProperties(properties);
        if (const Property* value = properties.getValueForKey("Dimensions"))
        {
            // Rows come first: "8:12" means 8 rows of 12 columns. Text without exactly one
            // colon-separated pair leaves the grid as it was.
            const std::vector<std::string> parts = StringHelper::split(value->asString(), ':');
            if (parts.size() == 2)
            {
                std::sscanf(parts[0].c_str(), "%i", &mRows);
                std::sscanf(parts[1].c_str(), "%i", &mColumns);
                _setupColorSwatches();
            }
        }
        if (const Property* value = properties.getValueForKey("EdgeAmount"))
            mEdgeAmount = value->asFloat();
        if (const Property* value = properties.getValueForKey("EdgePadding"))
            mEdgePadding = static_cast<int>(value->asFloat());
        if (const Property* value = properties.getValueForKey("IconDrawSize"))
            mIconDrawSize = value->asVector2();
        // Read after Dimensions, because the nearest colour is searched among the swatches that
        // exist by then.
        if (const Property* value = properties.getValueForKey("Selection"))
            setSelection(value->asColor(), true);
        if (const Property* value = properties.getValueForKey("FireOnUp"))
            mFireOnUp = value->asBool();
    }

    void Widget_ColorPicker::_setupColorSwatches()
    {
        mSwatches.clear();
        mSwatchSize = Vector2::Zero;
        // Hue and shade are spread by dividing by one less than each count, so a count of 1 would
        // divide by zero. A refused grid leaves mSwatches empty.
        if (mRows < 2 || mColumns < 2)
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "Widget_ColorPicker %d: a grid of %d x %d swatches is refused; it needs two of each\n",
                           getWidgetNameAsInt(), mRows, mColumns);
            return;
        }
        const Vector2 size = getSize();
        const float padding = static_cast<float>(2 * mEdgePadding);
        // Padding is taken off both sides: a width of 220 with padding 10 and 10 columns gives
        // swatches 20 wide.
        mSwatchSize = Vector2((size.x - padding) / static_cast<float>(mColumns),
                              (size.y - padding) / static_cast<float>(mRows));
        mSwatches.resize(static_cast<std::size_t>(mRows) * static_cast<std::size_t>(mColumns));
        for (int row = 0; row < mRows; ++row)
        {
            const float t = static_cast<float>(row) / static_cast<float>(mRows - 1);
            // Runs from -1 in the first row to 1 in the last. With 5 rows and an edge amount of
            // 0.8, row 0 gets saturation 0.2 at full value, row 2 the pure hue, and row 4 full
            // saturation at value 0.2.
            const float u = 2.0f * t - 1.0f;
            const float k = mEdgeAmount * u;
            for (int column = 0; column < mColumns; ++column)
            {
                // With 13 columns the hues are 30 degrees apart, from 0 to 330. The thirteenth
                // would be 360, the same as the first, but that column is replaced by greys.
                const float hue = static_cast<float>(column) / static_cast<float>(mColumns - 1) * 360.0f;
                float saturation = u <= 0.0f ? 1.0f + k : 1.0f;
                float value = u <= 0.0f ? 1.0f : 1.0f - k;
                if (column == mColumns - 1)
                {
                    // The last column runs from white in the first row to black in the last; with
                    // 5 rows the values are 1, 0.75, 0.5, 0.25 and 0.
                    saturation = 0.0f;
                    value = 1.0f - t;
                }
                mSwatches[static_cast<std::size_t>(row * mColumns + column)] = Color::fromHSV(hue, saturation, value);
            }
        }
    }

    // Selects the swatch nearest to the colour. On a tie the first one met wins, going down each
    // column in turn. A colour 10 off in every channel has distance 300 and can match; one 20 off
    // has 1200 and selects nothing, leaving both indices at -1.
    void Widget_ColorPicker::setSelection(const Color& colour, bool fire)
    {
        int best = NEAREST_LIMIT;
        mSelectedColumn = mSelectedRow = -1;
        if (!mSwatches.empty())
            for (int column = 0; column < mColumns; ++column)
                for (int row = 0; row < mRows; ++row)
                {
                    const Color& swatch = mSwatches[static_cast<std::size_t>(row * mColumns + column)];
                    const int dr = swatch.r - colour.r;
                    const int dg = swatch.g - colour.g;
                    const int db = swatch.b - colour.b;
                    const int distance = dr * dr + dg * dg + db * db;
                    if (distance < best)
                    {
                        best = distance;
                        mSelectedColumn = column;
                        mSelectedRow = row;
                    }
                }
        if (fire)
            mSelectionChanged = true;
    }

    bool Widget_ColorPicker::_hasSelection() const
    {
        // The indices start at 0 with no grid and are not adjusted when the grid is rebuilt, so
        // they are checked against the present grid before use as an index.
        return mSelectedColumn >= 0 && mSelectedRow >= 0 && mSelectedColumn < mColumns && mSelectedRow < mRows &&
               !mSwatches.empty();
    }

    void Widget_ColorPicker::_updateFinger(const FingerInfo& finger)
    {
        if (mSwatches.empty())
            return;
        const Vector2 size = getSize();
        const float padding = static_cast<float>(mEdgePadding);
        // The offset from the centre is turned back by the widget's orientation, so that the cells
        // can be found along unrotated axes.
        const Vector2 d = _rotated(finger.position - getWorldPosition2D(), -_orientationTurn(mOrientation));
        // With width 220, padding 10 and cells 20 wide, a finger 75 left of the centre gives (-75
        // + 100) / 20 = 1.25, which is column 1.
        const Vector2 cell = (d - Vector2(-size.x / 2.0f + padding, -size.y / 2.0f + padding)) / mSwatchSize;
        const float row = std::trunc(cell.y);
        const float column = std::trunc(cell.x);
        // A finger beyond the grid keeps the previous selection. The comparison is made in floats,
        // before the casts, since converting a float too large for an int is undefined.
        if (row < 0.0f || column < 0.0f || row >= static_cast<float>(mRows) || column >= static_cast<float>(mColumns))
            return;
        mSelectedRow = static_cast<int>(row);
        mSelectedColumn = static_cast<int>(column);
        mSelectionChanged = true;
        if (!mFireOnUp)
            mFire = true;
    }

    bool Widget_ColorPicker::update(float, WidgetActionRet& ret)
    {
        if (!mSelectionChanged && !mFire)
            return false;
        // False marks a mere change of selection, true a confirmed choice. Without mFireOnUp every
        // touch of a swatch confirms; with it, the change is reported first and the lift confirms.
        ret.valBool = mFire;
        // The index matches mSwatches, so row 2, column 3 of 12 columns gives 27. No selection
        // gives a negative number, here -13.
        ret.valInt = mSelectedColumn + static_cast<int64_t>(mSelectedRow) * mColumns;
        mSelectionChanged = mFire = false;
        return true;
    }

    bool Widget_ColorPicker::acceptNewFingerDown(int, FingerInfo* finger)
    {
        _updateFinger(*finger);
        return true;
    }

    bool Widget_ColorPicker::acceptNewFingerEntered(int, FingerInfo*)
    {
        return false;
    }

    bool Widget_ColorPicker::releaseFingerMoved(int, FingerInfo* finger)
    {
        _updateFinger(*finger);
        return false;
    }

    bool Widget_ColorPicker::releaseFingerStayed(int, FingerInfo*)
    {
        return false;
    }

    void Widget_ColorPicker::releaseFingerUp(int, FingerInfo*)
    {
        if (mFireOnUp)
            mFire = true;
    }

    bool Widget_ColorPicker::releaseFingerLeft(int, FingerInfo*)
    {
        // The finger is let go without raising mFire, so sliding off the widget does not confirm a
        // choice in the mFireOnUp mode.
        return true;
    }

    void Widget_ColorPicker::notifyFingerLost(int, FingerInfo*)
    {
    }

    void Widget_ColorPicker::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        const int layer = getLayer();
        const Vector2 size = getSize();
        const Vector2 centre = getWorldPosition2D() + mDrawOffset;
        // Untextured quads go through the batch too, so that everything keeps its drawing order.
        const auto quad = [&](int slot, int onLayer, const Vector2& at, const Vector2& extent, const Color& colour) {
            if (const SharedPtr<Texture> texture = _getTexture(slot))
                batch->drawQuad(onLayer, texture, at, angle, extent, _textureRect(texture), colour, VCBM_MODULATE);
            else
                batch->drawQuadColored(onLayer, at, angle, extent, colour);
        };
        if (const SharedPtr<Texture> background = _getTexture(0))
            batch->drawQuad(layer, background, centre, angle, size, _textureRect(background), Color::White,
                            VCBM_MODULATE);
        else
            batch->drawQuadColored(layer, centre, angle, size, UNTEXTURED_BACKGROUND);

        const float padding = static_cast<float>(mEdgePadding);
        // Centre of the cell at row 0, column 0, relative to the widget's centre: width 220,
        // padding 10 and cells 20 wide give -110 + 10 + 10 = -90.
        const Vector2 first(-size.x / 2.0f + padding + mSwatchSize.x / 2.0f, -size.y / 2.0f + padding + mSwatchSize.y / 2.0f);
        Vector2 selectedCentre = centre;
        // The emptiness test is needed because a refused grid, such as 1 x 5, keeps its counts but
        // has no swatches to index.
        for (int row = 0; row < mRows && !mSwatches.empty(); ++row)
            for (int column = 0; column < mColumns; ++column)
            {
                const Vector2 at = centre + _rotated(first + Vector2(static_cast<float>(column) * mSwatchSize.x,
                                                                     static_cast<float>(row) * mSwatchSize.y),
                                                     angle);
                if (row == mSelectedRow && column == mSelectedColumn)
                    selectedCentre = at;
                quad(1, layer, at, mSwatchSize, mSwatches[static_cast<std::size_t>(row * mColumns + column)]);
            }

        // Drawn one layer up so that neighbouring swatches do not cover the frame, which reaches
        // beyond the cell.
        if (_hasSelection())
        {
            const Color& selected = mSwatches[static_cast<std::size_t>(mSelectedRow * mColumns + mSelectedColumn)];
            if (_hasTexture(2))
                quad(2, layer + 1, selectedCentre, mSwatchSize, selected);
            else
            {
                // A white frame two points wide around the selected colour.
                batch->drawQuadColored(layer + 1, selectedCentre, angle,
                                       mSwatchSize + Vector2(SELECTION_FRAME, SELECTION_FRAME), Color::White);
                batch->drawQuadColored(layer + 1, selectedCentre, angle, mSwatchSize, selected);
            }
        }

        // The icon sits outside the widget, touching its side: for width 220 and an icon 40 wide
        // the centre is at 130, so it spans 110 to 150 before rotation.
        if (const SharedPtr<Texture> icon = _getTexture(3))
            batch->drawQuad(layer, icon,
                            centre + _rotated(Vector2((size.x + mIconDrawSize.x) / 2.0f,
                                                      (size.y - mIconDrawSize.y) / 2.0f + padding / 2.0f),
                                              angle),
                            angle, mIconDrawSize, _textureRect(icon), Color::White, VCBM_MODULATE);
    }

    bool Widget_ColorPicker::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
