/*
 * Holds the state and default behaviour that GUI controls share: placement, layer, orientation,
 * font, texture slots and answers to finger events. Position, scale and base size feed
 * _updateAABB, which caches the widget's box in mAABB, so the setters for those values recompute
 * it. A widget manager, when one is attached, is told of layers that reach its highest and of the
 * widget's destruction. The remaining helpers turn orientation, transparency and texture regions
 * into angles, colours and rectangles for drawing.
 */
#include <Kelvane/GUI/Widget.h>

#include <cmath>
#include <cstdio>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace Kelvane
{
    namespace
    {
        const float DEG_TO_RAD_WIDGET = 0.017453292f;
        // The drawing angle is worked in degrees with this factor; the orientation turns are whole degrees.
        const float RAD_TO_DEG_WIDGET = 57.2957763671875f;
    }

    const char* const Widget::DEFAULT_FONT = "normal";
    // The layout readers for toggles and moving text boxes multiply this into the scale they
    // store, so changing it later does not alter a scale already read.
    float Widget::sTextScale = 1.0f;

    // The keys are matched exactly, including case, by getWidgetTypeFromString. A new kind needs
    // an entry here before it can be found by name.
    const std::map<std::string, WidgetType> Widget::widgetEnumMap = {
        {"WT_CLASSIC_CONTROLS", WT_CLASSIC_CONTROLS},
        {"WT_PUSH_BUTTON", WT_PUSH_BUTTON},
        {"WT_TIMED_BUTTON", WT_TIMED_BUTTON},
        {"WT_SPINNER", WT_SPINNER},
        {"WT_COLOR_PICKER", WT_COLOR_PICKER},
        {"WT_ICON_LIST", WT_ICON_LIST},
        {"WT_CANVAS", WT_CANVAS},
        {"WT_MANIPULATOR", WT_MANIPULATOR},
        {"WT_TOGGLE", WT_TOGGLE},
        {"WT_SLIDER", WT_SLIDER},
        {"WT_LABEL", WT_LABEL},
        {"WT_PROGRESS_BAR", WT_PROGRESS_BAR},
        {"WT_MOVING_TEXT_BOX", WT_MOVING_TEXT_BOX},
        {"WT_SLIDEWHEEL", WT_SLIDEWHEEL},
        {"WT_SCROLLABLE_SET", WT_SCROLLABLE_SET},
        {"WT_SCROLLABLE_GROUP", WT_SCROLLABLE_GROUP},
        {"WT_GROUP", WT_GROUP},
        {"WT_FINGER_CATCHER", WT_FINGER_CATCHER},
        {"WT_SCORE_COUNTER", WT_SCORE_COUNTER},
        {"WT_SCROLLABLE_CAMERA", WT_SCROLLABLE_CAMERA},
        {"WT_ANIMATION", WT_ANIMATION},
    };

    // Case does not matter, and text that matches none of the three names, including an empty
    // string, means WO_PORTRAIT.
    WidgetOrientation stringToWidgetOrientation(const std::string& text)
    {
        const std::string lower = StringHelper::toLower(text);
        if (lower == "portraitdown")
            return WO_PORTRAIT_DOWN;
        if (lower == "landscapedown")
            return WO_LANDSCAPE_DOWN;
        if (lower == "landscapeup")
            return WO_LANDSCAPE_UP;
        return WO_PORTRAIT;
    }

    // The id becomes the node's name as text, which getWidgetNameAsInt reads back. Four empty
    // texture slots exist from the start, and there is no manager yet, so setting the layer here
    // affects only this widget.
    Widget::Widget(int id, unsigned int type, Vector2 position, Vector2 size, WidgetOrientation orientation,
                   int layer)
        : DrawableNode(StringHelper::intToStr(id), -1),
          mType(type),
          mOrientation(orientation),
          mEnabled(true),
          mBaseSize(size),
          mAABB(),
          mSnapCentre(0),
          mAllowCustomize(true),
          mInteractionRect(),
          mInteractionTopLeft(0.0f, 0.0f),
          mInteractionBottomRight(1.0f, 1.0f),
          mWidgetMgr(nullptr),
          mFontName(),
          mFont(nullptr),
          mDrawOffset(0.0f, 0.0f),
          mTransparency(1.0f),
          mTextures(4)
    {
        // Qualified calls: the kind is not constructed yet, and these are the versions that run anyway.
        Widget::setLayer(layer);
        // Both calls below recompute the box from the base size, orientation and interaction
        // rectangle, so those members have to be initialised before this point.
        Widget::setLocalPosition2D(position);
        Widget::setLocalScale2D(Vector2(1.0f, 1.0f));
    }

    // The copy keeps the manager pointer, so its own destruction is reported to that manager too.
    // Textures are held through shared pointers, so both widgets refer to the same texture
    // objects.
    Widget::Widget(const Widget& other)
        : DrawableNode(other),
          mType(other.mType),
          mOrientation(other.mOrientation),
          mEnabled(other.mEnabled),
          mBaseSize(other.mBaseSize),
          mAABB(other.mAABB),
          mSnapCentre(other.mSnapCentre),
          mAllowCustomize(other.mAllowCustomize),
          mInteractionRect(other.mInteractionRect),
          mInteractionTopLeft(other.mInteractionTopLeft),
          mInteractionBottomRight(other.mInteractionBottomRight),
          mWidgetMgr(other.mWidgetMgr),
          mFontName(other.mFontName),
          mFont(other.mFont),
          mDrawOffset(other.mDrawOffset),
          mTransparency(other.mTransparency),
          mTextures(other.mTextures)
    {
        // A copy is not linked anywhere: links copied from a linked widget would name a parent that does not
        // list it.
        mParent = mFirstChild = mNextSibling = nullptr;
    }

    // Takes over the look and settings of the other widget but keeps this one's place in the tree,
    // its tag and its manager.
    Widget& Widget::operator=(const Widget& other)
    {
        if (this == &other)
            return *this;
        // The base class assignment may overwrite the links and the tag, so they are saved first
        // and put back after it. Without this the widget would point into the other widget's tree.
        PCSNode* const parent = mParent;
        PCSNode* const firstChild = mFirstChild;
        PCSNode* const nextSibling = mNextSibling;
        const int tag = mID;
        DrawableNode::operator=(other);
        mParent = parent;
        mFirstChild = firstChild;
        mNextSibling = nextSibling;
        mID = tag;
        mType = other.mType;
        mOrientation = other.mOrientation;
        mEnabled = other.mEnabled;
        mBaseSize = other.mBaseSize;
        mAABB = other.mAABB;
        mSnapCentre = other.mSnapCentre;
        mAllowCustomize = other.mAllowCustomize;
        mInteractionRect = other.mInteractionRect;
        mInteractionTopLeft = other.mInteractionTopLeft;
        mInteractionBottomRight = other.mInteractionBottomRight;
        mFontName = other.mFontName;
        mFont = other.mFont;
        mDrawOffset = other.mDrawOffset;
        mTransparency = other.mTransparency;
        mTextures = other.mTextures;
        return *this;
    }

    Widget::~Widget()
    {
        // Parts belonging to a derived kind are already destroyed at this point, so a virtual call
        // on the pointer passed here reaches only Widget's version.
        if (mWidgetMgr)
            mWidgetMgr->_widgetDestroyed(this);
    }

    // This setter and the two after it repeat the node's own change and then refresh mAABB, which
    // would otherwise keep describing the old place or scale.
    void Widget::setLocalPosition2D(const Vector2& position)
    {
        Node::setLocalPosition2D(position);
        _updateAABB();
    }

    void Widget::setLocalScale2D(const Vector2& scale)
    {
        Node::setLocalScale2D(scale);
        _updateAABB();
    }

    void Widget::applyPositionOffset2D(const Vector2& offset)
    {
        Node::applyPositionOffset2D(offset);
        _updateAABB();
    }

    void Widget::setLayer(int layer)
    {
        mLayer = layer;
        // Keeps the manager's value one above the layers set through here: layer 7 against a value
        // of 5 makes it 8. Lowering a layer never brings it back down.
        if (mWidgetMgr && layer >= mWidgetMgr->mHighestLayer)
            mWidgetMgr->mHighestLayer = layer + 1;
    }

    void Widget::setVisible(bool visible)
    {
        mVisible = visible;
    }

    void Widget::draw(SpriteBatch*)
    {
    }

    void Widget::setBaseSize(Vector2 size)
    {
        mBaseSize = size;
        _updateAABB();
    }

    // Takes degrees while the node stores radians, so 90 is passed on as about 1.5708. The
    // orientation's own turn is not included; _getAngle adds it.
    void Widget::setRotation(float degrees)
    {
        setLocalAngleZ(degrees * DEG_TO_RAD_WIDGET);
    }

    void Widget::setEnabled(bool enabled)
    {
        mEnabled = enabled;
    }

    void Widget::reset()
    {
    }

    void Widget::setFont(const std::string& name)
    {
        // The name is kept as well as the font, so that reloadFont can look the font up again
        // later without being told which one.
        mFontName = name;
        reloadFont();
    }

    void Widget::reloadFont()
    {
        mFont = FontManager::getInstancePtr()->getFont(mFontName);
    }

    // The base widget does nothing per frame and leaves the action result untouched.
    bool Widget::update(float, WidgetActionRet&)
    {
        return false;
    }

    // Only keys that are present change anything, so a partial list leaves the other settings
    // alone. The switches are on for the integer 1 alone; a value of 2 turns them off.
    void Widget::setProperties(const PropertyList& properties)
    {
        if (const Property* value = properties.getValueForKey("Orientation"))
            mOrientation = stringToWidgetOrientation(value->asString());
        if (const Property* value = properties.getValueForKey("Visible"))
            mVisible = value->asInt() == 1;
        if (const Property* value = properties.getValueForKey("Enabled"))
            mEnabled = value->asInt() == 1;
        if (const Property* value = properties.getValueForKey("AllowCustomize"))
            mAllowCustomize = value->asInt() == 1;
        if (const Property* value = properties.getValueForKey("Font"))
            setFont(value->asString());
        if (const Property* value = properties.getValueForKey("Transparency"))
            mTransparency = value->asFloat();
        if (const Property* value = properties.getValueForKey("Textures"))
        {
            // The place in the list is the slot number: "a,b,c" fills slots 0, 1 and 2. Slots
            // beyond the end of the list keep the textures they had.
            const std::vector<std::string> names = StringHelper::split(value->asString(), ',');
            for (std::size_t i = 0; i < names.size(); ++i)
                _setTexture(static_cast<int>(i), TextureManager::getManager()->getTexture(
                                                     names[i], SharedPtr<Callback>(),
                                                     FileManager::PP_PlatformSpecific, false));
        }
    }

    // By default new fingers are refused, and the release questions further down are answered with
    // true. A kind that wants to follow a finger has to override both sides.
    bool Widget::acceptNewFingerDown(int, FingerInfo*)
    {
        return false;
    }

    bool Widget::acceptNewFingerEntered(int, FingerInfo*)
    {
        return false;
    }

    bool Widget::releaseFingerMoved(int, FingerInfo*)
    {
        return true;
    }

    bool Widget::releaseFingerStayed(int, FingerInfo*)
    {
        return true;
    }

    void Widget::releaseFingerUp(int, FingerInfo*)
    {
    }

    bool Widget::releaseFingerLeft(int, FingerInfo*)
    {
        return true;
    }

    void Widget::notifyFingerLost(int, FingerInfo*)
    {
    }

    void Widget::notifyFingerEnded(int)
    {
    }

    void Widget::_textureWasSet(int, SharedPtr<Texture>)
    {
    }

    void Widget::notifyWidgetDestroyed(Widget*)
    {
    }

    bool Widget::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }

    // The %i format takes the base from the prefix, so "12" gives 12 but "0x10" gives 16 and "010"
    // gives 8. A name that does not start with a number gives 0, the same as a widget named "0".
    int Widget::getWidgetNameAsInt() const
    {
        int id = 0;
        if (std::sscanf(getName(), "%i", &id) != 1)
            return 0;
        return id;
    }

    // On an unknown name the type argument is left as it was, so the return value must be checked
    // before using it.
    bool Widget::getWidgetTypeFromString(const std::string& name, WidgetType& type)
    {
        const auto found = widgetEnumMap.find(name);
        if (found == widgetEnumMap.end())
            return false;
        type = found->second;
        return true;
    }

    // Width and height are scaled separately, and the result is not swapped for landscape
    // orientations; _updateAABB does that swap for itself.
    Vector2 Widget::getSize() const
    {
        return getWorldScale2D() * mBaseSize;
    }

    // Builds the box around the world centre. With centre (100, 50) and size (40, 20), portrait
    // gives (80, 40) to (120, 60), while landscape swaps the half extents and gives (90, 30) to
    // (110, 70).
    void Widget::_updateAABB()
    {
        const Vector2 size = getSize();
        Vector2 half = size * 0.5f;
        if (mOrientation == WO_LANDSCAPE_DOWN || mOrientation == WO_LANDSCAPE_UP)
            half = Vector2(half.y, half.x);
        const Vector2 centre = getWorldPosition2D();
        Vector2 min = centre - half;
        Vector2 max = centre + half;
        // A valid interaction rectangle replaces the whole box with a part of it. In the portrait
        // case above, fractions (0, 0) to (0.5, 1) give (80, 40) to (100, 60).
        if (mInteractionRect.isValid())
        {
            // Corners are fractions of the unswapped size, measured from the (possibly swapped) box's corner.
            max = min + mInteractionRect.max * size;
            // The lower corner has to be moved last, because the upper one is measured from its
            // original value.
            min = min + mInteractionRect.min * size;
        }
        mAABB = AABB(min, max);
    }

    // Adds the orientation's turn to the world angle and returns radians. A world angle of 100
    // degrees in WO_LANDSCAPE_DOWN makes 370, which is brought back to 10.
    float Widget::_getAngle() const
    {
        float base = 90.0f;
        switch (mOrientation)
        {
        case WO_LANDSCAPE_DOWN:
            base = 270.0f;
            break;
        case WO_PORTRAIT:
            base = 0.0f;
            break;
        case WO_PORTRAIT_DOWN:
            base = 180.0f;
            break;
        // WO_LANDSCAPE_UP has no case of its own and keeps the starting value of 90.
        default:
            break;
        }
        float degrees = getWorldAngleZ() * RAD_TO_DEG_WIDGET + base;
        // Takes off or adds one turn at most, so a world angle several turns away stays outside 0
        // to 360. Exactly 360 is also left as it is.
        if (degrees > 360.0f)
            degrees -= 360.0f;
        else if (degrees < 0.0f)
            degrees += 360.0f;
        return degrees * DEG_TO_RAD_WIDGET;
    }

    void Widget::setTexture(int slot, SharedPtr<Texture> texture)
    {
        _setTexture(slot, texture);
    }

    SharedPtr<Texture> Widget::getTexture(int slot) const
    {
        return _getTexture(slot);
    }

    // Setting slot 6 when there are four grows the list to seven, with empty pointers in between.
    // The slot must not be negative: unlike the getter, this does not check for it.
    void Widget::_setTexture(int slot, SharedPtr<Texture> texture)
    {
        while (slot >= static_cast<int>(mTextures.size()))
            mTextures.emplace_back();
        mTextures[static_cast<std::size_t>(slot)] = texture;
        // The hook runs after the texture is stored, so an override that reads the slot already
        // sees the new one.
        _textureWasSet(slot, texture);
    }

    // A slot outside the list gives an empty pointer rather than an error, so callers have to test
    // the result before using it.
    SharedPtr<Texture> Widget::_getTexture(int slot) const
    {
        if (slot < 0 || slot >= static_cast<int>(mTextures.size()))
            return SharedPtr<Texture>();
        return mTextures[static_cast<std::size_t>(slot)];
    }

    bool Widget::_hasTexture(int slot) const
    {
        return slot >= 0 && slot < static_cast<int>(mTextures.size()) &&
               mTextures[static_cast<std::size_t>(slot)].get() != nullptr;
    }

    // Either corner can be set first, since each setter rebuilds the rectangle from both stored
    // corners. mAABB is not refreshed here, so call _updateAABB once the corners are in place.
    void Widget::setInteractionTopLeft(const Vector2& corner)
    {
        mInteractionTopLeft = corner;
        mInteractionRect = AABB(mInteractionTopLeft, mInteractionBottomRight);
    }

    void Widget::setInteractionBottomRight(const Vector2& corner)
    {
        mInteractionBottomRight = corner;
        mInteractionRect = AABB(mInteractionTopLeft, mInteractionBottomRight);
    }

    // Scales the colour channels as well as alpha. The cast drops the fraction, so 255 at a
    // transparency of 0.5 becomes 127.
    Color Widget::_transparent(const Color& colour) const
    {
        // The int constructor limits each channel to 0..255.
        const auto channel = [this](unsigned char value) {
            return static_cast<int>(static_cast<float>(value) * mTransparency);
        };
        return Color(channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a));
    }

    // The rectangle is a corner and an extent, not two corners: UVs from (0.25, 0.5) to (0.75, 1)
    // give an extent of (0.5, 0.5). Without a texture it is a default Rect.
    Rect Widget::_textureRect(const SharedPtr<Texture>& texture)
    {
        if (!texture.get())
            return Rect();
        return Rect(texture->getMinUV(), texture->getMaxUV() - texture->getMinUV());
    }

    void Widget::_setCachedTexture(SharedPtr<Texture>& slot, Rect& uv, const SharedPtr<Texture>& texture)
    {
        slot = texture;
        // Passing an empty texture clears the slot but leaves the previous UV rectangle in place,
        // so drawing code must test the texture and not the rectangle.
        if (texture)
            uv = _textureRect(texture);
    }

    // The same turns that _getAngle adds, already in radians and without the node's own angle.
    float Widget::_orientationTurn(WidgetOrientation orientation)
    {
        switch (orientation)
        {
        case WO_PORTRAIT_DOWN:
            return MathConstants::PI;
        case WO_LANDSCAPE_DOWN:
            return 1.5f * MathConstants::PI;
        case WO_LANDSCAPE_UP:
            return 0.5f * MathConstants::PI;
        default:
            return 0.0f;
        }
    }

    // The usual rotation about the origin: (1, 0) turned by half of pi becomes (0, 1), apart from
    // rounding.
    Vector2 Widget::_rotated(const Vector2& v, float radians)
    {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
    }

    // The batch must already be started, and it is running in BM_OPTIMAL_LAYERED afterwards,
    // whichever mode it had before.
    void Widget::_flushBatch(SpriteBatch* batch)
    {
        batch->flush();
        batch->start(SpriteBatch::BM_OPTIMAL_LAYERED);
    }
}
