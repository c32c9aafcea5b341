#pragma once

#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>

namespace ComicTest
{
    /// The id under which the tests' transition is made.
    const unsigned int TEST_TRANSITION_ID = 77;

    inline int& testTransitionCount()
    {
        static int made = 0;
        return made;
    }

    /// Transitions made since the factory was registered.
    inline int testTransitionsMade() { return testTransitionCount(); }

    /// Covers until half its length (reporting the midpoint once), uncovers until its end, then reports done.
    /// Drawn, it paints the left half of the screen green in screen coordinates.
    class TestTransition : public Kelvane::Transition
    {
    public:
        void setup(float duration) override { mDuration = duration; }
        unsigned int update(float dt) override
        {
            mElapsed += dt;
            if (mElapsed >= mDuration)
                return PHASE_DONE;
            if (mElapsed >= mDuration * 0.5f)
            {
                if (mMidpointReported)
                    return PHASE_UNCOVERING;
                mMidpointReported = true;
                return PHASE_MIDPOINT;
            }
            return PHASE_COVERING;
        }
        void draw() override
        {
            const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
            mBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mBatch.drawQuadColored(0, Kelvane::Vector2(screen.x * 0.25f, screen.y * 0.5f), 0.0f,
                                   Kelvane::Vector2(screen.x * 0.5f, screen.y), Kelvane::Color::Green);
            mBatch.flush();
        }

    private:
        float mDuration = 0.0f;
        float mElapsed = 0.0f;
        bool mMidpointReported = false;
        Kelvane::SpriteBatch mBatch;
    };

    inline void makeTestTransition(void* request)
    {
        auto* params = static_cast<Kelvane::TransitionLoader::TransitionParams*>(request);
        if (params->name != TEST_TRANSITION_ID)
            return;
        params->transition = new TestTransition();
        ++testTransitionCount();
    }

    /// Appends the tests' factory to the transition loader.
    inline void registerTestTransition()
    {
        testTransitionCount() = 0;
        Kelvane::TransitionLoader::mTransitionFunctions.push_back(Kelvane::CreateCallbackPtr(&makeTestTransition));
    }

    /// Removes the factory appended last.
    inline void unregisterTestTransition() { Kelvane::TransitionLoader::mTransitionFunctions.pop_back(); }
}
