/*
 * Checks how a transition id becomes an object: a request carrying the id is passed to a list of
 * callbacks, and the outcome is read from the request's out field. Two local factories with
 * overlapping ids make the order of asking visible. The list is static and shared, so the test
 * that adds to it puts the old contents back. The last test drives a plain base transition.
 */
#include <Kelvane/ScreenManagement/TransitionLoader.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Core/PropertyList.h>

using Kelvane::Transition;
using Kelvane::TransitionLoader;

namespace
{
    /// A transition that remembers which factory made it.
    class MadeBy : public Transition
    {
    public:
        explicit MadeBy(int factory) : mFactory(factory) {}
        int mFactory;
    };

    void firstGameFactory(void* request)
    {
        auto* params = static_cast<TransitionLoader::TransitionParams*>(request);
        // Id 77 is claimed by both factories, which is what makes the order of asking visible; any
        // other unknown id gets null.
        params->transition = (params->name == 76 || params->name == 77) ? new MadeBy(1) : nullptr;
    }

    void secondGameFactory(void* request)
    {
        auto* params = static_cast<TransitionLoader::TransitionParams*>(request);
        params->transition = (params->name == 77 || params->name == 78) ? new MadeBy(2) : nullptr;
    }

    int factoryOf(unsigned int type)
    {
        std::unique_ptr<Transition> made(TransitionLoader::createTransition(type));
        // The cast is unchecked and holds only for ids answered by the two factories here, since
        // an engine transition is not a MadeBy. 0 stands for no transition.
        return made ? static_cast<MadeBy*>(made.get())->mFactory : 0;
    }

    TEST(TransitionLoader, TheEnginesFactoryLeavesOtherIdsToTheGame)
    {
        ASSERT_FALSE(TransitionLoader::mTransitionFunctions.empty());
        for (unsigned int type : {6u, 7u, 100u})
        {
            // The out field starts as a non-null address that is never dereferenced, so finding
            // null afterwards proves that the factory wrote it.
            TransitionLoader::TransitionParams request{type, reinterpret_cast<Transition*>(&request)};
            TransitionLoader::transitionFromNameDefault(&request);
            EXPECT_EQ(request.transition, nullptr) << type; // the out field is always written
        }
    }

    TEST(TransitionLoader, FactoriesAreAskedInRegistrationOrder)
    {
        // The list is put back afterwards: later tests make transitions of these ids with factories of their own.
        const std::vector<Kelvane::SharedPtr<Kelvane::Callback>> engineOnly = TransitionLoader::mTransitionFunctions;
        EXPECT_EQ(TransitionLoader::createTransition(77), nullptr) << "before the game registers its factories";
        TransitionLoader::mTransitionFunctions.push_back(Kelvane::CreateCallbackPtr(&firstGameFactory));
        TransitionLoader::mTransitionFunctions.push_back(Kelvane::CreateCallbackPtr(&secondGameFactory));
        EXPECT_EQ(factoryOf(76), 1);
        EXPECT_EQ(factoryOf(77), 1) << "both know it: the first registered wins";
        EXPECT_EQ(factoryOf(78), 2);
        EXPECT_EQ(factoryOf(79), 0);
        // EXPECT checks carry on after a failure, so this line is reached even when one above has
        // failed.
        TransitionLoader::mTransitionFunctions = engineOnly;
    }

    TEST(TransitionLoader, TheBaseTransitionIsDoneAtOnce)
    {
        Transition transition;
        transition.setup(1.0f);
        transition.setup(1.0f, Kelvane::PropertyList());
        // Only 0.1 of the 1.0 given to setup has passed, so a done phase here cannot come from
        // time running out.
        EXPECT_EQ(transition.update(0.1f), static_cast<unsigned int>(Transition::PHASE_DONE));
        transition.draw();
    }
}
