#pragma once

// Recording screens, loaders and a scripted transition for the screen-manager tests, and a reset of the
// manager's static state between tests.

#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Kelvane/Core/PropertyList.h>

#include "ScreenManagerState.h"

namespace ScreenTestKit
{
    /// Every event of a test, in order; appended from the main and the loading thread.
    class Journal
    {
    public:
        void add(const std::string& event)
        {
            std::lock_guard<std::mutex> guard(mLock);
            mEvents.push_back(event);
        }
        /// The events joined by blanks, and forgotten.
        std::string take()
        {
            std::lock_guard<std::mutex> guard(mLock);
            std::string text;
            for (const std::string& event : mEvents)
                text += (text.empty() ? "" : " ") + event;
            mEvents.clear();
            return text;
        }
        void clear()
        {
            std::lock_guard<std::mutex> guard(mLock);
            mEvents.clear();
        }

    private:
        std::mutex mLock;
        std::vector<std::string> mEvents;
    };

    inline Journal& journal()
    {
        static Journal theJournal;
        return theJournal;
    }

    inline std::string number(float value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    /// How the screen of an id behaves; set before the push.
    struct ScreenBehaviour
    {
        bool consumesInput = true;
        bool mayBePopped = true;
        bool letsLowerScreensUpdate = true;
        bool holdsTransition = false;
        bool coversView = false;
        int loadingActionSteps = 0;                    ///< a loading action finishing on this step (0: none)
        std::function<void(Kelvane::GameScreen&)> onEnter; ///< runs inside enter
    };

    inline std::map<unsigned int, ScreenBehaviour>& behaviours()
    {
        static std::map<unsigned int, ScreenBehaviour> theBehaviours;
        return theBehaviours;
    }

    /// Finishes on its n-th step, logging each.
    class CountdownAction : public Kelvane::IAction
    {
    public:
        CountdownAction(std::string owner, int steps) : mOwner(std::move(owner)), mSteps(steps) {}
        bool execute(float) override
        {
            journal().add(mOwner + ".loadstep");
            return --mSteps <= 0;
        }

    private:
        std::string mOwner;
        int mSteps;
    };

    /// A screen that writes every call it receives to the journal as "<id>.<event>".
    class RecordingScreen : public Kelvane::GameScreen
    {
    public:
        explicit RecordingScreen(unsigned int name) : GameScreen(name), mTag(std::to_string(name))
        {
            const ScreenBehaviour& behaviour = behaviours()[name];
            mMayBePopped = behaviour.mayBePopped;
            mLetsLowerScreensUpdate = behaviour.letsLowerScreensUpdate;
            mHoldsTransition = behaviour.holdsTransition;
        }
        ~RecordingScreen() override { log("deleted"); }

        void enter() override
        {
            log("enter");
            const ScreenBehaviour behaviour = behaviours()[mName];
            if (behaviour.loadingActionSteps > 0)
                mLoadingActions.addAction(new CountdownAction(mTag, behaviour.loadingActionSteps));
            if (behaviour.onEnter)
                behaviour.onEnter(*this);
        }
        void exit() override { log("exit"); }
        void loading(float dt) override
        {
            log("loading");
            GameScreen::loading(dt);
        }
        void update(float, bool isTop) override { log(isTop ? "update*" : "update"); }
        void draw(int layer) override { log("draw" + std::to_string(layer)); }
        void beingStacked() override { log("stacked"); }
        void regainedTop() override { log("top"); }
        void recreateGraphicsContext() override { log("recreate"); }
        void loadPropertyList(const Kelvane::PropertyList& properties) override
        {
            std::string keys;
            for (const auto& entry : properties)
                keys += (keys.empty() ? "" : ",") + entry.first;
            log("props(" + keys + ")");
        }
        void touchDown(int id, Kelvane::Vector2 p) override { log("down" + std::to_string(id) + at(p)); }
        void touchMoved(int id, Kelvane::Vector2 p, Kelvane::Vector2 previous) override
        {
            log("moved" + std::to_string(id) + at(p) + "<-" + at(previous));
        }
        void touchUp(int id, Kelvane::Vector2 p) override { log("up" + std::to_string(id) + at(p)); }
        void backKeyPressed() override { log("back"); }
        void accelerometerChanged(float x, float, float) override { log("accel" + number(x)); }
        bool consumesInput() override { return behaviours()[mName].consumesInput; }
        bool coversView() const override { return behaviours()[mName].coversView; }
        void notifyTransitionPhaseChange(unsigned int phase) override { log("phase" + std::to_string(phase)); }

    protected:
        void log(const std::string& event) { journal().add(mTag + "." + event); }
        static std::string at(Kelvane::Vector2 p) { return "(" + number(p.x) + "," + number(p.y) + ")"; }

        std::string mTag;
    };

    /// A loader that makes RecordingScreens for ids in [first, last] and logs "<tag>:<id>" for those it makes
    /// and "<tag>?<id>" for those it does not know.
    struct RangeLoader
    {
        std::string tag;
        unsigned int first;
        unsigned int last;
        std::function<Kelvane::GameScreen*(unsigned int)> make; ///< defaults to a RecordingScreen

        void load(void* parameters)
        {
            auto* record = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
            if (record->name < first || record->name > last)
            {
                journal().add(tag + "?" + std::to_string(record->name));
                return;
            }
            journal().add(tag + ":" + std::to_string(record->name));
            record->screen = make ? make(record->name) : new RecordingScreen(record->name);
        }

        Kelvane::SharedPtr<Kelvane::Callback> callback() { return Kelvane::CreateMemberCallbackPtr(*this, &RangeLoader::load); }
    };

    /// A transition that reports the phases of its script, one per update, then 4; logs its calls as "T<type>.".
    class ScriptedTransition : public Kelvane::Transition
    {
    public:
        ScriptedTransition(unsigned int type, std::vector<unsigned int> script)
            : mTag("T" + std::to_string(type)), mScript(std::move(script))
        {
        }
        ~ScriptedTransition() override { journal().add(mTag + ".deleted"); }
        void setup(float duration) override { journal().add(mTag + ".setup(" + number(duration) + ")"); }
        void setup(float duration, const Kelvane::PropertyList& properties) override
        {
            Transition::setup(duration, properties);
            journal().add(mTag + ".props(" + std::to_string(properties.keyExists("colour")) + ")");
        }
        unsigned int update(float) override
        {
            const unsigned int phase = mStep < mScript.size() ? mScript[mStep] : PHASE_DONE;
            ++mStep;
            journal().add(mTag + "=" + std::to_string(phase));
            return phase;
        }
        void draw() override { journal().add(mTag + ".draw"); }

    private:
        std::string mTag;
        std::vector<unsigned int> mScript;
        std::size_t mStep = 0;
    };

    /// The test factory: 90 covers, reaches the midpoint on its second update, uncovers and ends; 91 is a second,
    /// slower one that runs beside it.
    inline void scriptedTransitionFactory(void* request)
    {
        auto* params = static_cast<Kelvane::TransitionLoader::TransitionParams*>(request);
        params->transition = nullptr;
        if (params->name == 90)
            params->transition = new ScriptedTransition(90, {1, 2, 3, 4});
        else if (params->name == 91)
            params->transition = new ScriptedTransition(91, {1, 1, 1, 2, 3, 3});
    }

    /// Appends the test factory once per program (factories are never removed).
    inline void registerScriptedTransitions()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        Kelvane::TransitionLoader::mTransitionFunctions.push_back(Kelvane::CreateCallbackPtr(&scriptedTransitionFactory));
    }

    /// Puts the manager back as the program starts, deleting what it still owns (screens are not told exit).
    inline void resetScreenManager()
    {
        PondleTest::resetScreenManagerState();
        behaviours().clear();
        journal().clear();
    }
}
