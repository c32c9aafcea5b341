/*
 * Drives an animation widget with a small puppet built in memory. The fixture loads the actor, the
 * test hands it over with `setSkeletonActor` and then calls `initActor`, and from there the
 * manager's updates move time on while its touch calls deliver taps. What plays now is read from
 * the actor, what comes next from the widget's queue. The last two tests cover who owns the actor:
 * one that was handed over survives the widget, while a layout makes the widget load its own.
 */
#include <Kelvane/GUI/Widgets/Widget_Animation.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "MemoryFileHandler.h"
#include "WidgetKit.h"
#include <Kelvane/Animation/Animation.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/GUI/WidgetHelper.h>

using Kelvane::SkeletonActor;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_Animation;

namespace
{
    // An idle group, a group to play on a tap, and two animations outside every group; every armature
    // animation lasts one second.
    const char* const PUPPET = "<AnimationList><Scenes><Scene name=\"stage\"/><Scene name=\"wings\"/></Scenes>"
                               "<Groups><Group name=\"idle\"/><Group name=\"poke\"/></Groups><Animations>"
                               "<Animation name=\"Idle1\" armatureName=\"idle\"><Groups><Group name=\"idle\"/></Groups>"
                               "</Animation>"
                               "<Animation name=\"Poked\" armatureName=\"poke\"><Groups><Group name=\"poke\"/></Groups>"
                               "</Animation>"
                               "<Animation name=\"Jump\" armatureName=\"jump\"/>"
                               "<Animation name=\"Spin\" armatureName=\"spin\"/>"
                               "</Animations></AnimationList>";

    // Writes down the events one queued animation hears, as "<animation>:<event type>".
    struct Heard
    {
        // The callback passes an untyped pointer, so this may only be bound to actor events. Name
        // and type are copied into a string, and nothing of `params` is kept after the call.
        void heard(void* params)
        {
            const auto* event = static_cast<SkeletonActor::SkeletonActorCallbackParameters*>(params);
            events.push_back(event->animationName + ":" + std::to_string(event->eventType));
        }
        std::vector<std::string> events;
    };
}

// A loaded puppet actor (as the actor manager would hold it) shown by a widget at (100, 200) on a 768 x 1024 screen.
class PuppetWidget : public ::testing::Test
{
protected:
    PuppetWidget()
        : screenSize(Vector2(768, 1024)), manager(&screen, Vector2(768, 1024)),
          widget(new Widget_Animation(1, Vector2(100, 200), Vector2(50, 50)))
    {
        // The design resolution is a static shared by the whole process, so the old value is kept
        // for the destructor. It sets the scale factor that the first test computes.
        savedDesign = Kelvane::ScreenCoord::sDesignRes;
        Kelvane::ScreenCoord::sDesignRes = Vector2(320, 480);
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        setenv("AUDIOKIT_OUTPUT", "silent", 1);
        // Both files must be in the memory handler before the load calls below ask for them.
        files.add("/Puppet/puppet.skeleton", "<Skeleton name=\"puppet\"><Bone name=\"hip\"/></Skeleton>\n");
        files.add("/Puppet/puppet.xml", PUPPET);
        actor.loadSkeleton("puppet", "/Puppet/puppet.skeleton");
        // The skeleton file holds one bone and no animations, so the four are made here, under the
        // names that PUPPET gives as armatureName. Each is stretched to one second.
        for (const char* name : {"idle", "poke", "jump", "spin"})
            actor.mSkeleton->mAnimationManager.createAnimation(name)->extendLength(1.0f);
        actor.loadAnimationDescription("/Puppet/puppet.xml", Kelvane::SharedPtr<Kelvane::Callback>());
        manager.addWidget(widget, 0);
    }
    ~PuppetWidget() override
    {
        // The widget goes while the actor it may be listening to is still alive; members are
        // destroyed only after this body.
        manager.clearAndDestroyAllWidgets();
        Kelvane::ScreenCoord::sDesignRes = savedDesign;
        Kelvane::Logger::mMinimalSeverityToLog = 0;
        unsetenv("AUDIOKIT_OUTPUT");
    }

    // A negative index turns into a huge unsigned one, so `at` throws and the test fails instead
    // of reading outside the names.
    std::string playing() const { return actor.mAnimationNames.at(static_cast<std::size_t>(actor.mCurrentAnimationIndex)); }

    // Quarter seconds are exact in binary, so four frames add up to exactly one second, the length
    // of an animation.
    void run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            manager.update(0.25f);
    }

    // Declaration order matters: the screen size is in force before the manager and the widget are
    // made, and the actor, declared before the manager, is destroyed after it.
    PondleTest::ScreenSizeScope screenSize;
    PondleTest::MemoryFileHandler files;
    PondleTest::RecordingScreen screen;
    SkeletonActor actor;
    WidgetManager manager;
    Widget_Animation* widget;
    Vector2 savedDesign;
};

TEST_F(PuppetWidget, TheActorIsScaledToTheScreenAndIdles)
{
    widget->setIdleAnimationOrGroup("idle");
    widget->setSkeletonActor(&actor);
    widget->initActor();
    // The factor is the ratio of the diagonals, not of widths or heights: 1280 / 576.89 = 2.2188.
    const float k = Vector2(768, 1024).length() / Vector2(320, 480).length();
    EXPECT_NEAR(k, 2.2188f, 1e-4f);
    EXPECT_FLOAT_EQ(actor.mScale.x, k);
    // The actor's own scale has y negated. `setSkeletonScale` below works on the skeleton instead
    // and keeps the sign: 2.0 * 2.2188 = 4.4376.
    EXPECT_FLOAT_EQ(actor.mScale.y, -k);
    EXPECT_EQ(actor.mPosition, Vector2(100, 200));
    EXPECT_EQ(playing(), "Idle1");
    // An actor passed in with `setSkeletonActor` stays the caller's.
    EXPECT_FALSE(widget->mOwnsActor);
    widget->setSkeletonScale(Vector2(0.5f, 2.0f));
    EXPECT_FLOAT_EQ(actor.mSkeleton->getLocalScale2D().y, 2.0f * k) << "no flip here";
}

TEST_F(PuppetWidget, ATapWhileIdlePlaysTheTappedAnimationThenIdleAgain)
{
    widget->setIdleAnimationOrGroup("idle");
    widget->setTappedAnimationOrGroup("poke");
    widget->setSkeletonActor(&actor);
    widget->initActor();
    manager.touchDown(1, Vector2(100, 200));
    manager.update(0.25f);
    manager.touchUp(1, Vector2(100, 200));
    // The lift itself starts the tapped animation, with no further update, and puts idle in the
    // queue to follow it.
    EXPECT_EQ(playing(), "Poked");
    ASSERT_EQ(widget->mQueue.size(), 1u);
    EXPECT_EQ(widget->mQueue.front().name, "idle");

    // A tap during the tapped animation is taken and changes nothing.
    manager.touchDown(2, Vector2(100, 200));
    // This update already uses up a quarter of the poke's second; the four frames below bring it
    // to 1.25 seconds, past its end.
    manager.update(0.25f);
    manager.touchUp(2, Vector2(100, 200));
    EXPECT_EQ(playing(), "Poked");
    EXPECT_EQ(widget->mQueue.size(), 1u);

    run(4); // the poke ends: idle comes back from the queue
    EXPECT_EQ(playing(), "Idle1");
    EXPECT_TRUE(widget->mQueue.empty());
    EXPECT_TRUE(screen.mEvents.empty()) << "the widget never reports";

    widget->setEnabled(false);
    // The finger sits on the widget's centre and is passed straight to the widget, so the refusal
    // comes from being disabled and not from a missed touch box.
    Kelvane::FingerInfo finger{Kelvane::FingerInfo::FS_NEW, Vector2(100, 200), Vector2(100, 200), nullptr};
    EXPECT_FALSE(widget->acceptNewFingerDown(3, &finger));
}

TEST_F(PuppetWidget, QueuedAnimationsPlayInTurnAndEachCallbackHearsItsOwn)
{
    widget->setSkeletonActor(&actor);
    widget->initActor();
    Heard jump;
    Heard spin;
    Heard first;
    // `playAnimation` starts at once, while the two enqueued animations wait. Each has a listener
    // of its own, which shows that an event reaches only the callback of the animation it belongs
    // to.
    ASSERT_TRUE(widget->playAnimation("Idle1", Kelvane::APM_PlayOnce, 0, Kelvane::CreateMemberCallbackPtr(first, &Heard::heard)));
    widget->enqueueAnimation("Jump", Kelvane::APM_PlayOnce, 0, Kelvane::CreateMemberCallbackPtr(jump, &Heard::heard));
    widget->enqueueAnimation("Spin", Kelvane::APM_PlayOnce, 0, Kelvane::CreateMemberCallbackPtr(spin, &Heard::heard));
    // Each lasts a second: five updates of a quarter second see it end and the next one start.
    for (const char* name : {"Idle1", "Jump", "Spin"})
    {
        EXPECT_EQ(playing(), name);
        run(5);
    }
    EXPECT_EQ(first.events, (std::vector<std::string>{"Idle1:16"}));
    EXPECT_EQ(jump.events, (std::vector<std::string>{"Jump:16"}));
    EXPECT_EQ(spin.events, (std::vector<std::string>{"Spin:16"}));

    // An unknown name plays nothing and empties the queue.
    widget->enqueueAnimation("Jump", Kelvane::APM_PlayOnce, 0, Kelvane::SharedPtr<Kelvane::Callback>());
    EXPECT_FALSE(widget->playAnimation("Cartwheel", Kelvane::APM_PlayOnce, 0, Kelvane::SharedPtr<Kelvane::Callback>()));
    EXPECT_TRUE(widget->mQueue.empty());
    // "poke" is no animation's name, only a group's. The group has the single member "Poked", so
    // the outcome is certain even though a group leaves the choice open.
    EXPECT_TRUE(widget->playAnimation("poke", Kelvane::APM_PlayOnce, 0, Kelvane::SharedPtr<Kelvane::Callback>()));
    EXPECT_EQ(playing(), "Poked") << "a group plays one of its members";
}

TEST_F(PuppetWidget, AGivenActorOutlivesTheWidget)
{
    widget->setSkeletonActor(&actor);
    widget->initActor();
    // The actor keeps its listeners under the widget's address. An entry left behind would have it
    // call a destroyed widget.
    EXPECT_EQ(actor.mEventCallbacks.count(widget), 1u);
    // `widget` dangles from here on. The fixture's destructor goes through the manager and does
    // not use the pointer.
    manager.destroyWidget(widget);
    EXPECT_TRUE(actor.mEventCallbacks.empty()) << "the widget stopped listening and left the actor alone";
}

TEST_F(PuppetWidget, LayoutsLoadAnActorOfTheWidgetsOwnAndCopiesLoadTheirs)
{
    // The prototype carries the files, the scene and the idle group; the widget adds its place and
    // the tapped group. The checks below need values from both to end up in one widget.
    files.add("/Puppet/Screen.xml",
              "<Widgets><WidgetPrototype name=\"puppet\" type=\"WT_ANIMATION\" skeleton=\"/Puppet/puppet.skeleton\" "
              "animationFile=\"/Puppet/puppet.xml\" scene=\"stage\" groupsToLoad=\"idle\" scenesToLoad=\"stage\" "
              "idleAnimationGroup=\"idle\"/>"
              "<Widget type=\"WT_ANIMATION\" id=\"2\" prototype=\"puppet\" pos=\"0 0 300 400\" "
              "tappedAnimationGroup=\"poke\"/></Widgets>");
    int result = 0;
    struct Done
    {
        int* result;
        void onDone(void* params) { *result = *static_cast<int*>(params); }
    } done{&result};
    Kelvane::WidgetHelper::loadWidgetsXML("/Puppet/Screen.xml", &manager, Kelvane::CreateMemberCallbackPtr(done, &Done::onDone));
    // The result is read right after the call, so loading has to finish, callback included, before
    // `loadWidgetsXML` returns.
    ASSERT_EQ(result, Kelvane::WidgetHelper::LR_Built);
    auto* loaded = dynamic_cast<Widget_Animation*>(manager.getWidget(2));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->mActor, nullptr);
    EXPECT_TRUE(loaded->mOwnsActor);
    EXPECT_EQ(loaded->mIdleName, "idle");
    // The tapped name is kept as written even though groupsToLoad lists only "idle", so the actor
    // does not know the "poke" group.
    EXPECT_EQ(loaded->mTappedName, "poke");
    EXPECT_EQ(loaded->mSceneName, "stage");
    EXPECT_STREQ(loaded->mActor->mSkeleton->getName(), "VoRidoz");
    // The group list limits the groups, the scene list the scenes.
    EXPECT_EQ(loaded->mActor->mGroupIDs.count("idle"), 1u);
    EXPECT_EQ(loaded->mActor->mGroupIDs.count("poke"), 0u);
    EXPECT_EQ(loaded->mActor->mSceneIDs.count("stage"), 1u);
    EXPECT_EQ(loaded->mActor->mSceneIDs.count("wings"), 0u);
    EXPECT_TRUE(loaded->mActor->mDescriptionLoaded);
    EXPECT_TRUE(loaded->mActor->mSkeletonInitialised);
}
