/*
 * Looks for faults a player or designer would notice, in the widgets of the current screens and in
 * the pixels of a drawn frame. Each of the three checks stands alone and returns one line of text
 * per fault, or an empty list when it finds none. The two widget checks share one tree walk, pass
 * over widgets that are hidden, and use the listed rows to excuse entries that come from content.
 * They read ScreenManager's and the widgets' live state through plain pointers, so the screens
 * must not change while a check runs.
 */
#include "TourChecks.h"

#include <algorithm>
#include <cctype>

#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>

namespace PondleTest
{
    using Kelvane::Vector2;
    using Kelvane::Widget;

    namespace
    {
        // The live widgets of a manager in the order it walks them: depth first, a node before its children.
        std::vector<Widget*> widgetsOf(const Kelvane::WidgetManager& manager)
        {
            std::vector<Widget*> widgets;
            std::vector<Kelvane::PCSNode*> stack;
            // The walk starts at the root's first child, so the root itself is never in the list.
            if (Kelvane::PCSNode* first = manager.getRoot()->getFirstChild())
                stack.push_back(first);
            while (!stack.empty())
            {
                Kelvane::PCSNode* node = stack.back();
                stack.pop_back();
                // The sibling goes on the stack before the child, so the child is taken off first.
                // For A with child a1 and sibling B the order is A, a1, B. buttonFaults depends on
                // this order for widgets of equal priority.
                if (node->getNextSibling())
                    stack.push_back(node->getNextSibling());
                if (node->getFirstChild())
                    stack.push_back(node->getFirstChild());
                // A node that is not a widget is left out of the list, but its children are still
                // walked.
                if (auto* widget = dynamic_cast<Widget*>(node))
                    widgets.push_back(widget);
            }
            return widgets;
        }

        // Shown: the widget and every widget it hangs under.
        bool shown(const Widget* widget)
        {
            // One invisible widget anywhere above hides this one, while parents that are not
            // widgets have no say.
            for (const Kelvane::PCSNode* node = widget; node; node = node->getParent())
                if (const auto* above = dynamic_cast<const Widget*>(node))
                    if (!above->isVisible())
                        return false;
            return true;
        }

        std::string describe(const Kelvane::GameScreen& screen, const Widget& widget)
        {
            return "screen " + std::to_string(screen.mName) + ", widget " + std::to_string(widget.getWidgetNameAsInt());
        }

        // Only labels and push buttons are read. For other kinds the result is empty, which
        // textFaults skips.
        std::string textOf(const Widget& widget)
        {
            if (const auto* label = dynamic_cast<const Kelvane::Widget_Label*>(&widget))
                return label->mText;
            if (const auto* button = dynamic_cast<const Kelvane::Widget_PushButton*>(&widget))
                return button->mText;
            return std::string();
        }

        // A word of capitals and digits joined by underscores: how the text tables name their texts.
        bool keyShaped(const std::string& text)
        {
            // LEVEL_1 has the shape, while LEVEL1, Level_1 and _LEVEL do not. An empty text never
            // reaches front() or back(), because it holds no underscore and the test stops there.
            bool underscore = false;
            for (unsigned char c : text)
            {
                if (c == '_')
                    underscore = true;
                else if (!std::isupper(c) && !std::isdigit(c))
                    return false;
            }
            return underscore && text.front() != '_' && text.back() != '_';
        }

        // `tableText`: the text should come from the text tables, so that it must not be the key of one.
        std::string textFault(const std::string& text, bool tableText)
        {
            if (text.find("*L*") != std::string::npos || text.find("*S*") != std::string::npos)
                return "shows a missing text's marker";
            if (text.find("/Pondle/") != std::string::npos)
                return "shows a content path";
            if (keyShaped(text))
                return "shows a text key";
            // The checks above apply to listed rows too, and only the lookup below is spared them:
            // the name of a folder or file may happen to equal a key.
            if (!tableText)
                return std::string();
            // The text is looked up as though it were a key. If that yields a different, non-empty
            // text without a missing-text marker, the screen is showing the key where its text
            // belongs.
            const std::string looked = Kelvane::TextManager::getString(text);
            if (!looked.empty() && looked != text && looked.find("*L*") == std::string::npos &&
                looked.find("*S*") == std::string::npos)
                return "shows the key of the text \"" + looked + "\"";
            return std::string();
        }

        // Tells whether a widget lying in front would keep a tap from what is behind it.
        bool takesFingers(const Widget& widget)
        {
            switch (widget.mType)
            {
            case Kelvane::WT_PUSH_BUTTON:
            case Kelvane::WT_TIMED_BUTTON:
            case Kelvane::WT_SPINNER:
            case Kelvane::WT_COLOR_PICKER:
            case Kelvane::WT_ICON_LIST:
            case Kelvane::WT_CANVAS:
            case Kelvane::WT_TOGGLE:
            case Kelvane::WT_SLIDER:
            case Kelvane::WT_SLIDEWHEEL:
            case Kelvane::WT_FINGER_CATCHER:
                return true;
            default:
                // Catches buttons and toggles by class when their mType is not one of those listed
                // above.
                return dynamic_cast<const Kelvane::Widget_PushButton*>(&widget) ||
                       dynamic_cast<const Kelvane::Widget_Toggle*>(&widget);
            }
        }

        // The position is the widget's centre, and its edges count as inside: a widget of 40 × 20
        // at (100, 50) holds x from 80 to 120 and y from 40 to 60.
        bool holds(const Widget& widget, const Vector2& point)
        {
            const Vector2 centre = widget.getWorldPosition2D();
            const Vector2 half = widget.getSize() * 0.5f;
            return point.x >= centre.x - half.x && point.x <= centre.x + half.x && point.y >= centre.y - half.y &&
                   point.y <= centre.y + half.y;
        }
    }

    std::vector<std::string> textFaults(const ListedRows& rows)
    {
        std::vector<std::string> faults;
        std::vector<const Kelvane::GameScreen*> screens(Kelvane::ScreenManager::mScreenStack.begin(),
                                                        Kelvane::ScreenManager::mScreenStack.end());
        // The overlay is not part of the stack, so it has to be added for its texts to be read.
        if (Kelvane::ScreenManager::mDebugInfoOverlay)
            screens.push_back(Kelvane::ScreenManager::mDebugInfoOverlay);
        for (const Kelvane::GameScreen* screen : screens)
        {
            if (!screen->mWidgetManager)
                continue;
            for (const Widget* widget : widgetsOf(*screen->mWidgetManager))
            {
                const std::string text = textOf(*widget);
                if (text.empty() || !shown(widget))
                    continue;
                // A widget in the listed rows shows a name from the content, so its text is not
                // expected to come from the tables.
                const std::string fault = textFault(text, !rows.holds(widget->getWidgetNameAsInt()));
                if (!fault.empty())
                    faults.push_back(describe(*screen, *widget) + " " + fault + ": \"" + text + "\"");
            }
        }
        return faults;
    }

    std::vector<std::string> missingTextureFaults(const std::vector<Kelvane::Color>& frame)
    {
        // The stand-in's two colours, which no picture of the game's own uses.
        size_t checkerboard = 0;
        for (const Kelvane::Color& pixel : frame)
            if (pixel.r == 255 && (pixel.g == 26 || pixel.g == 25) && (pixel.b == 85 || pixel.b == 255))
                ++checkerboard;
        // Fewer than 16 matching pixels are let pass, so a few that match by chance do not fail a
        // stop.
        if (checkerboard < 16)
            return {};
        return {"the missing-texture checkerboard covers " + std::to_string(checkerboard) + " pixels"};
    }

    std::vector<std::string> buttonFaults(const Kelvane::GameScreen& screen, const Vector2& screenSize,
                                          const ListedRows& rows)
    {
        std::vector<std::string> faults;
        if (!screen.mWidgetManager)
            return faults;
        std::vector<Widget*> widgets = widgetsOf(*screen.mWidgetManager);
        // The order in which a finger is offered: by priority, in walk order among equals.
        std::stable_sort(widgets.begin(), widgets.end(),
                         [](const Widget* a, const Widget* b) { return a->getID() < b->getID(); });
        for (const Widget* button : widgets)
        {
            if (!shown(button) || (!dynamic_cast<const Kelvane::Widget_PushButton*>(button) &&
                                   !dynamic_cast<const Kelvane::Widget_Toggle*>(button)))
                continue;
            const Vector2 centre = button->getWorldPosition2D();
            const Vector2 half = button->getSize() * 0.5f;
            // Half a unit of tolerance absorbs rounding: on a screen 320 wide a right edge at
            // 320.5 passes and one at 321 does not.
            const bool whole = centre.x - half.x >= -0.5f && centre.y - half.y >= -0.5f &&
                               centre.x + half.x <= screenSize.x + 0.5f && centre.y + half.y <= screenSize.y + 0.5f;
            if (!whole)
            {
                if (!rows.holds(button->getWidgetNameAsInt()))
                    faults.push_back(describe(screen, *button) + " lies partly off the screen");
                // Skipped even when the rows excuse it, since the centre of such a button may
                // itself be off the screen and would say nothing about taps.
                continue;
            }
            // Only widgets offered the finger before this button can take its taps, so the loop
            // ends on reaching the button itself.
            for (const Widget* other : widgets)
            {
                if (other == button)
                    break;
                // Just the centre is tested, so a neighbour that overlaps an edge is not a fault.
                if (shown(other) && takesFingers(*other) && holds(*other, centre))
                {
                    faults.push_back(describe(screen, *button) + " is under widget " +
                                     std::to_string(other->getWidgetNameAsInt()) + ", which takes its taps");
                    // The first widget to cover the centre gets the tap, so each button is
                    // reported at most once.
                    break;
                }
            }
        }
        return faults;
    }
}
