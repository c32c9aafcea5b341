// The layout attributes of the controls and displays beyond labels, buttons and sliders.

#include <Kelvane/GUI/WidgetHelper.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/GUI/Widgets/Widget_ColorPicker.h>
#include <Kelvane/GUI/Widgets/Widget_IconList.h>
#include <Kelvane/GUI/Widgets/Widget_MovingTextBox.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_SlideWheel.h>
#include <Kelvane/GUI/Widgets/Widget_Spinner.h>
#include <Kelvane/GUI/Widgets/Widget_TimedButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace Kelvane
{
    namespace
    {
        // The progress bar's step when the layout has no repeatStep attribute.
        const float DEFAULT_REPEAT_STEP = 0.1f;
    }

    // Fills the sides in the order left, right, top, bottom, which is the order setPadding
    // receives them in. One attribute for all sides takes precedence over the separate ones.
    // Callers here pass the same word for both names, so "fillPadding" sets every side and
    // "fillPaddingL" only the left.
    void WidgetHelper::_readSidePaddings(xmlNode* element, const std::string& all, const std::string& prefix,
                                         float sides[4])
    {
        if (_hasAttribute(element, all))
        {
            sides[0] = sides[1] = sides[2] = sides[3] = _parseFloat(element, all);
            return;
        }
        sides[0] = sides[1] = sides[2] = sides[3] = 0.0f;
        // The left side decides whether separate paddings are read at all. If only the other sides
        // are given, they stay 0 and nothing is logged.
        if (!_hasAttribute(element, prefix + "L"))
            return;
        const char* const suffixes[4] = {"L", "R", "T", "B"};
        bool complete = true;
        for (int i = 0; i < 4; ++i)
        {
            // A missing side is read as 0 and still used. The flag only leads to the message after
            // the loop, so one error covers however many sides are missing.
            complete = complete && _hasAttribute(element, prefix + suffixes[i]);
            sides[i] = _parseFloat(element, prefix + suffixes[i]);
        }
        if (!complete)
            Logger::printf("Kelvane", Logger::ERROR,
                           "ERROR: To use separate padding for each side, you must assign padding to every side (%s)\n",
                           prefix.c_str());
    }

    // These values are written whether or not the attributes exist, so an element without maxTime
    // sets the time to 0 instead of keeping the old one.
    void WidgetHelper::_updateWidgetTimedButton(xmlNode* element, Widget_TimedButton* button)
    {
        button->setActiveTexture(_getTexture(_parseString(element, "texActiveName")));
        button->setInactiveTexture(_getTexture(_parseString(element, "texInactiveName")));
        button->mMaxTime = _parseFloat(element, "maxTime");
    }

    // Both thresholds keep their current values unless the layout names them, because a missing
    // number would read as 0.
    void WidgetHelper::_updateWidgetCanvas(xmlNode* element, Widget_Canvas* canvas)
    {
        if (_hasAttribute(element, "tapDuration"))
            canvas->mTapDuration = _parseFloat(element, "tapDuration");
        if (_hasAttribute(element, "tapDistance"))
            canvas->mTapThreshold = _parseFloat(element, "tapDistance");
    }

    // Each setting is changed only if its attribute is present, so an element can adjust a few
    // things on a toggle that is already set up and leave the rest alone.
    void WidgetHelper::_updateWidgetToggle(xmlNode* element, Widget_Toggle* toggle)
    {
        if (_hasAttribute(element, "font"))
            toggle->setFont(_parseString(element, "font"));
        if (_hasAttribute(element, "textOn"))
            toggle->mTextOn = _parseString(element, "textOn");
        if (_hasAttribute(element, "textOff"))
            toggle->mTextOff = _parseString(element, "textOff");
        if (_hasAttribute(element, "texOnName"))
            toggle->setTextureOn(_getTexture(_parseString(element, "texOnName")));
        if (_hasAttribute(element, "texOffName"))
            toggle->setTextureOff(_getTexture(_parseString(element, "texOffName")));
        // Case is ignored, and a value other than "leftright" selects the stacked arrangement.
        if (_hasAttribute(element, "align"))
            toggle->mAlign = StringHelper::toLower(_parseString(element, "align")) == "leftright"
                                 ? Widget_Toggle::TA_LEFT_RIGHT
                                 : Widget_Toggle::TA_STACKED;
        if (_hasAttribute(element, "interactionRectTopLeft"))
            toggle->setInteractionTopLeft(_parsePair(element, "interactionRectTopLeft"));
        if (_hasAttribute(element, "interactionRectBottomRight"))
            toggle->setInteractionBottomRight(_parsePair(element, "interactionRectBottomRight"));
        // The corner setters store fractions without touching the cached box. It is rebuilt once
        // here, after both corners have been read, so that the new area takes effect.
        toggle->_updateAABB();
        if (_hasAttribute(element, "textColorRGB"))
            toggle->mTextColor = _parseColor(element, "textColorRGB");
        if (_hasAttribute(element, "textScale"))
        {
            const float scale = _parseFloat(element, "textScale");
            // A scale that is 0 or unreadable counts as 1. With a shared scale of 2, "1.5" stores
            // 3 and "0" stores 2.
            toggle->mTextScale = (scale != 0.0f ? scale : 1.0f) * Widget::sTextScale;
        }
        if (_hasAttribute(element, "startOn"))
            toggle->mOn = _parseBool(element, "startOn");
        if (_hasAttribute(element, "resetDelay"))
            toggle->setResetDelay(_parseFloat(element, "resetDelay"));
        if (_hasAttribute(element, "sound"))
            toggle->mSoundGroup = _parseInt(element, "sound");
    }

    void WidgetHelper::_updateWidgetProgressBar(xmlNode* element, Widget_ProgressBar* bar)
    {
        std::vector<std::string> names;
        _getTextureNames(element, names);
        // Only the first two names are used, for slots 0 and 1. With fewer names the remaining
        // slots keep their textures.
        for (std::size_t slot = 0; slot < names.size() && slot < 2; ++slot)
            bar->setTexture(static_cast<int>(slot), _getTexture(names[slot]));
        float sides[4];
        _readSidePaddings(element, "fillPadding", "fillPadding", sides);
        bar->setPadding(sides[0], sides[1], sides[2], sides[3]);
        // Compared as written: the layouts name only these two modes and mean revealing by anything else.
        const std::string mode = _parseString(element, "fillMode");
        bar->mFillMode = mode == "stretch"  ? Widget_ProgressBar::FM_STRETCH
                         : mode == "repeat" ? Widget_ProgressBar::FM_REPEAT
                                            : Widget_ProgressBar::FM_CLAMP;
        // A missing repeatStep puts the default back, even if the bar held another value before.
        bar->mRepeatStep =
            _hasAttribute(element, "repeatStep") ? _parseFloat(element, "repeatStep") : DEFAULT_REPEAT_STEP;
    }

    void WidgetHelper::_updateWidgetMovingTextBox(xmlNode* element, Widget_MovingTextBox* box)
    {
        // Written even when texBGName is missing, in which case the lookup is made with an empty
        // name.
        box->setTexture(0, _getTexture(_parseString(element, "texBGName")));
        const std::string font = _parseString(element, "font");
        // Falls back to the same font name as Widget::DEFAULT_FONT, so a box always asks for a
        // named font.
        box->setFont(font.empty() ? "normal" : font);
        box->mDirection = Widget_MovingTextBox::stringToMovementDirection(_parseString(element, "textMoveDirection"));
        float sides[4];
        _readSidePaddings(element, "textPadding", "textPadding", sides);
        box->setPadding(sides[0], sides[1], sides[2], sides[3]);
        // A speed under one point per second is taken for a missing one.
        const float speed = _parseFloat(element, "speed");
        // The cast drops the fraction, so 0.9 counts as 0 and the box keeps its speed, while 1.5
        // is stored in full. A speed of -1 or below passes as well.
        if (static_cast<int>(speed) != 0)
            box->mSpeed = speed;
        // Without the attribute the text goes back to black, whereas the background colour below
        // is left as it was.
        box->mTextColor = _hasAttribute(element, "textColorRGB") ? _parseColor(element, "textColorRGB") : Color::Black;
        if (_hasAttribute(element, "bgBlendColorRGB"))
            box->mBGColor = _parseColor(element, "bgBlendColorRGB");
        // A missing or zero scale leaves the box's own value in place, and that value is then not
        // multiplied by the shared text scale.
        const float scale = _parseFloat(element, "textScale");
        if (scale != 0.0f)
            box->mTextScale = scale * Widget::sTextScale;
    }

    void WidgetHelper::_updateWidgetAnimation(xmlNode* element, Widget_Animation* animation)
    {
        if (_hasAttribute(element, "idleAnimationGroup"))
            animation->setIdleAnimationOrGroup(_parseString(element, "idleAnimationGroup"));
        if (_hasAttribute(element, "tappedAnimationGroup"))
            animation->setTappedAnimationOrGroup(_parseString(element, "tappedAnimationGroup"));
        // The skeleton is loaded only when both of its main attributes are present. The scene and
        // the two load lists are optional and are passed as empty strings when missing.
        if (_hasAttribute(element, "skeleton") && _hasAttribute(element, "animationFile"))
            animation->loadSkeletonActor(_parseString(element, "skeleton"), _parseString(element, "animationFile"),
                                         _parseString(element, "scene"), _parseString(element, "groupsToLoad"),
                                         _parseString(element, "scenesToLoad"));
    }

    void WidgetHelper::_updateWidgetSpinner(xmlNode* element, Widget_Spinner* spinner)
    {
        spinner->setTexture(_getTexture(_parseString(element, "texName")));
    }

    void WidgetHelper::_updateWidgetSlideWheel(xmlNode* element, Widget_SlideWheel* wheel)
    {
        // Assigned straight to the wheel's own member, so the numbered slots of Widget and the
        // _textureWasSet hook are not involved.
        wheel->mTexture = _getTexture(_parseString(element, "texName"));
        // The scale and the warp switch keep their current values when the layout does not mention
        // them.
        if (_hasAttribute(element, "uv_scale"))
            wheel->mUVScale = _parsePair(element, "uv_scale");
        if (_hasAttribute(element, "warp_uv"))
            wheel->mWarp = _parseBool(element, "warp_uv");
        // Each side is read on its own here, so a missing side is simply 0, and no error is logged
        // as it would be by _readSidePaddings.
        wheel->setPadding(_parseFloat(element, "paddingL"), _parseFloat(element, "paddingR"),
                          _parseFloat(element, "paddingT"), _parseFloat(element, "paddingB"));
    }

    void WidgetHelper::_updateWidgetColorPicker(xmlNode* element, Widget_ColorPicker* picker)
    {
        // The grid is built once from all four values: a grid built after each of them would be refused (and
        // logged) while the later ones are still missing.
        picker->mColumns = _parseInt(element, "columnCount");
        // A missing count arrives as -1 rather than 0, because that is what _parseInt gives for an
        // absent attribute.
        picker->mRows = _parseInt(element, "rowCount");
        picker->mEdgeAmount = _parseFloat(element, "edgeAmount");
        // Read as a float and cut to a whole number, so "4.7" gives 4 and a missing attribute
        // gives 0 instead of the -1 that _parseInt would return.
        picker->mEdgePadding = static_cast<int>(_parseFloat(element, "edgePadding"));
        picker->_setupColorSwatches();
        picker->setTexture(0, _getTexture(_parseString(element, "texBGName")));
        picker->setTexture(1, _getTexture(_parseString(element, "texSwatchName")));
        picker->setTexture(2, _getTexture(_parseString(element, "texSwatchHilightName")));
        picker->mFireOnUp = _parseBool(element, "fireOnUp");
    }

    // Sets the list up in order: icon size, position, layout sizes, textures, and finally the
    // icons themselves.
    void WidgetHelper::_updateWidgetIconList(xmlNode* element, Widget_IconList* list, Widget* parent)
    {
        // With an "iconSize" that comes to 120 wide and a forceIconAspect of "3:2", the height
        // becomes 80. A size in iconSizeMM is used as it stands.
        const Vector2 iconSize = _parseSizePair(element, "iconSizeMM", "iconSize", "forceIconAspect");
        const int perRow = _parseInt(element, "iconsPerRow");
        const int millimetres = _parseInt(element, "listHeightMM");
        // A missing listHeightMM reads as -1 and selects listHeight, a fraction of the screen
        // height: 0.5 on a screen 768 high gives 384. A written 0 counts as given and yields a
        // height of 0.
        const float height = millimetres >= 0
                                 ? static_cast<float>(millimetres) * ScreenCoord::sRealScreenConvert.y
                                 : _parseFloat(element, "listHeight") * ScreenCoord::sScreenSize.y;
        // The size of one icon, not of the whole list, is what the alignment rules work with here.
        list->setLocalPosition2D(_parsePositionToScreen(element, parent, iconSize));
        // The height loses its fraction in the cast. Counts and paddings missing from the layout
        // are handed on as -1.
        list->setIconListSizes(iconSize, perRow, static_cast<int>(height), _parseInt(element, "edgePadding"),
                               _parseInt(element, "iconPadding"));
        list->setTexture(0, _getTexture(_parseString(element, "texBGName")));
        list->setTexture(1, _getTexture(_parseString(element, "texScrollBarName")));
        list->setTexture(2, _getTexture(_parseString(element, "texIconHilightName")));
        // Icons are read from icon0 upwards, and the number is passed along with each texture. The
        // first missing or empty name ends the list, so icon0, icon1 and icon3 add only two icons.
        for (int i = 0;; ++i)
        {
            const std::string name = _parseString(element, "icon" + std::to_string(i));
            if (name.empty())
                break;
            list->addIcon(_getTexture(name), i);
        }
    }
}
