// The engine's transitions made by id, their phase sequences, and the screen change at their midpoint.

#include <Kelvane/ScreenManagement/TransitionLoader.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "ScreenTestKit.h"
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/ScreenManagement/Transition_Block.h>
#include <Kelvane/ScreenManagement/Transition_Fade.h>
#include <Kelvane/ScreenManagement/Transition_Iris.h>
#include <Kelvane/ScreenManagement/Transition_Slide.h>
#include <Kelvane/ScreenManagement/Transition_Widget_Slide.h>
#include <Kelvane/ScreenManagement/Transition_Wipe.h>

using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::Transition;
using Kelvane::TransitionLoader;
using Kelvane::Vector2;

namespace
{
    // Lets a table row spell its properties inline as key and value pairs.
    PropertyList transitionKeys(std::initializer_list<std::pair<const char*, Property>> entries)
    {
        PropertyList properties;
        for (const auto& entry : entries)
            properties.setValueForKey(entry.first, entry.second);
        return properties;
    }

    // Joins the numbers with single spaces, so {1, 1, 2} becomes "1 1 2". Comparing text makes a
    // failed row show both whole sequences at once.
    std::string phasesText(const std::vector<unsigned int>& phases)
    {
        std::string text;
        for (unsigned int phase : phases)
            text += (text.empty() ? "" : " ") + std::to_string(phase);
        return text;
    }
}

// One row of the phase table: which transition to make, how to set it up, the time steps to feed
// it and the phase expected back from each step.
struct TransitionPhaseCase
{
    // Also ends the test's name, where GoogleTest accepts only letters, digits and underscores,
    // and it must be unique in the table.
    const char* name;
    unsigned int id;
    float duration;
    PropertyList properties;
    // Seconds for successive update calls; phases must hold one number for each entry.
    std::vector<float> steps;
    const char* phases;
};

// GoogleTest prints the parameter through this operator; without it a failure would show the bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const TransitionPhaseCase& c) { return out << c.name; }

// Transitions draw and the slide renders: every test has the shared context current and a 320 x 480 screen.
class TransitionPhases : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
        // The threshold is static and outlives the test, so TearDown sets it to 0.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        // The screen manager is reached through static calls, so it is reset before and after each
        // test: none inherits screens from another.
        ScreenTestKit::resetScreenManager();
    }
    void TearDown() override
    {
        ScreenTestKit::resetScreenManager();
        Kelvane::Logger::mMinimalSeverityToLog = 0;
        // The base fixture is set up first and torn down last, so the resets on both sides run
        // while it is still in place.
        GLTestFixture::TearDown();
    }
};

TEST_F(TransitionPhases, TheEnginesFactoryMakesIdsZeroToFive)
{
    struct Made
    {
        unsigned int id;
        // A type_info cannot be copied, so the table keeps references; the objects that typeid
        // yields live until the program ends.
        const std::type_info& kind;
    };
    const Made made[] = {{0, typeid(Kelvane::Transition_Wipe)},  {1, typeid(Kelvane::Transition_Fade)},
                         {2, typeid(Kelvane::Transition_Block)}, {3, typeid(Kelvane::Transition_Slide)},
                         {4, typeid(Kelvane::Transition_Iris)},  {5, typeid(Kelvane::Transition_Widget_Slide)}};
    for (const Made& m : made)
    {
        std::unique_ptr<Transition> transition(TransitionLoader::createTransition(m.id));
        ASSERT_NE(transition, nullptr) << m.id;
        // typeid of the dereferenced pointer gives the class of the object itself, so a class
        // derived from the expected one would fail too.
        EXPECT_EQ(typeid(*transition), m.kind) << m.id;
    }
}

class TransitionPhaseTable : public TransitionPhases, public ::testing::WithParamInterface<TransitionPhaseCase>
{
};

TEST_P(TransitionPhaseTable, PhasesFollowTheSchedule)
{
    const TransitionPhaseCase& c = GetParam();
    std::unique_ptr<Transition> transition(TransitionLoader::createTransition(c.id));
    ASSERT_NE(transition, nullptr);
    transition->setup(c.duration, c.properties);
    std::vector<unsigned int> phases;
    for (float step : c.steps)
        phases.push_back(transition->update(step));
    // Traced for FadeWithAPause: the steps add up to 0.25, 0.5, 0.75, 1.0, 1.25 and 1.5. The time
    // 0.5 still gives 1, as the fully covered frame, and 2 follows on the next step. The last step
    // reaches duration plus pause, 1.0 + 0.5, and gives 4.
    EXPECT_EQ(phasesText(phases), c.phases);
}

// Covering until half the duration, one fully covered frame, the midpoint once, the pause, uncovering until
// duration plus pause; the slide has neither the covered frame nor the pause.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionPhaseTable,
    ::testing::Values(
        TransitionPhaseCase{"FadeWithAPause", 1, 1.0f, transitionKeys({{"pauseLength", Property(0.5f)}}),
                            {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, "1 1 2 3 3 4"},
        TransitionPhaseCase{"FadeCrossingTheMidpointInSmallSteps", 1, 1.0f, PropertyList(),
                            {0.25f, 0.25f, 0.01f, 0.24f, 0.25f}, "1 1 2 3 4"},
        TransitionPhaseCase{"Block", 2, 1.0f, PropertyList(), {0.25f, 0.25f, 0.25f, 0.25f}, "1 1 2 4"},
        TransitionPhaseCase{"Wipe", 0, 1.0f, PropertyList(), {0.25f, 0.25f, 0.25f, 0.25f}, "1 1 2 4"},
        // Steps of 1/32 s, below the iris's limit of 1/30 s per update, in exact binary fractions.
        TransitionPhaseCase{"IrisBelowItsStepLimit", 4, 0.125f, PropertyList(),
                            {0.03125f, 0.03125f, 0.03125f, 0.03125f}, "1 1 2 4"},
        TransitionPhaseCase{"IrisHeldByItsPause", 4, 0.125f, transitionKeys({{"pauseLength", Property(0.0625f)}}),
                            {0.03125f, 0.03125f, 0.03125f, 0.03125f, 0.03125f, 0.03125f}, "1 1 2 3 3 4"},
        TransitionPhaseCase{"SlideNeedsNoCoveredFrame", 3, 1.0f, PropertyList(), {0.25f, 0.25f, 0.05f, 0.45f},
                            "1 2 3 4"},
        TransitionPhaseCase{"WidgetSlide", 5, 1.0f, PropertyList(), {0.25f, 0.25f, 0.25f, 0.25f}, "1 1 2 4"},
        TransitionPhaseCase{"WidgetSlideWithoutSlidingIn", 5, 1.0f,
                            transitionKeys({{"widgetSlideIn", Property(0)}}), {0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.2f},
                            "1 1 1 1 1 2"}),
    [](const ::testing::TestParamInfo<TransitionPhaseCase>& info) { return std::string(info.param.name); });

// Through the screen manager, whichever engine transition runs: the queued push waits for the midpoint and is
// applied at the start of the next update, while the screen is still covered.
TEST_F(TransitionPhases, TheScreensChangeAtTheMidpoint)
{
    using namespace ScreenTestKit;
    // Both screens pushed below, 101 and 102, lie between the loader's 100 and 199.
    RangeLoader loader{"L", 100, 199, nullptr};
    for (unsigned int id = 0; id <= 5; ++id)
    {
        SCOPED_TRACE(id);
        resetScreenManager();
        ScreenManager::addScreenLoader(loader.callback(), 50);
        ScreenManager::pushScreen(101);
        ScreenManager::commitScreenChanges();
        // One update lets the push of 101 be applied before 102 is queued, so the transition has a
        // screen to leave.
        ScreenManager::update(0.1f);
        ScreenManager::pushScreen(102);
        ScreenManager::commitScreenChanges(id, 0.4f, PropertyList());
        // Drops the events recorded so far, so the loop sees only what the updates of the
        // transition cause.
        journal().clear();
        int enteredOnFrame = -1;
        // -1 means not seen. The later check that the midpoint frame is above 0 matters: without
        // it, a missed midpoint (-1) and an entry on frame 0 would satisfy the last check.
        int midpointOnFrame = -1;
        // The transition lasts 0.4 s, about 20 steps of 0.02 s. The bound of 40 ends the loop if
        // it never finishes, and the check after the loop then fails.
        for (int frame = 0; frame < 40 && ScreenManager::isTransitioning(); ++frame)
        {
            ScreenManager::update(0.02f);
            // The text has to cover this frame alone, because a match below overwrites the frame
            // number stored earlier.
            const std::string events = journal().take();
            if (events.find("102.enter") != std::string::npos)
                enteredOnFrame = frame;
            if (events.find("101.phase2") != std::string::npos)
                midpointOnFrame = frame;
        }
        EXPECT_FALSE(ScreenManager::isTransitioning());
        EXPECT_GT(midpointOnFrame, 0);
        // A midpoint seen on frame 10, for instance, requires 102 to enter on frame 11.
        EXPECT_EQ(enteredOnFrame, midpointOnFrame + 1);
    }
}
