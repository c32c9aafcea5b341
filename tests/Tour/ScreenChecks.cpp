/*
 * Looks over the widget trees of the stacked screens and of the notification banner and returns,
 * as ready-made sentences, what is wrong with their texts, pictures, buttons and touches. Most
 * checks start from shownWidgets, which flattens the trees into boxes in screen points; a check
 * then skips the boxes it cannot judge and adds a sentence per fault, so an empty vector means
 * nothing was found. The contrast and flat-frame checks also read pixels handed in by the caller.
 * ErrorTextureWatch works differently: while it lives it swaps three GL entry points and counts
 * draws in file-wide variables, so only one may live at a time.
 */
#include "ScreenChecks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>

#include <GLES/gl.h>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Screens/Notifications/Notification.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

using Kelvane::Vector2;
using Kelvane::Widget;

namespace PondleTest
{
    namespace
    {
        /// A widget as drawn: where its box lies on the screen and in which order it is drawn.
        struct Shown
        {
            // Not owned: the pointer is good only while the widget's tree stands, so a list of
            // these is built afresh by each check and not kept.
            Widget* widget;
            unsigned int screen;
            size_t screenIndex; ///< its screen's place in the stack, bottom first
            Vector2 min, max;   ///< screen points
        };

        // Screen 0 is the number shownWidgets gives the banner. Widget 7 reads "screen 12 widget
        // 7" on screen 12 and "the banner's widget 7" on screen 0.
        std::string where(unsigned int screen, const Widget* widget)
        {
            return (screen == 0 ? std::string("the banner's") : "screen " + std::to_string(screen)) + " widget " +
                   std::to_string(widget->getWidgetNameAsInt());
        }

        /// Visible, with every ancestor visible, and not faded out.
        bool isShown(const Widget* widget)
        {
            // The walk starts at the widget itself, so its own flag counts as well; nodes in
            // between that are not widgets have no flag to read and are passed over.
            for (const Kelvane::PCSNode* node = widget; node; node = node->getParent())
                if (const auto* drawable = dynamic_cast<const Widget*>(node))
                    if (!drawable->isVisible())
                        return false;
            // The value works as an opacity: near 0 the widget is gone. Only the widget's own
            // value is read here, while atRest also looks at its ancestors.
            return widget->mTransparency > 0.01f;
        }

        /// Every widget of `manager`, in the manager's walk order.
        void collect(const Kelvane::WidgetManager& manager, std::vector<Widget*>& out)
        {
            // A stack of its own takes the place of recursion. The manager's root is only the way
            // in and is not collected itself.
            std::vector<Kelvane::PCSNode*> stack;
            if (Kelvane::PCSNode* first = manager.getRoot()->getFirstChild())
                stack.push_back(first);
            while (!stack.empty())
            {
                Kelvane::PCSNode* node = stack.back();
                stack.pop_back();
                // The sibling goes on the stack before the child, so the child comes off first and
                // a whole subtree is listed before the next sibling: A with child A1 and sibling B
                // gives A, A1, B. fingerTaker settles ties by this order, so swapping the two
                // pushes would change its answers.
                if (node->getNextSibling())
                    stack.push_back(node->getNextSibling());
                if (node->getFirstChild())
                    stack.push_back(node->getFirstChild());
                if (auto* widget = dynamic_cast<Widget*>(node))
                    out.push_back(widget);
            }
        }

        // Takes the camera's origin off the world position, so that boxes from screens with
        // different cameras can be compared. A widget of 100 by 40 at world (900, 300) with origin
        // (800, 0) has its centre at (100, 300) and its box from (50, 280) to (150, 320).
        void addShown(const Kelvane::WidgetManager& manager, unsigned int screen, size_t index, const Vector2& origin,
                      std::vector<Shown>& out)
        {
            std::vector<Widget*> widgets;
            collect(manager, widgets);
            for (Widget* widget : widgets)
            {
                if (!isShown(widget))
                    continue;
                const Vector2 half = widget->getSize() * 0.5f;
                const Vector2 centre = widget->getWorldPosition2D() - origin;
                out.push_back({widget, screen, index, centre - half, centre + half});
            }
        }

        /// The shown widgets of every stacked screen, bottom screen first, then those of the banner over them
        /// (as screen 0).
        std::vector<Shown> shownWidgets(const ButtonRules* rules)
        {
            std::vector<Shown> out;
            const std::vector<Kelvane::GameScreen*>& stack = Kelvane::ScreenManager::mScreenStack;
            for (size_t s = 0; s < stack.size(); ++s)
            {
                // The results portal is left out unless the rules say it fills the screen; without
                // rules it is kept. The index `s` still counts skipped screens, so it stays the
                // place in the real stack.
                if (!stack[s]->mWidgetManager ||
                    (rules && stack[s]->mName == Pondle::ST_RESULTS_PORTAL && !rules->resultsFillTheScreen))
                    continue;
                // Without a viewOrigin function the world points are taken as screen points.
                const Vector2 origin =
                    rules && rules->viewOrigin ? rules->viewOrigin(stack[s]->mName) : Vector2(0.0f, 0.0f);
                addShown(*stack[s]->mWidgetManager, stack[s]->mName, s, origin, out);
            }
            // The banner gets the index one past the top screen. That makes drawnAfter place it
            // over every stacked screen, and keeps it in the checks that drop screens below the
            // first touched one.
            const Pondle::Notification* banner = Pondle::NotificationSingleton::getInstancePtr()->getCurrent();
            if (banner && banner->getWidgetManager())
                addShown(*banner->getWidgetManager(), 0, stack.size(), Vector2(0.0f, 0.0f), out);
            return out;
        }

        /// The text a widget draws, empty for none.
        std::string drawnText(const Widget* widget)
        {
            // Without a font nothing can be drawn, whatever the text member holds. A caller that
            // gets a text back may therefore count on the widget having a font.
            if (!widget->mFont)
                return std::string();
            if (const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(widget))
                return label->mText;
            if (const auto* button = dynamic_cast<const Kelvane::Widget_PushButton*>(widget))
                return button->mText;
            // Only the text of the state the toggle is in now; the other one is not judged until
            // the toggle is switched.
            if (const auto* toggle = dynamic_cast<const Kelvane::Widget_Toggle*>(widget))
                return toggle->mOn ? toggle->mTextOn : toggle->mTextOff;
            return std::string();
        }

        // The tests run from the surest sign to the vaguest and the first that matches names the
        // fault, so a text gets one fault at most. Empty means the text passed.
        std::string textFault(const std::string& text)
        {
            if (text.find("*S*") != std::string::npos || text.find("*L*") != std::string::npos)
                return "shows a missing text";
            if (text.find("/Pondle/") != std::string::npos)
                return "shows a content path";
            const Kelvane::TextManager::StringTable& table =
                Kelvane::TextManager::mDictionary[Kelvane::TextManager::mCurrentLanguage];
            const auto entry = table.find(text);
            // A text that is a key of the current language is a fault only when its entry reads
            // differently: a key "OK" whose text is also "OK" is drawn as it should be.
            if (entry != table.end() && entry->second != text)
                return "shows its text key";
            // Catches keys that the table does not hold. At least one underscore between capitals
            // or digits is needed: "MENU_PLAY" matches, "OK" and "LEVEL 2" do not. Static, so the
            // pattern is compiled once and not for each text.
            static const std::regex keyShaped("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
            if (std::regex_match(text, keyShaped))
                return "shows a key-shaped word";
            return std::string();
        }

        /// Whether the widget puts anything on the screen: a picture that is not the clear one, a colour, a text.
        bool drawsSomething(const Widget* widget)
        {
            // No texture, or one whose file is named "clear" with some extension, counts as
            // nothing to see. This keeps invisible touch areas out of the overlap checks.
            const auto visiblePicture = [](const Kelvane::SharedPtr<Kelvane::Texture>& texture) {
                return texture.get() && texture->getFileName().find("/clear.") == std::string::npos;
            };
            if (!drawnText(widget).empty())
                return true;
            if (const auto* button = dynamic_cast<const Kelvane::Widget_PushButton*>(widget))
                return visiblePicture(button->mNormalTexture);
            if (const auto* toggle = dynamic_cast<const Kelvane::Widget_Toggle*>(widget))
                return visiblePicture(toggle->mOn ? toggle->mTextureOn : toggle->mTextureOff);
            // A label shows its picture if it has one; without a picture its background colour
            // counts, where plain white stands for no background.
            if (const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(widget))
                return visiblePicture(label->_getTexture(0)) ||
                       (!label->_hasTexture(0) && !(label->mBGColor == Kelvane::Color::White));
            // Of the remaining kinds only a progress bar counts, so groups, cameras and the like
            // never cover a button in these checks.
            return widget->mType == Kelvane::WT_PROGRESS_BAR;
        }

        // Each side is held at 0 before multiplying. Without that, two boxes apart in both
        // directions would give two negative sides and so a positive overlap.
        float area(const Vector2& min, const Vector2& max)
        {
            return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y);
        }

        // The common box runs from the larger of the minima to the smaller of the maxima: 0 to 10
        // and 6 to 20 share 6 to 10. For boxes that are apart the ends cross and area returns 0.
        float overlap(const Shown& a, const Shown& b)
        {
            const Vector2 min(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y));
            const Vector2 max(std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y));
            return area(min, max);
        }

        /// `inner` sits on `outer` as its caption or decoration: no larger than it and within it.
        bool sitsOn(const Shown& inner, const Shown& outer)
        {
            // A tenth of the outer box is allowed on every side, so something on a button of 200
            // by 50 may stick out by 20 points sideways and 5 upright.
            const Vector2 slack = (outer.max - outer.min) * 0.1f;
            return inner.min.x >= outer.min.x - slack.x && inner.min.y >= outer.min.y - slack.y &&
                   inner.max.x <= outer.max.x + slack.x && inner.max.y <= outer.max.y + slack.y;
        }

        // Two ways to belong: hanging below the button in the tree, or being listed in a push
        // button's mLabels. The list is needed for a caption that is not a descendant of its
        // button.
        bool belongsTo(const Widget* widget, const Widget* button)
        {
            for (const Kelvane::PCSNode* node = widget->getParent(); node; node = node->getParent())
                if (node == button)
                    return true;
            if (const auto* push = dynamic_cast<const Kelvane::Widget_PushButton*>(button))
                return std::find(push->mLabels.begin(), push->mLabels.end(), widget) != push->mLabels.end();
            return false;
        }

        // The screen decides first, the layer only within one screen. Equal layers give true both
        // ways round, so two overlapping buttons of one layer may each be reported as lying under
        // the other.
        bool drawnAfter(const Shown& upper, const Shown& lower)
        {
            if (upper.screenIndex != lower.screenIndex)
                return upper.screenIndex > lower.screenIndex;
            // One layer is batched by texture, so a widget on the button's own layer may land either side of it.
            return upper.widget->getLayer() >= lower.widget->getLayer();
        }

        // The pair has a direction: `lower` is matched against the button and `upper` against what
        // covers it, so the reverse case needs an entry of its own. The screen compared is the
        // button's.
        bool intended(const ButtonRules& rules, const Shown& button, const Shown& upper)
        {
            for (const IntendedStack& stack : rules.intendedStacks)
                if (stack.screen == button.screen &&
                    (stack.lower == IntendedStack::kAnyButton || stack.lower == button.widget->getWidgetNameAsInt()) &&
                    stack.upper == upper.widget->getWidgetNameAsInt())
                    return true;
            return false;
        }

        /// The stack's screens that take touches: the top one and each below a screen that lets them through.
        size_t firstTouchedScreen()
        {
            // Needs at least one stacked screen, as size() - 1 would wrap round on an empty stack.
            // With three screens where the top one lets touches through and the middle one takes
            // them, the result is 1: the bottom screen is out of reach.
            const std::vector<Kelvane::GameScreen*>& stack = Kelvane::ScreenManager::mScreenStack;
            size_t first = stack.size() - 1;
            while (first > 0 && !stack[first]->consumesInput())
                --first;
            return first;
        }

        /// The tallest box of one line's strip, in screen heights.
        const float kStripHeight = 0.075f;

        /// Where a label draws its text, in screen points: its anchor is its centre less the text offset, and
        /// the lines hang from it by the alignment.
        struct TextBox
        {
            Vector2 min, max;
            float lineHeight; ///< one line's height as drawn
        };

        // For a box from x 100 to 300 without text offset the anchor is 200, and a text 80 wide
        // then runs from 200 to 280 when aligned left, 120 to 200 when aligned right and 160 to
        // 240 when centred. Upright, the text starts at the anchor and goes on towards larger y.
        TextBox textBoxOf(const Shown& shown, const Kelvane::Widget_Label& label)
        {
            const Vector2 scale = label.getLocalScale2D();
            // The smaller of the two scales is used, so a label stretched in one direction does
            // not count as having larger letters. glyphHeight and textEdgeFaults reckon the same
            // way and must change together with this.
            const float drawn = label.mTextScale * std::min(scale.x, scale.y);
            const Vector2 size = label.mTextSize * drawn;
            const Vector2 anchor = (shown.min + shown.max) * 0.5f - label.mTextOffset;
            const float left = label.mHAlign == Kelvane::Widget_Label::HA_LEFT    ? anchor.x
                               : label.mHAlign == Kelvane::Widget_Label::HA_RIGHT ? anchor.x - size.x
                                                                                  : anchor.x - size.x * 0.5f;
            const float line = label.mFont ? label.mFont->mLineHeight * drawn : size.y;
            return {Vector2(left, anchor.y), Vector2(left + size.x, anchor.y + size.y), line};
        }

        /// The height of the tallest letter of a label's text as drawn.
        float glyphHeight(const Kelvane::Widget_Label& label)
        {
            if (!label.mFont)
                return 0.0f;
            const Vector2 scale = label.getLocalScale2D();
            float tallest = 0.0f;
            // Read as unsigned so that bytes from 128 up do not turn negative; those are then
            // skipped, and only ASCII characters found in the font are measured.
            for (unsigned char c : label.mText)
            {
                const auto glyph = label.mFont->mGlyphs.find(c);
                if (c < 128 && glyph != label.mFont->mGlyphs.end())
                    tallest = std::max(tallest, glyph->second.size.y);
            }
            return tallest * label.mTextScale * std::min(scale.x, scale.y);
        }

        /// A label that draws a text on a band of its own.
        const Kelvane::Widget_Label* bandedLabel(const Shown& shown)
        {
            const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(shown.widget);
            if (!label || drawnText(label).empty())
                return nullptr;
            const bool band = (label->_hasTexture(0) && drawsSomething(label)) ||
                              (!label->_hasTexture(0) && !(label->mBGColor == Kelvane::Color::White));
            return band ? label : nullptr;
        }

        // The whole box must be on the screen, give or take one point for rounding. Text checks
        // use this to pass over labels of pages that are partly out of view.
        bool onScreen(const Shown& shown, const Vector2& screenSize)
        {
            return shown.min.x >= -1.0f && shown.min.y >= -1.0f && shown.max.x <= screenSize.x + 1.0f &&
                   shown.max.y <= screenSize.y + 1.0f;
        }

        /// Still growing in, fading or sliding: judged once it rests.
        bool atRest(const Shown& shown)
        {
            // One ancestor below 0.99 is enough to put the widget off, since a fading parent has
            // not finished bringing in what it holds.
            for (const Kelvane::PCSNode* node = shown.widget; node; node = node->getParent())
                if (const auto* widget = dynamic_cast<const Widget*>(node))
                    if (widget->mTransparency < 0.99f)
                        return false;
            return true;
        }

        // Turns a line break into a backslash and an n, so a fault stays on one line when joined
        // puts the list together.
        std::string quoted(const std::string& text)
        {
            std::string out;
            for (char c : text)
                out += c == '\n' ? std::string("\\n") : std::string(1, c);
            return "\"" + out + "\"";
        }

        // The relative luminance used for contrast ratios: each channel is made linear first, then
        // weighted, giving 0 for black and 1 for white. Alpha plays no part.
        float luminance(const Kelvane::Color& colour)
        {
            const auto linear = [](unsigned char value) {
                const float v = float(value) / 255.0f;
                return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
            };
            return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
        }

        // Written by the replaced GL functions and read by ErrorTextureWatch. They lie outside the
        // class because GL entry points are plain functions that carry no object with them.
        std::atomic<int> gErrorDraws{0};
        std::atomic<unsigned> gErrorName{0};
        // The texture last bound to GL_TEXTURE_2D on this thread. It is kept per thread because a
        // GL context, and the bindings in it, is current on one thread at a time.
        thread_local unsigned tBound = 0;
        Kelvane::GLDispatch gWatched;

        void watchedBind(GLenum target, GLuint texture)
        {
            if (target == GL_TEXTURE_2D)
                tBound = texture;
            Kelvane::GLDispatch::real().BindTexture(target, texture);
        }

        // A draw call does not say which texture it uses, so the name noted by watchedBind is
        // compared. 0 means nothing is bound and is not counted. The call is then passed on, so
        // the picture stays the same.
        void watchedDrawArrays(GLenum mode, GLint first, GLsizei count)
        {
            if (tBound != 0 && tBound == gErrorName)
                ++gErrorDraws;
            Kelvane::GLDispatch::real().DrawArrays(mode, first, count);
        }

        void watchedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
        {
            if (tBound != 0 && tBound == gErrorName)
                ++gErrorDraws;
            Kelvane::GLDispatch::real().DrawElements(mode, count, type, indices);
        }
    }

    // Passes no rules: only the texts are read, so camera origins do not matter here and the
    // results portal is looked at too.
    std::vector<std::string> textFaults()
    {
        std::vector<std::string> faults;
        for (const Shown& shown : shownWidgets(nullptr))
        {
            const std::string text = drawnText(shown.widget);
            const std::string fault = text.empty() ? std::string() : textFault(text);
            if (!fault.empty())
                faults.push_back(where(shown.screen, shown.widget) + " " + fault + ": \"" + text + "\"");
        }
        return faults;
    }

    std::vector<std::string> textEdgeFaults(const Vector2& screenSize, const ButtonRules& rules)
    {
        const float slack = screenSize.x * 0.01f;
        std::vector<std::string> faults;
        for (const Shown& shown : shownWidgets(&rules))
        {
            const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(shown.widget);
            // A label whose own box already passes a side, such as one on a neighbouring page, is
            // left out. What remains are texts that outgrow a box lying within the screen.
            if (!label || drawnText(label).empty() || shown.min.x < -slack || shown.max.x > screenSize.x + slack)
                continue;
            // Where the label draws its text: the anchor is its centre less the text offset, and the text hangs
            // from it by the alignment.
            const Vector2 scale = label->getLocalScale2D();
            const float width = label->mTextSize.x * label->mTextScale * std::min(scale.x, scale.y);
            const float anchor = (shown.min.x + shown.max.x) * 0.5f - label->mTextOffset.x;
            const float left = label->mHAlign == Kelvane::Widget_Label::HA_LEFT    ? anchor
                               : label->mHAlign == Kelvane::Widget_Label::HA_RIGHT ? anchor - width
                                                                                   : anchor - width * 0.5f;
            // On a screen 1000 wide the slack is 10. A centred text 300 wide in a box from 800 to
            // 960 runs from 730 to 1030 and is reported, as 1030 is beyond 1010. Only the sides
            // are checked, not top and bottom.
            if (left < -slack || left + width > screenSize.x + slack)
                faults.push_back(where(shown.screen, shown.widget) + " runs off the screen: \"" + label->mText + "\"");
        }
        return faults;
    }

    std::vector<std::string> textBandFaults(const Vector2& screenSize, const ButtonRules& rules)
    {
        std::vector<std::string> faults;
        for (const Shown& shown : shownWidgets(&rules))
        {
            const Kelvane::Widget_Label* label = bandedLabel(shown);
            if (!label || !onScreen(shown, screenSize) || !atRest(shown))
                continue;
            const TextBox text = textBoxOf(shown, *label);
            // A line's height holds room above and below its letters: a tenth of it may stand out.
            const float slack = std::max(1.0f, text.lineHeight * 0.1f);
            if (text.min.x < shown.min.x - slack || text.max.x > shown.max.x + slack ||
                text.min.y < shown.min.y - slack || text.max.y > shown.max.y + slack)
                faults.push_back(where(shown.screen, shown.widget) + " draws its text out of its band: " +
                                 quoted(label->mText));
        }
        return faults;
    }

    // `share` is the least part of the band's height that the tallest letter must fill, as a
    // fraction.
    std::vector<std::string> textScaleFaults(const Vector2& screenSize, const ButtonRules& rules, float share)
    {
        std::vector<std::string> faults;
        for (const Shown& shown : shownWidgets(&rules))
        {
            // A line's strip: a box at least three times as wide as it is tall and no taller than a line of a
            // title, holding one line.
            const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(shown.widget);
            const Vector2 band = shown.max - shown.min;
            const std::pair<unsigned int, int> name(shown.screen, shown.widget->getWidgetNameAsInt());
            // On a screen 1000 tall the band may be up to 75 tall, and one 60 tall must be at
            // least 180 wide. Texts listed in the rules as sharing a scale are let off, because
            // their size follows from the other texts and not from their own band.
            if (!label || drawnText(label).empty() || label->mText.find('\n') != std::string::npos ||
                band.x < 3.0f * band.y || band.y > kStripHeight * screenSize.y || !onScreen(shown, screenSize) ||
                !atRest(shown) ||
                std::find(rules.textsAtASharedScale.begin(), rules.textsAtASharedScale.end(), name) !=
                    rules.textsAtASharedScale.end())
                continue;
            const TextBox text = textBoxOf(shown, *label);
            const float height = glyphHeight(*label);
            // A text as wide as its band has been shrunk to fit it: its height says nothing of its scale.
            if (band.y > 0.0f && height < share * band.y && text.max.x - text.min.x < 0.9f * band.x)
                faults.push_back(where(shown.screen, shown.widget) + " draws its letters " +
                                 std::to_string(int(100.0f * height / band.y)) + "% as tall as its band: " +
                                 quoted(label->mText));
        }
        return faults;
    }

    // Compares the lightest and darkest pixels where a text is drawn, without knowing which belong
    // to letters. `frame` must hold the same moment as the widgets, row by row, with its first row
    // at y 0 of the screen points.
    std::vector<std::string> textContrastFaults(const std::vector<Kelvane::Color>& frame, const Vector2& screenSize,
                                                const ButtonRules& rules, float least)
    {
        const int width = int(screenSize.x), height = int(screenSize.y);
        std::vector<std::string> faults;
        // Pixels are found by row times width, so a frame of another size would be read at wrong
        // places or past its end.
        if (frame.size() != size_t(width) * size_t(height))
            return {"the frame is not the screen's size"};
        const size_t touched = firstTouchedScreen();
        for (const Shown& shown : shownWidgets(&rules))
        {
            // The screens under the one that takes the touches may lie under its pictures.
            const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(shown.widget);
            // Letters with an alpha below 230 are left out, since they are meant to let what lies
            // under them through.
            if (!label || drawnText(label).empty() || shown.screenIndex < touched || !onScreen(shown, screenSize) ||
                !atRest(shown) || label->mTextColor.a < 230)
                continue;
            const TextBox text = textBoxOf(shown, *label);
            std::vector<float> lights;
            // The ranges are cut to the frame, because onScreen allows a point of overhang and a
            // text may be larger than its label.
            for (int y = std::max(0, int(text.min.y)); y < std::min(height, int(text.max.y)); ++y)
                for (int x = std::max(0, int(text.min.x)); x < std::min(width, int(text.max.x)); ++x)
                    lights.push_back(luminance(frame[size_t(y) * size_t(width) + size_t(x)]));
            // Too few pixels to tell letters from ground.
            if (lights.size() < 40)
                continue;
            std::sort(lights.begin(), lights.end());
            // Leaves out a fiftieth at each end so that a few stray pixels cannot decide: of 1000
            // sorted values, number 20 is taken as dark and number 979 as light.
            const size_t share = lights.size() / 50;
            const float dark = lights[share], light = lights[lights.size() - 1 - share];
            // The usual contrast ratio, from 1 for equal lights to 21 for black and white. Dark
            // 0.05 and light 0.45 give 0.50 / 0.10 = 5.
            const float ratio = (light + 0.05f) / (dark + 0.05f);
            if (ratio < least)
            {
                char figure[16];
                std::snprintf(figure, sizeof figure, "%.2f", ratio);
                faults.push_back(where(shown.screen, shown.widget) + " stands out from what lies under it by " +
                                 figure + " only: " + quoted(label->mText));
            }
        }
        return faults;
    }

    std::vector<std::string> bannerCoverFaults(const ButtonRules& rules)
    {
        const std::vector<Shown> shown = shownWidgets(&rules);
        std::vector<std::string> faults;
        for (const Shown& banner : shown)
        {
            if (banner.screen != 0 || !drawsSomething(banner.widget))
                continue;
            for (const Shown& under : shown)
            {
                if (under.screen == 0 || drawnText(under.widget).empty())
                    continue;
                // Measured against the covered text's box, not the banner's: for a label of 100 by
                // 20, more than 400 square points must be hidden by a single banner widget.
                if (overlap(banner, under) > 0.2f * area(under.min, under.max))
                    faults.push_back(where(banner.screen, banner.widget) + " covers " +
                                     where(under.screen, under.widget) + ": " + quoted(drawnText(under.widget)));
            }
        }
        return faults;
    }

    std::vector<std::string> textureFaults()
    {
        const unsigned error = Kelvane::TextureManager::getManager()->getErrorTexture()->getName();
        std::vector<std::string> faults;
        for (const Shown& shown : shownWidgets(nullptr))
            for (const Kelvane::SharedPtr<Kelvane::Texture>& texture : shown.widget->mTextures)
                if (texture.get() && texture->getName() == error)
                    faults.push_back(where(shown.screen, shown.widget) + " draws the missing-texture stand-in for " +
                                     texture->getFileName());
        return faults;
    }

    std::vector<std::string> buttonFaults(const Vector2& screenSize, const ButtonRules& rules)
    {
        // Must come before firstTouchedScreen, which cannot work on an empty stack.
        if (Kelvane::ScreenManager::mScreenStack.empty())
            return {"no screen"};
        const std::vector<Shown> shown = shownWidgets(&rules);
        const size_t touched = firstTouchedScreen();
        const Vector2 slack = screenSize * 0.01f;
        std::vector<std::string> faults;
        for (const Shown& button : shown)
        {
            if (button.widget->mType != Kelvane::WT_PUSH_BUTTON || button.screenIndex < touched ||
                !drawsSomething(button.widget))
                continue;
            // Here any part on the screen is enough, unlike the function of the same name above,
            // which wants the whole box: a button half off the screen is just what the next test
            // looks for.
            const bool onScreen = button.max.x > 0.0f && button.min.x < screenSize.x && button.max.y > 0.0f &&
                                  button.min.y < screenSize.y;
            if (!onScreen)
                continue;
            const bool clippedSideways = button.min.x < -slack.x || button.max.x > screenSize.x + slack.x;
            const bool clippedUpright = button.min.y < -slack.y || button.max.y > screenSize.y + slack.y;
            // Where pages go sideways, a neighbour's button may be cut by the left or right edge;
            // being cut at the top or bottom is a fault on any screen.
            if (clippedUpright || (clippedSideways && !rules.pagesSideways))
                faults.push_back(where(button.screen, button.widget) + " lies partly off the screen");
            const float buttonArea = area(button.min, button.max);
            for (const Shown& upper : shown)
            {
                // Let off are the button's own captions, decorations that stay within it, and the
                // pairs the rules allow. What is left is something foreign drawn over the button.
                if (upper.widget == button.widget || !drawsSomething(upper.widget) || !drawnAfter(upper, button) ||
                    belongsTo(upper.widget, button.widget) || sitsOn(upper, button) || intended(rules, button, upper))
                    continue;
                // The part is taken of the button's area: a button of 200 by 50 must lose more
                // than 2000 square points to one widget. Several smaller covers are not added up.
                if (overlap(button, upper) > 0.2f * buttonArea)
                    faults.push_back(where(button.screen, button.widget) + " lies under " +
                                     where(upper.screen, upper.widget));
            }
        }
        return faults;
    }

    namespace
    {
        /// Whether a widget of this kind keeps a finger it is offered. A picture (label) lets it pass, and so
        /// does the page scroller, which watches a drag without taking it; a character takes taps while enabled.
        bool takesFingers(const Widget& widget)
        {
            // A kind not named here counts as taking fingers, so a new picture-like widget type
            // has to be added to the list or it will be reported as stealing touches.
            switch (widget.mType)
            {
            case Kelvane::WT_LABEL:
            case Kelvane::WT_PROGRESS_BAR:
            case Kelvane::WT_GROUP:
            case Kelvane::WT_SCROLLABLE_CAMERA:
            case Kelvane::WT_MOVING_TEXT_BOX:
            case Kelvane::WT_SPINNER:
            case Kelvane::WT_MANIPULATOR:
                return false;
            case Kelvane::WT_ANIMATION:
                return widget.mEnabled;
            default:
                return true;
            }
        }

        /// The widget of `widgets` (in the manager's walk order) that a finger going down at `point` (world
        /// points) would be given: the widget manager offers it by priority, ties in walk order.
        const Widget* fingerTaker(const std::vector<Widget*>& widgets, const Vector2& point)
        {
            const Widget* taker = nullptr;
            for (Widget* widget : widgets)
            {
                if (!widget->isVisible() || !takesFingers(*widget))
                    continue;
                // The box is refreshed first, as it may date from before the widget last moved.
                widget->_updateAABB();
                // The lowest ID wins, and the strict comparison keeps the earlier widget on a tie:
                // with IDs 5, 3 and 3 in walk order the first 3 takes the finger.
                if (widget->mAABB.contains(point) && (!taker || widget->getID() < taker->getID()))
                    taker = widget;
            }
            return taker;
        }
    }

    // Cuts the widget's touch box to the camera's view. `min` and `max` come back in world points,
    // not screen points, and are written even when the result is false. A box that only touches
    // the view's edge has no part on the screen.
    bool partOnScreen(Widget& widget, const Vector2& origin, const Vector2& screenSize, Vector2& min, Vector2& max)
    {
        widget._updateAABB();
        min = Vector2(std::max(widget.mAABB.min.x, origin.x), std::max(widget.mAABB.min.y, origin.y));
        max = Vector2(std::min(widget.mAABB.max.x, origin.x + screenSize.x),
                      std::min(widget.mAABB.max.y, origin.y + screenSize.y));
        return min.x < max.x && min.y < max.y;
    }

    // Asks who would get a finger put on each button, whatever is drawn on top. Only widgets of
    // this one screen compete; other screens and the banner are not asked.
    std::vector<std::string> touchTakerFaults(unsigned int screenId, const Vector2& screenSize,
                                              const std::function<Vector2(unsigned int)>& viewOrigin)
    {
        Kelvane::GameScreen* screen = Kelvane::ScreenManager::getScreenWithName(screenId);
        if (!screen || !screen->mWidgetManager)
            return {"screen " + std::to_string(screenId) + " is not stacked"};
        const Vector2 origin = viewOrigin ? viewOrigin(screenId) : Vector2(0.0f, 0.0f);
        std::vector<Widget*> widgets;
        collect(*screen->mWidgetManager, widgets);
        std::vector<std::string> faults;
        for (Widget* button : widgets)
        {
            if (button->mType != Kelvane::WT_PUSH_BUTTON || !isShown(button) || !drawsSomething(button))
                continue;
            Vector2 min, max;
            if (!partOnScreen(*button, origin, screenSize, min, max))
                continue;
            // Nine points across that part, the middle one last.
            const Widget* takerOfMiddle = nullptr;
            const Widget* anyTaker = nullptr;
            int taken = 0;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                {
                    // The shares are 1/6, 1/2 and 5/6, so the points keep clear of the edges: a
                    // part 120 wide is touched at 20, 60 and 100.
                    const Vector2 share((column * 2 + 1) / 6.0f, (row * 2 + 1) / 6.0f);
                    const Widget* taker = fingerTaker(widgets, min + (max - min) * share);
                    if (!taker || taker == button || belongsTo(taker, button))
                        continue;
                    ++taken;
                    anyTaker = taker;
                    if (row == 1 && column == 1)
                        takerOfMiddle = taker;
                }
            // Losing the middle is enough, as that is where a player aims; otherwise three of the
            // nine points must go elsewhere, so a neighbour that only nips a corner is let pass.
            // The middle's taker is named if there is one, else the last one found.
            if (takerOfMiddle || taken >= 3)
                faults.push_back(where(screenId, button) + ": its touches go to " +
                                 where(screenId, takerOfMiddle ? takerOfMiddle : anyTaker) + " (" +
                                 std::to_string(taken) + " of 9 points)");
        }
        return faults;
    }

    // Every line brings its own line break in front, so the result can follow a heading directly,
    // and an empty list adds nothing.
    std::string joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += "\n  " + line;
        return text;
    }

    std::vector<std::string> flatFrameFaults(const std::vector<Kelvane::Color>& frame)
    {
        std::map<unsigned, size_t> counts;
        // Packs red, green and blue into one number as the key; alpha is left out, so pixels that
        // differ only there count as one colour.
        for (const Kelvane::Color& pixel : frame)
            ++counts[unsigned(pixel.r) << 16 | unsigned(pixel.g) << 8 | unsigned(pixel.b)];
        size_t most = 0;
        for (const auto& count : counts)
            most = std::max(most, count.second);
        // Flat means that more than 99.5% of the pixels share one colour: of 200000, more than
        // 199000. A few odd pixels thus do not make an otherwise blank frame pass.
        if (frame.empty() || most > frame.size() - frame.size() / 200)
            return {"the frame is one flat colour"};
        return {};
    }

    // Notes the files already missing, so that newlyMissing can tell later ones apart. Construct
    // it before the drawing to be watched; the counter starts from 0 each time.
    ErrorTextureWatch::ErrorTextureWatch() : mMissingBefore(Kelvane::TextureManager::getManager()->namesOfMissingFiles())
    {
        gErrorName = Kelvane::TextureManager::getManager()->getErrorTexture()->getName();
        gErrorDraws = 0;
        // Starts from a copy of the real table, so the calls that are not replaced go straight to
        // GL.
        gWatched = Kelvane::GLDispatch::real();
        gWatched.BindTexture = &watchedBind;
        gWatched.DrawArrays = &watchedDrawArrays;
        gWatched.DrawElements = &watchedDrawElements;
        // The state cache skips binds it thinks GL has: make the next ones reach GL, and so this watch.
        Kelvane::GraphicsGL::State& state = Kelvane::GraphicsGL::getState();
        // Forgets what both texture units hold. Otherwise an error texture bound before the watch
        // began could be drawn again without a bind, and watchedBind would never learn of it.
        state.textures[0].boundTexture = 0;
        state.textures[1].boundTexture = 0;
        // Comes last, once the name, the counter and the table are ready for the first watched
        // call.
        Kelvane::GLDispatch::install(gWatched);
    }

    // Puts back the real table, not the one found at construction, so a watch inside another would
    // end both.
    ErrorTextureWatch::~ErrorTextureWatch() { Kelvane::GLDispatch::install(Kelvane::GLDispatch::real()); }

    int ErrorTextureWatch::draws() const { return gErrorDraws; }

    // A file that was missing before the watch began is not named again, even if it is asked for
    // once more while the watch lives.
    std::vector<std::string> ErrorTextureWatch::newlyMissing() const
    {
        std::vector<std::string> missing;
        for (const std::string& name : Kelvane::TextureManager::getManager()->namesOfMissingFiles())
            if (std::find(mMissingBefore.begin(), mMissingBefore.end(), name) == mMissingBefore.end())
                missing.push_back(name);
        return missing;
    }
}
