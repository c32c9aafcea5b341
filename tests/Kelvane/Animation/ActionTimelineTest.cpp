/*
 * Pins down the order in which action containers set up, step and destroy their children. Small
 * test actions append a mark to a shared trace at each event, and most tests compare marks or
 * counts with expected ones, so order and lifetime can be read from one string. A table of cases
 * covers plain stepping at 0.25 s a frame; the single tests after it cover ownership, unit counts,
 * lists changed while they are being walked and track numbers out of range. Actions hold the trace
 * by reference, so it has to be declared before whatever owns them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using Kelvane::ActionConcurrent;
using Kelvane::ActionSequence;
using Kelvane::ActionTimeline;
using Kelvane::CreateActionPtr;
using Kelvane::IAction;
using Kelvane::SharedPtr;

namespace
{
    /// Everything the actions of one case did, in order: "A+" set-up, "A" a step, "|T" / "|F" the container's result
    /// for the frame, "~A" a destructor.
    typedef std::vector<std::string> Trace;

    // Entries are parted by one space, with none in front: {"A+", "A"} gives "A+ A". An empty
    // trace gives an empty string.
    std::string joined(const Trace& trace)
    {
        std::string text;
        for (const std::string& entry : trace)
            text += (text.empty() ? "" : " ") + entry;
        return text;
    }

    /// Finishes on its `steps`-th step.
    class StepAction : public IAction
    {
    public:
        StepAction(Trace& trace, std::string name, int steps = 1) : mTrace(trace), mName(std::move(name)), mSteps(steps)
        {
        }
        // The destructor leaves a mark too, so a trace shows when a container lets go of a
        // finished child, not only that it stopped stepping it.
        ~StepAction() override { mTrace.push_back("~" + mName); }
        void executeSetup(float) override { mTrace.push_back(mName + "+"); }
        bool execute(float) override
        {
            mTrace.push_back(mName);
            // Counts down before the test: with `steps` 2 the first call leaves 1 and returns
            // false, the second leaves 0 and returns true.
            return --mSteps <= 0;
        }

    private:
        Trace& mTrace;
        std::string mName;
        int mSteps;
    };

    /// Finishes once the summed dt reaches its duration.
    class DelayAction : public IAction
    {
    public:
        DelayAction(Trace& trace, float duration) : mTrace(trace), mDuration(duration) {}
        void executeSetup(float) override { mTrace.push_back("D+"); }
        bool execute(float dt) override
        {
            mElapsed += dt;
            mTrace.push_back("D");
            // A step that lands exactly on the duration already finishes the delay.
            return mElapsed >= mDuration;
        }

    private:
        Trace& mTrace;
        float mDuration;
        float mElapsed = 0.0f;
    };

    /// Runs a function on its one step.
    class CallAction : public IAction
    {
    public:
        // Leaves no marks of its own, neither for set-up nor for destruction; a trace shows only
        // what the function itself writes.
        explicit CallAction(std::function<void()> call) : mCall(std::move(call)) {}
        bool execute(float) override
        {
            mCall();
            return true;
        }

    private:
        std::function<void()> mCall;
    };

    // One row of the table: `build` makes a new action that the test then owns, `frames` is how
    // often it is executed, and `expected` is the joined trace after the last frame.
    struct StepCase
    {
        const char* name;
        std::function<IAction*(Trace&)> build;
        int frames;
        const char* expected;
    };

    // Lets GoogleTest print the name of a failing case instead of the raw bytes of the struct.
    std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << c.name; }

    class ActionStepping : public ::testing::TestWithParam<StepCase>
    {
    };

    const StepCase kStepCases[] = {
        {"SequenceRunsOneChildPerFrame",
         [](Trace& t) {
             // A finishes and is destroyed within frame 1, before the result is noted. B is not
             // even set up until frame 2, although A left the list in frame 1.
             auto* s = new ActionSequence();
             s->addAction(new StepAction(t, "A"));
             s->addAction(new StepAction(t, "B"));
             return s;
         },
         2, "A+ A ~A |F B+ B ~B |T"},
        {"EmptySequenceFinishesAtOnce", [](Trace&) { return new ActionSequence(); }, 1, "|T"},
        {"ConcurrentRunsAllChildrenInOrderAndFinishesWithTheLast",
         [](Trace& t) {
             // Each child is set up, stepped and, if finished, destroyed before the next one is
             // set up, all in one frame.
             auto* c = new ActionConcurrent();
             c->addAction(new StepAction(t, "A"));
             c->addAction(new StepAction(t, "B"));
             return c;
         },
         1, "A+ A ~A B+ B ~B |T"},
        {"EmptyConcurrentFinishesAtOnce", [](Trace&) { return new ActionConcurrent(); }, 1, "|T"},
        {"ConcurrentKeepsSteppingTheSlowChild",
         [](Trace& t) {
             // A needs two steps, so the list stays unfinished after frame 1 even though B behind
             // it is done. Frame 2 steps A alone, without a second set-up.
             auto* c = new ActionConcurrent();
             c->addAction(new StepAction(t, "A", 2));
             c->addAction(new StepAction(t, "B"));
             return c;
         },
         2, "A+ A B+ B ~B |F A ~A |T"},
        {"DelayThenCallbackAtQuarterSeconds",
         [](Trace& t) {
             // Two frames of 0.25 s sum to exactly 0.5, so the delay ends in frame 2. The callback
             // still waits in the sequence, hence |F there, and it runs in frame 3.
             auto* s = new ActionSequence();
             s->addAction(new DelayAction(t, 0.5f));
             s->addAction(new CallAction([&t] { t.push_back("C"); }));
             return s;
         },
         3, "D+ D |F D |F C |T"},
        {"NestedConcurrentInsideASequence",
         [](Trace& t) {
             // The inner list takes two frames because of B. Its end in frame 2 does not end the
             // sequence, which goes on to C in frame 3.
             auto* inner = new ActionConcurrent();
             inner->addAction(new StepAction(t, "A"));
             inner->addAction(new StepAction(t, "B", 2));
             auto* s = new ActionSequence();
             s->addAction(inner);
             s->addAction(new StepAction(t, "C"));
             return s;
         },
         3, "A+ A ~A B+ B |F B ~B |F C+ C ~C |T"},
        {"TimelineRunsTracksInIndexOrderAndNeverFinishes",
         [](Trace& t) {
             // Track 2 is filled first but runs after track 0, and the empty track 1 adds nothing.
             // Within track 0, B waits for both steps of A and so starts in frame 3. Frame 4 has
             // no work left and still returns false.
             auto* timeline = new ActionTimeline();
             timeline->reserve(3);
             timeline->addActionToTrack(2, new StepAction(t, "C"));
             timeline->addActionToTrack(0, new StepAction(t, "A", 2));
             timeline->addActionToTrack(0, new StepAction(t, "B"));
             return timeline;
         },
         4, "A+ A C+ C ~C |F A ~A |F B+ B ~B |F |F"},
        {"EmptyTimelineReturnsFalse", [](Trace&) { return new ActionTimeline(); }, 1, "|F"},
    };

    // The trace is compared while `action` is alive, so marks from its own destruction are not
    // part of the expected text. The result is noted after `execute` returns and therefore closes
    // each frame.
    TEST_P(ActionStepping, TraceMatches)
    {
        Trace trace;
        std::unique_ptr<IAction> action(GetParam().build(trace));
        for (int frame = 0; frame < GetParam().frames; ++frame)
            trace.push_back(action->execute(0.25f) ? "|T" : "|F");
        EXPECT_EQ(joined(trace), GetParam().expected);
    }

    // The case name becomes part of the test name, so it has to be unique and made of letters,
    // digits and underscores.
    INSTANTIATE_TEST_SUITE_P(Actions, ActionStepping, ::testing::ValuesIn(kStepCases),
                             [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

    // `held` keeps the probe alive after the sequence drops it, so that its records can still be
    // read. The probe finishes on its second step: set-up sees 0.1 alone, the steps see 0.1 and
    // 0.2.
    TEST(ActionTimeline, SetupRunsOnceWithTheFirstFramesDt)
    {
        struct Probe : IAction
        {
            std::vector<float> setups, steps;
            void executeSetup(float dt) override { setups.push_back(dt); }
            bool execute(float dt) override
            {
                steps.push_back(dt);
                return steps.size() == 2;
            }
        };
        Probe* probe = new Probe();
        SharedPtr<IAction> held = CreateActionPtr(probe);
        ActionSequence sequence;
        sequence.addAction(held);
        EXPECT_FALSE(probe->mSetupDone);
        sequence.execute(0.1f);
        EXPECT_TRUE(probe->mSetupDone);
        sequence.execute(0.2f);
        EXPECT_EQ(probe->setups, std::vector<float>({0.1f}));
        EXPECT_EQ(probe->steps, std::vector<float>({0.1f, 0.2f}));
        EXPECT_TRUE(sequence.mChildren.empty());
        EXPECT_EQ(held.getStrongCount(), 1); // the list let go of it
    }

    // Track 1 holds one delay and a concurrent list of three, which makes 4 units: containers
    // inside a track count by their leaves. The timeline as a whole counts as 1, whatever its
    // tracks hold, while an empty sequence counts as 0.
    TEST(ActionTimeline, UnitsCountLeavesPerTrack)
    {
        Trace trace;
        ActionTimeline timeline;
        timeline.reserve(3);
        auto* tweens = new ActionConcurrent();
        for (int i = 0; i < 3; ++i)
            tweens->addAction(new StepAction(trace, "T"));
        timeline.addActionToTrack(1, new DelayAction(trace, 1.0f));
        timeline.addActionToTrack(1, tweens);

        EXPECT_EQ(timeline.getActionUnitsForTrack(1), 4);
        EXPECT_EQ(timeline.getActionUnitsForTrack(0), 0);
        EXPECT_EQ(timeline.calculateActionUnits(), 1);
        EXPECT_EQ(ActionSequence().calculateActionUnits(), 0);
        EXPECT_EQ(StepAction(trace, "L").calculateActionUnits(), 1);

        timeline.execute(1.0f); // the delay ends
        EXPECT_EQ(timeline.getActionUnitsForTrack(1), 3);
        timeline.execute(1.0f); // the three tweens end together
        EXPECT_EQ(timeline.getActionUnitsForTrack(1), 0);
    }

    // With three tracks the valid numbers are 0 to 2, so 3 is the first one past the end. A raw
    // pointer is taken over even when the track is refused, and so deleted; a shared one merely
    // loses the timeline's reference, which leaves the count at 1 and no mark in the trace.
    TEST(ActionTimeline, ActionsForMissingTracksAreDeletedAtOnce)
    {
        Trace trace;
        ActionTimeline timeline;
        timeline.reserve(3);
        timeline.addActionToTrack(3, new StepAction(trace, "Three"));
        timeline.addActionToTrack(-1, new StepAction(trace, "Minus"));
        SharedPtr<IAction> shared = CreateActionPtr(new StepAction(trace, "Shared"));
        timeline.addActionToTrack(7, shared);
        EXPECT_EQ(joined(trace), "~Three ~Minus");
        EXPECT_EQ(shared.getStrongCount(), 1);
        EXPECT_EQ(timeline.mTracks.size(), 3u);
        for (int track = 0; track < 3; ++track)
            EXPECT_EQ(timeline.getActionUnitsForTrack(track), 0);
    }

    // `reserve` sets a minimum, not a size: asking for 2 after 3 keeps 3, asking for 7 grows to 7.
    TEST(ActionTimeline, ReserveOnlyAddsTracks)
    {
        ActionTimeline timeline;
        timeline.reserve(3);
        timeline.reserve(2);
        EXPECT_EQ(timeline.mTracks.size(), 3u);
        timeline.reserve(7);
        EXPECT_EQ(timeline.mTracks.size(), 7u);
    }

    TEST(ActionTimeline, ClearActionsReleasesEverythingAndKeepsTheTracks)
    {
        Trace trace;
        ActionTimeline timeline;
        timeline.reserve(3);
        timeline.addActionToTrack(0, new StepAction(trace, "A", 5));
        timeline.addActionToTrack(2, new StepAction(trace, "B", 5));
        SharedPtr<IAction> kept = CreateActionPtr(new StepAction(trace, "K", 5));
        timeline.addActionToTrack(1, kept);
        timeline.execute(0.1f);
        // Drops the set-up and step marks of the frame above, so the trace below holds only what
        // `clearActions` causes. With five steps each, no action has finished by then.
        trace.clear();

        timeline.clearActions();
        EXPECT_EQ(joined(trace), "~A ~B"); // K lives on in `kept`
        EXPECT_EQ(kept.getStrongCount(), 1);
        EXPECT_EQ(timeline.mTracks.size(), 3u);
        for (int track = 0; track < 3; ++track)
            EXPECT_EQ(timeline.getActionUnitsForTrack(track), 0);

        // Track numbers keep their meaning: new work goes where it is sent.
        timeline.addActionToTrack(2, new StepAction(trace, "C"));
        EXPECT_EQ(timeline.getActionUnitsForTrack(2), 1);
    }

    // The callback empties the very lists the timeline is walking, its own entry included. The
    // walk has to cope with that: nothing behind the callback on track 0, nor on track 1, may run
    // in the same frame, and the cleared timeline must still take and run new work.
    TEST(ActionTimeline, AnActionThatClearsItsOwnTimelineFinishesSafely)
    {
        Trace trace;
        ActionTimeline timeline;
        timeline.reserve(3);
        timeline.addActionToTrack(0, new CallAction([&] {
            trace.push_back("clear");
            timeline.clearActions();
        }));
        timeline.addActionToTrack(0, new StepAction(trace, "Later"));
        timeline.addActionToTrack(1, new StepAction(trace, "Beside"));

        EXPECT_FALSE(timeline.execute(0.1f));
        EXPECT_FALSE(timeline.execute(0.1f));
        // The later and the neighbouring actions were released without ever running.
        EXPECT_EQ(joined(trace), "clear ~Later ~Beside");

        timeline.addActionToTrack(1, new StepAction(trace, "New"));
        timeline.execute(0.1f);
        EXPECT_EQ(trace.back(), "~New");
    }

    // A is set up and stepped, then the callback clears the list, which destroys A with two steps
    // left and C before its set-up. The emptied list counts as finished, hence true.
    TEST(ActionTimeline, AConcurrentListEmptiedByItsChildStopsForTheFrame)
    {
        Trace trace;
        ActionConcurrent list;
        list.addAction(new StepAction(trace, "A", 3));
        list.addAction(new CallAction([&] {
            trace.push_back("clear");
            list.clear();
        }));
        list.addAction(new StepAction(trace, "C"));
        EXPECT_TRUE(list.execute(0.1f));
        EXPECT_EQ(joined(trace), "A+ A clear ~A ~C");
    }

    // The walk must notice a child added behind the running one: the late action is set up,
    // stepped and destroyed in the same call, and the list then reports that it is finished.
    TEST(ActionTimeline, ActionsAppendedDuringAConcurrentWalkRunInThatPass)
    {
        Trace trace;
        ActionConcurrent list;
        list.addAction(new CallAction([&] { list.addAction(new StepAction(trace, "Late")); }));
        EXPECT_TRUE(list.execute(0.1f));
        EXPECT_EQ(joined(trace), "Late+ Late ~Late");
    }

    TEST(ActionTimeline, NullActionsAreNotAdded)
    {
        EXPECT_FALSE(CreateActionPtr<IAction>(nullptr));
        ActionSequence sequence;
        // The template argument is spelled out because a type cannot be deduced from `nullptr`;
        // the next line takes the shared-pointer path.
        sequence.addAction<IAction>(nullptr);
        sequence.addAction(SharedPtr<IAction>());
        EXPECT_TRUE(sequence.mChildren.empty());
    }

    // Unlike adding, which quietly drops an action for a missing track, asking for its units
    // asserts. The expected texts are the asserted conditions themselves, so rewording a condition
    // or renaming `trackID` or `mTracks` breaks this test.
    TEST(ActionTimelineAssertionTest, UnitsOfAMissingTrackFailAnAssertion)
    {
        ActionTimeline timeline;
        timeline.reserve(3);
        EXPECT_THAT(PondleTest::assertionFailedDuring([&] { timeline.getActionUnitsForTrack(3); }),
                    HasSubstr("trackID < mTracks.size()"));
        EXPECT_THAT(PondleTest::assertionFailedDuring([&] { timeline.getActionUnitsForTrack(-1); }),
                    HasSubstr("trackID >= 0"));
    }
}
