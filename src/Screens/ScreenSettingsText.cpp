// The text helpers of ScreenSettings: wrapping and scaling the texts of layout widgets, and numbered copies of a
// template label or button.
#include <Pondle/Screens/ScreenSettings.h>

#include <algorithm>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    namespace
    {
        // The design width texts are sized for, and the span over which they grow to twice that size.
        const float kDesignWidth = 320.0f;
        // 320 + 448 = 768 is the width at which the growth stops.
        const float kWidthToDoubleText = 448.0f;
        const char* const kTextureFolder = "/Pondle/Textures/";
        const char* const kTextFont = "normal";

        /// The wrapped `text` and the scale it fits `area` at; false (nothing changed) without the text font.
        bool wrapInArea(const std::string& text, const Kelvane::Vector2& area, float lineFactor, std::string& wrapped,
                        float& scale)
        {
            // A missing font and a line height that is zero, negative or not a number are all
            // turned away, because the height is a divisor below. The outputs are untouched then,
            // and callers leave their widget as it is.
            Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont(kTextFont);
            if (!font || !(font->mLineHeight > 0.0f))
            {
                Kelvane::Logger::printf("ScreenSettings", Kelvane::Logger::ERROR, "no \"%s\" font to wrap text in\n",
                                        kTextFont);
                return false;
            }
            // The scale that brings the font's line to the wanted height, enlarged for wide
            // screens. A wanted height of 20 with a font line of 40 gives 0.5 up to a width of 320
            // and 1.0 from 768.
            const float startScale = PondleConstants::DESIRED_TEXT_LINE_HEIGHT * lineFactor / font->mLineHeight *
                                     ScreenSettings::screenTextFactor(Kelvane::ScreenCoord::sScreenSize.x);
            wrapped = font->wrapStringInSize(scale, text, startScale, area);
            return true;
        }

        void setLabelScale(Kelvane::Widget_Label* label, float scale)
        {
            // The scale asked for as well, so that the label's own refits keep it.
            label->mBaseTextScale = scale;
            // The text's corner is placed last, once both scales are in.
            label->mTextScale = scale;
            label->_setTextTopLeft();
        }

        // Whatever is not a label is cast to a push button without a check, here and in the two
        // helpers below, so callers must have ruled out other widget types first.
        bool showsText(const Kelvane::Widget* widget)
        {
            if (widget->mType == Kelvane::WT_LABEL)
                return !static_cast<const Kelvane::Widget_Label*>(widget)->mText.empty();
            return !static_cast<const Kelvane::Widget_PushButton*>(widget)->mText.empty();
        }

        float textScaleOf(const Kelvane::Widget* widget)
        {
            if (widget->mType == Kelvane::WT_LABEL)
                return static_cast<const Kelvane::Widget_Label*>(widget)->mTextScale;
            return static_cast<const Kelvane::Widget_PushButton*>(widget)->mTextScale;
        }

        // A label takes the scale as its base scale too, through setLabelScale, while a button has
        // only its text scale written.
        void setTextScaleOf(Kelvane::Widget* widget, float scale)
        {
            if (widget->mType == Kelvane::WT_LABEL)
                setLabelScale(static_cast<Kelvane::Widget_Label*>(widget), scale);
            else
                static_cast<Kelvane::Widget_PushButton*>(widget)->mTextScale = scale;
        }

        /// The copy's identity and place: named `newId`, moved by `offset` from the source.
        void placeCopy(Kelvane::Widget* copy, int newId, const Kelvane::Vector2& offset)
        {
            copy->setName(std::to_string(newId));
            copy->applyPositionOffset2D(offset);
        }

        // Names are relative to the texture folder and include the file extension, if there is
        // one, since nothing but the folder is added.
        Kelvane::SharedPtr<Kelvane::Texture> texture(const std::string& name)
        {
            return Kelvane::TextureManager::getManager()->getTexture(kTextureFolder + name);
        }

        // An empty name leaves that texture as the button already has it, so either one can be
        // replaced alone. The tile is applied after both are settled.
        void setButtonTextures(Kelvane::Widget_PushButton* button, const std::string& first, const std::string& second)
        {
            // A button draws its own two textures, not the widget's texture slots.
            if (!first.empty())
                button->mNormalTexture = texture(first);
            if (!second.empty())
                button->mHilightTexture = texture(second);
            button->_applyTile();
        }

        // With localise the text is a key for TextManager; otherwise it is shown as given.
        std::string shownText(const std::string& text, bool localise)
        {
            return localise ? Kelvane::TextManager::getString(text) : text;
        }
    }

    // Grows linearly between the two limits and is clamped outside them. A width of 544 gives (544
    // - 320) / 448 = 0.5 and so a factor of 1.5. The transition caption and the wrapped widget
    // texts both build on it, so a change here resizes both.
    float ScreenSettings::screenTextFactor(float screenWidth)
    {
        const float m = (screenWidth - kDesignWidth) * (1.0f / kWidthToDoubleText);
        if (m <= 0.0f)
            return 1.0f;
        if (m >= 1.0f)
            return 2.0f;
        return m + 1.0f;
    }

    // Fits the label's text into the area inside its paddings: 200 by 60 with 10 on each side
    // leaves 180 by 40. A larger lineFactor asks for proportionally taller lines to start from.
    void ScreenSettings::wrapTextInLabel(Kelvane::Widget_Label* label, float lineFactor)
    {
        const Kelvane::Vector2 size = label->getSize();
        const Kelvane::Vector2 area(size.x - label->mPaddingLeft - label->mPaddingRight,
                                    size.y - label->mPaddingTop - label->mPaddingBottom);
        std::string wrapped;
        float scale = 0.0f;
        if (!wrapInArea(label->mText, area, lineFactor, wrapped, scale))
            return;
        // The scale follows the text, so the fitted value is the last one written.
        label->setText(wrapped);
        setLabelScale(label, scale);
    }

    // As for a label, except that the edge padding is a single vector taken off once, so it has to
    // cover both sides of each axis.
    void ScreenSettings::wrapTextInButton(Kelvane::Widget_PushButton* button, float lineFactor)
    {
        const Kelvane::Vector2 area = button->getSize() - button->mEdgePadding;
        std::string wrapped;
        float scale = 0.0f;
        if (!wrapInArea(button->mText, area, lineFactor, wrapped, scale))
            return;
        button->mText = wrapped;
        button->_resizeFont();
        // Written after _resizeFont so that the scale found by the wrapping is the one that stays.
        button->mTextScale = scale;
    }

    // Gives a group of widgets one common text scale, so that their texts match in size. The first
    // pass finds the smallest scale among those showing text, and the second applies it. Both ends
    // of the id range are included, and ids without a widget are skipped.
    void ScreenSettings::setTextToSmallestScale(Kelvane::WidgetManager* manager, int firstId, int lastId, int widgetType)
    {
        // Lets only labels and push buttons through, whatever widgetType says, which is what makes
        // the casts in the helpers valid.
        auto selected = [widgetType](const Kelvane::Widget* widget) {
            const bool textKind = widget->mType == Kelvane::WT_LABEL || widget->mType == Kelvane::WT_PUSH_BUTTON;
            return textKind && (widgetType == ANY_TEXT_WIDGET || widget->mType == static_cast<unsigned int>(widgetType));
        };
        if (lastId < firstId)
            return;
        bool found = false;
        float smallest = 0.0f;
        for (int id = firstId; id <= lastId; ++id)
        {
            const Kelvane::Widget* widget = manager->getWidget(id);
            if (!widget || !selected(widget) || !showsText(widget))
                continue;
            // The first hit sets the value outright, since the initial 0 would otherwise win every
            // comparison.
            smallest = found ? std::min(smallest, textScaleOf(widget)) : textScaleOf(widget);
            found = true;
        }
        if (!found)
            return;
        for (int id = firstId; id <= lastId; ++id)
        {
            Kelvane::Widget* widget = manager->getWidget(id);
            // Widgets without text are changed too, although they had no say in the scale. With
            // 0.8, 0.5 and an empty label at 0.3, all three end at 0.5.
            if (widget && selected(widget))
                setTextScaleOf(widget, smallest);
        }
    }

    // Returns a new label that is not added to any manager here, so attaching or deleting it is up
    // to the caller. The result is null, with nothing allocated, when a needed text or texture
    // name is empty.
    Kelvane::Widget_Label* ScreenSettings::copyAndFormatLabel(Kelvane::Widget_Label* source, int newId, int index,
                                                              const Kelvane::Vector2& step, const std::string& text,
                                                              const std::string& textureName, bool needText,
                                                              bool needTexture, bool localise)
    {
        if ((needText && text.empty()) || (needTexture && textureName.empty()))
            return nullptr;
        Kelvane::Widget_Label* copy = new Kelvane::Widget_Label(*source);
        // The copy lands index steps from the source: a step of (0, 40) with index 3 moves it by
        // (0, 120), and index 0 puts it on the source.
        placeCopy(copy, newId, step * static_cast<float>(index));
        if (!textureName.empty())
            copy->setTexture(0, texture(textureName));
        if (!text.empty())
            copy->setText(shownText(text, localise));
        return copy;
    }

    // An index of 1 applies the offset exactly once. Nothing is marked as needed, so empty names
    // don't lead to null, and the text is shown without a lookup.
    Kelvane::Widget_Label* ScreenSettings::copyAndFormatLabel(Kelvane::Widget_Label* source, int newId,
                                                              const Kelvane::Vector2& offset, const std::string& text,
                                                              const std::string& textureName)
    {
        return copyAndFormatLabel(source, newId, 1, offset, text, textureName, false, false, false);
    }

    // Ownership and placing are as for labels. Only the text can be required; empty texture names
    // keep the source's textures.
    Kelvane::Widget_PushButton* ScreenSettings::copyAndFormatButton(Kelvane::Widget_PushButton* source, int newId,
                                                                    int index, const Kelvane::Vector2& step,
                                                                    const std::string& text,
                                                                    const std::string& textureName,
                                                                    const std::string& texture2, bool needText,
                                                                    bool localise)
    {
        if (needText && text.empty())
            return nullptr;
        Kelvane::Widget_PushButton* copy = new Kelvane::Widget_PushButton(*source);
        placeCopy(copy, newId, step * static_cast<float>(index));
        setButtonTextures(copy, textureName, texture2);
        if (!text.empty())
        {
            copy->mText = shownText(text, localise);
            // The font is refitted only when the text has been replaced.
            copy->_resizeFont();
        }
        return copy;
    }

    // Passes no text, so the copy's text is not touched and only its place, name and textures
    // change.
    Kelvane::Widget_PushButton* ScreenSettings::copyAndFormatButton(Kelvane::Widget_PushButton* source, int newId,
                                                                    const Kelvane::Vector2& offset,
                                                                    const std::string& textureName,
                                                                    const std::string& texture2)
    {
        return copyAndFormatButton(source, newId, 1, offset, std::string(), textureName, texture2, false, false);
    }
}
