#pragma once

#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// One text in a bitmap font inside the widget's box, aligned within four paddings and shrunk to fit, over
    /// an optional background: a tiled, scrollable texture (slot 0) or a flat colour. Never takes a finger, never
    /// reports an event. Screens set the public fields and then call _setTextScale / _setTextTopLeft as needed.
    class Widget_Label : public Widget
    {
    public:
        enum VAlign : int
        {
            VA_TOP = 0,
            VA_CENTER = 1,
            VA_BOTTOM = 2
        };

        enum HAlign : int
        {
            HA_LEFT = 0,
            HA_CENTER = 1,
            HA_RIGHT = 2
        };

        /// An empty label in the "normal" font.
        Widget_Label(int id, const Vector2& position, const Vector2& size);
        /// The same over the background texture `background` (slot 0).
        Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background);
        /// A label showing `text` in the font `fontName`, with one padding fraction of the size on every side.
        Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
                     const std::string& text, const std::string& fontName, float padding, VAlign vAlign,
                     HAlign hAlign);
        /// The same with a padding fraction per side.
        Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
                     const std::string& text, const std::string& fontName, float paddingLeft, float paddingRight,
                     float paddingTop, float paddingBottom, VAlign vAlign, HAlign hAlign);
        ~Widget_Label() override;

        void setLocalPosition2D(const Vector2& position) override;
        /// Background, then the text one layer higher.
        void draw(SpriteBatch* batch) override;
        /// The size changes; the text is fitted again (it only shrinks) and placed.
        void setBaseSize(Vector2 size) override;
        /// Looks the font up again ("normal" when the label was given no font name) and lays the text out.
        void reloadFont() override;
        /// Scrolls the background by the tile animation; never fires.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The common keys, then "TextPaddingPercent[L|R|T|B]", "Tiles", "TileOffset", "TileAnimation",
        /// "TextScale", "TextAlignV", "TextAlignH", "Text".
        void setProperties(const PropertyList& properties) override;
        /// A texture in any slot resets the background rectangle to it, tiled.
        void _textureWasSet(int slot, SharedPtr<Texture> texture) override;
        bool assignFrom(const Widget& other) override;

        /// Stores the text; a non-empty one is measured, fitted from mBaseTextScale and placed.
        void setText(const std::string& text);
        /// The four paddings as fractions of the current size (left/right of the width), then fit and placement.
        void setPadding(float left, float right, float top, float bottom);
        /// Every padding as a fraction of the scaled base size; neither fit nor placement is redone.
        void setTextEdgePaddingPercentSize(float fraction);
        /// Shrinks mTextScale so the text measured at scale 1 fits the padded box.
        void _setTextScale();
        /// Places the text anchor (mTextOffset) by the alignments and paddings.
        void _setTextTopLeft();

        /// Repeats the background `tile` times per axis.
        void setTile(const Vector2& tile);
        /// Repeats it tile.x times across and as often down as keeps a tile's width-to-height ratio `aspect`.
        void setTile(const Vector2& tile, float aspect);
        /// Puts the background rectangle's origin at `origin` (texture coordinates).
        void setTileOffset(const Vector2& origin);
        /// Adds `perUpdate` to the background origin at every update (not scaled by time).
        void setTileAnimation(const Vector2& perUpdate);
        /// The background rectangle from the texture's UV range times the tile counts (origin reset).
        void _applyTile();
        /// The background's extent in texture space (the next stacked label's tile offset); slot 0 must hold a
        /// texture. Also prints the rectangle, tiles and sizes.
        Vector2 getTileOffsetBySize();

        /// "top", "bottom" (any case), else VA_CENTER.
        static VAlign stringToVAlign(const std::string& text);
        /// "left", "right" (any case), else HA_CENTER.
        static HAlign stringToHAlign(const std::string& text);

        Rect mUVRect;            ///< texture rectangle of the background
        Vector2 mTextOffset;     ///< the text anchor is world position - mTextOffset
        Vector2 mTextSize;       ///< the text measured at scale 1
        Vector2 mTile;           ///< background repeats per axis
        Vector2 mTileAnimation;  ///< added to the background origin per update
        Color mBGColor;          ///< texture tint, or the flat background colour when not white
        Color mTextColor;        ///< text colour while enabled
        float mPaddingLeft;      ///< points
        float mPaddingRight;     ///< points
        float mPaddingTop;       ///< points
        float mPaddingBottom;    ///< points
        float mBaseTextScale;    ///< the text scale asked for
        float mTextScale;        ///< the text scale in use (mBaseTextScale or less)
        VAlign mVAlign;
        HAlign mHAlign;
        std::string mText;       ///< UTF-8

    private:
        void _setDefaults();
        void _setUp(SharedPtr<Texture> background, const std::string& text, const std::string& fontName,
                    float paddingLeft, float paddingRight, float paddingTop, float paddingBottom, VAlign vAlign,
                    HAlign hAlign);
        void _measure();
    };
}
