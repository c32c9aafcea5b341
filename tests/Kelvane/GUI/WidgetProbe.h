/*
 * Records what a widget manager does, seen from both of its sides. ProbeWidget plays the widget
 * and ProbeScreen the handler that hears its events; both append lines to a journal the test owns
 * and must keep alive, so one vector shows the order of calls across several objects. Public
 * switches set the widget's answers, and the screen's hooks let a test act in the middle of a
 * manager call.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetManager.h>

namespace PondleTest
{
    /// A widget whose answers to the manager are switches and whose calls are written to a shared journal as
    /// "<id>:<call>[:<finger>]", so tests can read the order of everything the manager did.
    class ProbeWidget : public Kelvane::Widget
    {
    public:
        // A null `journal` is allowed here: `note` then writes nothing, and the widget still
        // answers and fires as usual.
        ProbeWidget(int id, Kelvane::Vector2 position, Kelvane::Vector2 size, std::vector<std::string>* journal)
            : Widget(id, Kelvane::WT_CANVAS, position, size, Kelvane::WO_PORTRAIT, 1), mJournal(journal)
        {
        }

        bool acceptNewFingerDown(int fingerId, Kelvane::FingerInfo*) override
        {
            note("down", fingerId);
            return mAcceptsDown;
        }
        bool acceptNewFingerEntered(int fingerId, Kelvane::FingerInfo*) override
        {
            note("entered", fingerId);
            return mAcceptsEntered;
        }
        bool releaseFingerMoved(int fingerId, Kelvane::FingerInfo*) override
        {
            note("moved", fingerId);
            return mReleasesMoved;
        }
        bool releaseFingerStayed(int fingerId, Kelvane::FingerInfo*) override
        {
            note("stayed", fingerId);
            return mReleasesStayed;
        }
        void releaseFingerUp(int fingerId, Kelvane::FingerInfo*) override
        {
            note("up", fingerId);
            mTapped = true;
        }
        bool releaseFingerLeft(int fingerId, Kelvane::FingerInfo*) override
        {
            note("left", fingerId);
            return mReleasesLeft;
        }
        void notifyFingerLost(int fingerId, Kelvane::FingerInfo*) override { note("lost", fingerId); }
        void notifyFingerEnded(int fingerId) override { note("ended", fingerId); }
        void reset() override { note("reset"); }
        void draw(Kelvane::SpriteBatch*) override { note("draw"); }

        /// Fires once after a lift, writing `mFloat` when it is set and true into valBool.
        bool update(float, WidgetActionRet& ret) override
        {
            note("update");
            // Two lifts before one update still give one event, because the tap is a flag and not
            // a count.
            if (!mTapped && !mFiresEveryUpdate)
                return false;
            mTapped = false;
            ret.valBool = true;
            if (mFloat != 0.0f)
                ret.valFloat = mFloat;
            return true;
        }

        // The default finger -1000 stands for "no finger", so an id such as -1 is still written.
        // On widget 5, note("down", 2) gives "5:down:2" and note("draw") gives "5:draw".
        void note(const std::string& call, int finger = -1000)
        {
            if (!mJournal)
                return;
            std::string line = std::to_string(getWidgetNameAsInt()) + ":" + call;
            if (finger != -1000)
                line += ":" + std::to_string(finger);
            mJournal->push_back(line);
        }

        std::vector<std::string>* mJournal;
        // Left alone, the widget accepts a press, refuses a finger that slides in, and answers
        // true only to the release call for a finger that leaves.
        bool mAcceptsDown = true;
        bool mAcceptsEntered = false;
        bool mReleasesMoved = false;
        bool mReleasesStayed = false;
        bool mReleasesLeft = true;
        bool mFiresEveryUpdate = false;
        bool mTapped = false;
        float mFloat = 0.0f;
    };

    /// A screen's side of the manager: focus changes and events go to the same journal as
    /// "focus:<id>:<event>" and "event:<id>:<valBool>:<valFloat>"; `onEvent` runs inside handleEvent.
    class ProbeScreen : public Kelvane::WidgetManagerEventHandler
    {
    public:
        explicit ProbeScreen(std::vector<std::string>* journal) : mJournal(journal) {}

        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override
        {
            // std::to_string writes a bool as 0 or 1 and a float with six decimals, so a tap on
            // widget 5 with `mFloat` 0.5 gives "event:5:1:0.500000". The line goes in before the
            // hook runs, so whatever the hook causes is listed after it. Unlike the widget, the
            // screen needs a journal that is not null.
            mJournal->push_back("event:" + std::to_string(widgetId) + ":" + std::to_string(ret.valBool) + ":" +
                                std::to_string(ret.valFloat));
            if (onEvent)
                onEvent(widgetId, widget);
        }
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override
        {
            mJournal->push_back("focus:" + std::to_string(widget->getWidgetNameAsInt()) + ":" +
                                std::to_string(static_cast<int>(event)));
            if (onFocus)
                onFocus(widget, event);
        }

        std::vector<std::string>* mJournal;
        std::function<void(int, Kelvane::Widget*)> onEvent;
        std::function<void(Kelvane::Widget*, Kelvane::FocusEvent)> onFocus;
    };
}
