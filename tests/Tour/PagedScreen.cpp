/*
 * Plays a player's gestures on a paged screen through the shell and notes those that open
 * something else. Each gesture takes its touch points from the visible part of a widget, lets the
 * screens and the page glide come to rest, then checks that the same screen is still on top.
 * Faults pile up in one list; whether the right page came into view is left to the caller, who
 * compares page() afterwards.
 */
#include "PagedScreen.h"

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>

#include "ScreenChecks.h"
#include "TourScenes.h"
#include "TourShell.h"

using Kelvane::Vector2;

namespace PondleTest
{
    PagedScreen::PagedScreen(TourShell& shell, std::string name, unsigned int screenId, std::function<int()> page,
                             std::function<int(int)> cardOfPage)
        : mShell(shell), mName(std::move(name)), mScreenId(screenId), mPage(std::move(page)),
          mCardOfPage(std::move(cardOfPage))
    {
    }

    void PagedScreen::swipe(int direction)
    {
        const Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        const int from = page();
        Vector2 min, max;
        const float y = _onScreen(mCardOfPage(from), min, max) ? (min.y + max.y) * 0.5f : size.y * 0.5f;
        // A positive direction drags leftwards: on a screen 1000 wide, from x 800 to x 200.
        const float start = direction > 0 ? 0.8f : 0.2f;
        mShell.swipe(Vector2(size.x * start, y), Vector2(size.x * (1.0f - start), y));
        _rest();
        _judge(direction > 0 ? "a left swipe over the card" : "a right swipe over the card", from);
    }

    bool PagedScreen::tapCard(int page)
    {
        Vector2 min, max;
        if (!_onScreen(mCardOfPage(page), min, max))
            return false;
        // Read before the tap, which may change the page; the parameter hides the method, hence
        // this->.
        const int from = this->page();
        mShell.tap((min + max) * 0.5f);
        _rest();
        _judge("a tap on the card of page " + std::to_string(page), from);
        return true;
    }

    bool PagedScreen::press(int id)
    {
        Vector2 min, max;
        if (!_onScreen(id, min, max))
            return false;
        const int from = page();
        mShell.tap((min + max) * 0.5f);
        _rest();
        _judge("a press of widget " + std::to_string(id), from);
        return true;
    }

    void PagedScreen::_rest()
    {
        // The pages glide on their own after the screens come to rest.
        mShell.settle();
        mShell.refresh(kGlideRefreshes);
    }

    bool PagedScreen::shows(int id) const
    {
        Vector2 min, max;
        return _onScreen(id, min, max);
    }

    // Fills min and max only for use when it returns true. A negative id, which the card callbacks
    // give for a page without a card, counts as not shown.
    bool PagedScreen::_onScreen(int id, Vector2& min, Vector2& max) const
    {
        Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
        if (id < 0 || !top || top->mName != mScreenId || !top->mWidgetManager)
            return false;
        Kelvane::Widget* widget = top->mWidgetManager->getWidget(id);
        if (!widget || !widget->isVisible())
            return false;
        const Vector2 origin = viewOrigin(mScreenId);
        if (!partOnScreen(*widget, origin, Kelvane::ScreenCoord::sScreenSize, min, max))
            return false;
        // Touches are given in screen coordinates, so the camera's origin comes off both corners.
        min -= origin;
        max -= origin;
        return true;
    }

    void PagedScreen::_judge(const std::string& gesture, int fromPage)
    {
        if (TourShell::topScreen() != mScreenId)
            mFaults.push_back(mName + ": " + gesture + " from page " + std::to_string(fromPage) + " opened screen " +
                              std::to_string(TourShell::topScreen()));
    }
}
