// The layout attributes of each widget kind, and the construction of the kinds the layouts name.

#include <Kelvane/GUI/WidgetHelper.h>

#include <cmath>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/GUI/Widgets/Widget_ClassicControls.h>
#include <Kelvane/GUI/Widgets/Widget_ColorPicker.h>
#include <Kelvane/GUI/Widgets/Widget_FingerCatcher.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_IconList.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_MovingTextBox.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScoreCounter.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>
#include <Kelvane/GUI/Widgets/Widget_SlideWheel.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>
#include <Kelvane/GUI/Widgets/Widget_Spinner.h>
#include <Kelvane/GUI/Widgets/Widget_TimedButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Text/TextManager.h>

namespace Kelvane
{
    namespace
    {
        // Held as a double so that the slider's computed count is compared with it before the cast
        // to int; casting a double beyond int's range is undefined behaviour.
        const double MAX_SLIDER_STEPS = 1000.0;
    }

    // Builds a bare widget with the constructor's defaults. No attribute is read here:
    // _createAndUpdateWidget copies the prototype and applies the element's attributes afterwards.
    // The caller owns the result and must expect null, because a kind name can be valid in a
    // layout and still have nothing to construct.
    Widget* WidgetHelper::_constructKind(int kind, int id, const Vector2& position, const Vector2& size)
    {
        switch (kind)
        {
        case WT_PUSH_BUTTON:
            return new Widget_PushButton(id, position, size);
        case WT_LABEL:
            return new Widget_Label(id, position, size);
        case WT_GROUP:
            return new Widget_Group(id, position, size);
        case WT_FINGER_CATCHER:
            return new Widget_FingerCatcher(id, position, size);
        case WT_SLIDER:
            return new Widget_Slider(id, position, size);
        case WT_SCROLLABLE_SET:
            return new Widget_ScrollableSet(id, position, size);
        case WT_SCROLLABLE_GROUP:
            return new Widget_ScrollableGroup(id, position, size);
        case WT_SCROLLABLE_CAMERA:
            return new Widget_ScrollableCamera(id, position, size);
        case WT_CLASSIC_CONTROLS:
            return new Widget_ClassicControls(id, position, size);
        case WT_CANVAS:
            return new Widget_Canvas(id, position, size);
        case WT_MOVING_TEXT_BOX:
            return new Widget_MovingTextBox(id, position, size);
        case WT_PROGRESS_BAR:
            return new Widget_ProgressBar(id, position, size);
        case WT_TOGGLE:
            return new Widget_Toggle(id, position, size);
        case WT_TIMED_BUTTON:
            return new Widget_TimedButton(id, position, size);
        case WT_ANIMATION:
            return new Widget_Animation(id, position, size);
        case WT_SPINNER:
            return new Widget_Spinner(id, position, size);
        case WT_COLOR_PICKER:
            return new Widget_ColorPicker(id, position, size);
        case WT_ICON_LIST:
            return new Widget_IconList(id, position, size);
        case WT_SLIDEWHEEL:
            return new Widget_SlideWheel(id, position, size);
        case WT_SCORE_COUNTER:
            return new Widget_ScoreCounter(id, position, size);
        // This null is returned without a log line, unlike the default branch.
        // _createAndUpdateWidget passes it on, so the element simply yields no widget.
        case WT_MANIPULATOR:
            return nullptr; // a name without a class
        default:
            Logger::printf("Kelvane", Logger::ERROR, "WidgetHelper: widget kind %d cannot be built here\n", kind);
            return nullptr;
        }
    }

    // Runs for new widgets, overrides and prototypes alike. The first cast that succeeds ends the
    // chain, and dynamic_cast also succeeds for derived classes, so the position of a newly added
    // class matters. A widget that matches no branch gets no attributes here and goes on to
    // _updateBaseWidget with the common ones.
    void WidgetHelper::_updateWidgetOfKind(xmlNode* element, Widget* widget, Widget* parent)
    {
        // By class, not by the kind number: a class of the game may carry a kind number of the engine's.
        if (Widget_PushButton* button = dynamic_cast<Widget_PushButton*>(widget))
            _updateWidgetPushButton(element, button);
        else if (Widget_Label* label = dynamic_cast<Widget_Label*>(widget))
            _updateWidgetLabel(element, label);
        else if (Widget_Slider* slider = dynamic_cast<Widget_Slider*>(widget))
            _updateWidgetSlider(element, slider);
        else if (Widget_Canvas* canvas = dynamic_cast<Widget_Canvas*>(widget))
            _updateWidgetCanvas(element, canvas);
        else if (Widget_MovingTextBox* box = dynamic_cast<Widget_MovingTextBox*>(widget))
            _updateWidgetMovingTextBox(element, box);
        else if (Widget_ProgressBar* bar = dynamic_cast<Widget_ProgressBar*>(widget))
            _updateWidgetProgressBar(element, bar);
        else if (Widget_Toggle* toggle = dynamic_cast<Widget_Toggle*>(widget))
            _updateWidgetToggle(element, toggle);
        else if (Widget_TimedButton* button = dynamic_cast<Widget_TimedButton*>(widget))
            _updateWidgetTimedButton(element, button);
        else if (Widget_Animation* animation = dynamic_cast<Widget_Animation*>(widget))
            _updateWidgetAnimation(element, animation);
        else if (Widget_Spinner* spinner = dynamic_cast<Widget_Spinner*>(widget))
            _updateWidgetSpinner(element, spinner);
        else if (Widget_SlideWheel* wheel = dynamic_cast<Widget_SlideWheel*>(widget))
            _updateWidgetSlideWheel(element, wheel);
        else if (Widget_ColorPicker* picker = dynamic_cast<Widget_ColorPicker*>(widget))
            _updateWidgetColorPicker(element, picker);
        else if (Widget_IconList* list = dynamic_cast<Widget_IconList*>(widget))
            _updateWidgetIconList(element, list, parent);
    }

    // Resolves a name against the texturePath of the layout being built, which _fileReadCallback
    // sets from each file's root. The same name can therefore mean different textures in a base
    // layout and in the layout above it.
    SharedPtr<Texture> WidgetHelper::_getTexture(const std::string& name)
    {
        // An attribute that is present but empty ends here and yields an empty pointer, so a
        // layout can take away a texture that a prototype or base layout set. Without this test
        // the bare path prefix would be requested as a texture.
        if (name.empty())
            return SharedPtr<Texture>();
        // The two strings are joined without a separator, so texturePath has to end in its own
        // slash: "ui/" and "ok.png" ask for "ui/ok.png", while "ui" would ask for "uiok.png".
        return TextureManager::getManager()->getTexture(texturePath + name, SharedPtr<Callback>(),
                                                        FileManager::PP_PlatformSpecific, false);
    }

    // Collects texName0, texName1 and so on in numeric order. The names are appended, so whatever
    // the vector already holds stays in front.
    void WidgetHelper::_getTextureNames(xmlNode* element, std::vector<std::string>& names)
    {
        for (int i = 0;; ++i)
        {
            // The loop has no other end than an empty name, so numbering must start at 0 and have
            // no gaps: with texName0, texName1 and texName3 two names are collected and texName3
            // is not reached.
            const std::string name = _parseString(element, "texName" + std::to_string(i));
            if (name.empty())
                return;
            names.push_back(name);
        }
    }

    // Each attribute is applied only if the element has it, so a value from the prototype or an
    // earlier layout survives when the element is silent. The order of the blocks decides which
    // attribute wins where two write the same field.
    void WidgetHelper::_updateWidgetPushButton(xmlNode* element, Widget_PushButton* button)
    {
        // Presence is tested here, not an empty value, because an empty name is a request to
        // remove the texture.
        if (_hasAttribute(element, "texNormalName"))
        {
            button->mNormalTexture = _getTexture(_parseString(element, "texNormalName"));
            // The texture was written straight into the field, so the tile has to be applied again
            // by hand.
            button->_applyTile();
        }
        if (_hasAttribute(element, "texHilightName"))
        {
            button->mHilightTexture = _getTexture(_parseString(element, "texHilightName"));
            button->_applyTile();
        }
        // For the font and both text attributes an empty value counts as absent, so they can
        // replace what the button has but not clear it.
        const std::string font = _parseString(element, "font");
        if (!font.empty())
            button->setFont(font);
        // "text" is a key that TextManager turns into the string to show, while "textNT" below is
        // shown as written. If an element has both, the literal wins because it is assigned later.
        const std::string key = _parseString(element, "text");
        if (!key.empty())
        {
            button->mText = TextManager::getString(key);
            button->_resizeFont();
        }
        const std::string literal = _parseString(element, "textNT");
        if (!literal.empty())
        {
            button->mText = literal;
            button->_resizeFont();
        }
        if (_hasAttribute(element, "reactOnDown"))
            button->mReactOnDown = _parseBool(element, "reactOnDown");
        if (_hasAttribute(element, "angleDegrees"))
            button->setRotation(_parseFloat(element, "angleDegrees"));
        // One attribute sets the highlight colour of both button and text. It must stay ahead of
        // textHilightColorRGB, which then replaces the text's share alone.
        if (_hasAttribute(element, "hilightColorRGB"))
            button->mHilightColor = button->mHilightTextColor = _parseColor(element, "hilightColorRGB");
        if (_hasAttribute(element, "textColorRGB"))
            button->mTextColor = _parseColor(element, "textColorRGB");
        if (_hasAttribute(element, "textHilightColorRGB"))
            button->mHilightTextColor = _parseColor(element, "textHilightColorRGB");
        if (_hasAttribute(element, "disabledColorRGB"))
            button->mDisabledColor = _parseColor(element, "disabledColorRGB");
        if (_hasAttribute(element, "disabledTextColorRGB"))
            button->mDisabledTextColor = _parseColor(element, "disabledTextColorRGB");

        // The relative paddings and offsets below are fractions of this size. _createBaseWidget
        // and _copyFromPrototype apply a "size" attribute before this method runs, so an element
        // that changes the size gets fractions of the new one.
        const Vector2 size = button->getSize();
        // An absolute padding wins over the relative one of the same axis.
        const auto padding = [&](const char* absolute, const char* relative, float extent, float& out) {
            if (_hasAttribute(element, absolute))
                out = _parseFloat(element, absolute);
            else if (_hasAttribute(element, relative))
                out = _parseFloat(element, relative) * extent;
            else
                return;
            // Reached only after a padding was written. The early return keeps the padding the
            // button already had and spares the font a needless refit.
            button->_resizeFont();
        };
        // The value for both axes goes first so that the per-axis attributes can refine it:
        // edgePadding 8 with edgePaddingV 2 ends as 8 across and 2 down.
        if (_hasAttribute(element, "edgePadding"))
        {
            button->mEdgePadding.x = button->mEdgePadding.y = _parseFloat(element, "edgePadding");
            button->_resizeFont();
        }
        else if (_hasAttribute(element, "edgePaddingRelative"))
        {
            // The fraction is taken of each axis on its own: 0.1 on a button of 200 by 50 pads 20
            // across and 5 down.
            button->mEdgePadding = size * _parseFloat(element, "edgePaddingRelative");
            button->_resizeFont();
        }
        padding("edgePaddingH", "edgePaddingRelativeH", size.x, button->mEdgePadding.x);
        padding("edgePaddingV", "edgePaddingRelativeV", size.y, button->mEdgePadding.y);

        // Follows the same rule as the padding, absolute before relative, but on a pair: a
        // relative offset of 0.5, 0 on a button of 200 by 50 moves the text by 100, 0. With
        // neither attribute the old offset stays.
        const auto offset = [&](const char* absolute, const char* relative, Vector2& out) {
            if (_hasAttribute(element, absolute))
                out = _parsePair(element, absolute);
            else if (_hasAttribute(element, relative))
                out = _parsePair(element, relative) * size;
        };
        offset("textOffset", "textOffsetRelative", button->mTextOffset);
        offset("textHilightOffset", "textHilightOffsetRelative", button->mHilightTextOffset);
    }

    // Like the push button, changes only what the element names. Where a field is written directly
    // instead of through a setter, the matching recalculation is called right after it, and new
    // fields need the same care.
    void WidgetHelper::_updateWidgetLabel(xmlNode* element, Widget_Label* label)
    {
        const std::string font = _parseString(element, "font");
        if (!font.empty())
            label->setFont(font);
        const std::string key = _parseString(element, "text");
        if (!key.empty())
            label->setText(TextManager::getString(key));
        const std::string literal = _parseString(element, "textNT");
        if (!literal.empty())
            label->setText(literal);
        // An empty texBGName reaches setTexture as an empty pointer and so removes the background.
        if (_hasAttribute(element, "texBGName"))
            label->setTexture(0, _getTexture(_parseString(element, "texBGName")));
        const std::string vAlign = _parseString(element, "valign");
        if (!vAlign.empty())
        {
            label->mVAlign = Widget_Label::stringToVAlign(vAlign);
            // The alignment went directly into the field, so the text's corner must be worked out
            // again; the same holds for the horizontal case below.
            label->_setTextTopLeft();
        }
        const std::string hAlign = _parseString(element, "halign");
        if (!hAlign.empty())
        {
            label->mHAlign = Widget_Label::stringToHAlign(hAlign);
            label->_setTextTopLeft();
        }

        // The common padding stands in for each side without its own attribute, and the paired
        // attributes then override both of their sides. With textPadding 4, paddingL 10 and
        // paddingV 2 the result is left 10, right 4, top 2, bottom 2.
        const float base = _parseFloat(element, "textPadding");
        const auto side = [&](const char* name) { return _hasAttribute(element, name) ? _parseFloat(element, name) : base; };
        float left = side("paddingL");
        float right = side("paddingR");
        float top = side("paddingT");
        float bottom = side("paddingB");
        if (_hasAttribute(element, "paddingV"))
            top = bottom = _parseFloat(element, "paddingV");
        // Tells a layout without padding attributes from one that asks for some. Without the flag,
        // each override of a label would overwrite its stored padding.
        bool anyPadding = false;
        for (const char* name : {"textPadding", "paddingL", "paddingR", "paddingT", "paddingB", "paddingV"})
            anyPadding = anyPadding || _hasAttribute(element, name);
        if (_hasAttribute(element, "paddingH"))
        {
            left = right = _parseFloat(element, "paddingH");
            anyPadding = true;
        }
        // All four sides are replaced together: an override that gives only paddingL resets the
        // other three to the common value and does not keep their earlier ones.
        if (anyPadding)
            label->setPadding(left, right, top, bottom);

        if (_hasAttribute(element, "angleDegrees"))
            label->setRotation(_parseFloat(element, "angleDegrees"));
        if (_hasAttribute(element, "bgBlendColorRGBA"))
            label->mBGColor = _parseColorRGBA(element, "bgBlendColorRGBA");
        // tileForceAspect and tileOffset count only beside numTiles; on their own they are
        // ignored.
        if (_hasAttribute(element, "numTiles"))
        {
            const Vector2 tiles = _parsePair(element, "numTiles");
            if (_hasAttribute(element, "tileForceAspect"))
                label->setTile(tiles, _parseAspect(element, "tileForceAspect"));
            else
                label->setTile(tiles);
            if (_hasAttribute(element, "tileOffset"))
                label->setTileOffset(_parsePair(element, "tileOffset"));
        }
        if (_hasAttribute(element, "textColorRGB"))
            label->mTextColor = _parseColor(element, "textColorRGB");
        // Zero is treated as no scale given and leaves both fields alone. Any other value is
        // multiplied by the global scale: 0.5 with Widget::sTextScale at 2 stores 1 in both.
        const float textScale = _parseFloat(element, "textScale");
        if (textScale != 0.0f)
        {
            // Grown with the screen, the text is fitted to its box again.
            label->mBaseTextScale = label->mTextScale = textScale * Widget::sTextScale;
            if (Widget::sTextScale != 1.0f)
                label->_setTextScale();
            // Needed on both paths, since a new scale changes how much room the text takes and so
            // where it starts.
            label->_setTextTopLeft();
        }
    }

    // Reads range and step before deriving the marker count, because the count depends on all
    // three and any of them may come from the prototype instead of this element.
    void WidgetHelper::_updateWidgetSlider(xmlNode* element, Widget_Slider* slider)
    {
        // The returned flag says that the attribute is present, not that a texture was found. Only
        // the step texture uses it, to switch the markers on.
        const auto texture = [&](const char* name, SharedPtr<Texture>& out) {
            if (!_hasAttribute(element, name))
                return false;
            out = _getTexture(_parseString(element, name));
            return true;
        };
        texture("texBGName", slider->mBackgroundTexture);
        texture("texHandleName", slider->mHandleTexture);
        if (texture("texStepName", slider->mStepTexture))
            slider->mShowSteps = true;
        texture("texLineName", slider->mLineTexture);
        if (_hasAttribute(element, "minSlideVal"))
            slider->mMinValue = _parseFloat(element, "minSlideVal");
        if (_hasAttribute(element, "maxSlideVal"))
            slider->mMaxValue = _parseFloat(element, "maxSlideVal");
        if (_hasAttribute(element, "slideStep"))
            slider->mSlideStep = _parseFloat(element, "slideStep");
        // The markers follow the range and step the layout gives, not the constructor's defaults; a file asking
        // for more markers than a slider can show gets the most the constructor allows.
        if (slider->mSlideStep > 0.0f && slider->mMaxValue > slider->mMinValue)
        {
            // Rounded up so that a last, shorter step still counts: 0 to 10 in steps of 3 gives
            // 3.33 and so 4.
            const double steps = std::ceil(static_cast<double>(slider->mMaxValue - slider->mMinValue) /
                                           static_cast<double>(slider->mSlideStep));
            // The limit is applied while the value is still a double: 0 to 10 in steps of 0.0001
            // comes to about 100000 and is stored as 1000.
            slider->mStepCount = steps > MAX_SLIDER_STEPS ? static_cast<int>(MAX_SLIDER_STEPS) : static_cast<int>(steps);
        }
        // Either spelling is enough to set the size; both names go to _parseSizePair, which makes
        // one pair of them.
        if (_hasAttribute(element, "handleSizeMM") || _hasAttribute(element, "handleSize"))
            slider->setHandleSize(_parseSizePair(element, "handleSizeMM", "handleSize", "forceHandleAspect"));
        if (_hasAttribute(element, "stepSizeMM") || _hasAttribute(element, "stepSize"))
            slider->setStepSize(_parseSizePair(element, "stepSizeMM", "stepSize", "forceStepAspect"));
        // The factor is pi / 180: the layout gives degrees and the field holds radians, so 90 is
        // stored as about 1.5708.
        if (_hasAttribute(element, "handleAngle"))
            slider->mHandleAngle = _parseFloat(element, "handleAngle") * 0.017453292f;
    }
}
