/*
 * Drives SkeletonActor from a small skeleton and XML descriptions written to a temporary
 * directory, and checks which animations, follow-ups, events and sounds result. The usual order is
 * loadHero(), then init() with a scene, then a play call, then update() in fixed steps. Sounds go
 * to a silent output whose clock moves only when mix() advances it, so animation time and audio
 * time are independent here. The last tests cover the manager's channels and the batch mode around
 * drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Animation/SkeletalAnimation/SkeletonActorManager.h"
#include "Animation/SkeletalAnimation/SkeletonAnimationManager.h"
#include "AudioKit/AudioKit.h"
#include "GLTestFixture.h"
#include "Graphics/SpriteBatch.h"
#include "IO/FileManager.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "TempDir.h"
#include "Utilities/Logger.h"
#include "WavBuilder.h"

using namespace Kelvane;

namespace
{
    constexpr int RATE = 48000;

    // Every sample has the same value, so the level of a mix tells which sounds are in it: 0.5 for
    // the first file, 0.25 for the second, 0.75 for both. The length is cut to whole frames; 0.25
    // s at 48000 Hz is 12000.
    std::string constantWav(double seconds, float value)
    {
        return PondleTest::makeWav(RATE, 1, int(seconds * RATE), [value](int, int) { return value; });
    }

    // The actor's description: two scenes, an "idle" group that continues with "wave", which ends the chain, sounds
    // on began and on a marker, and a looping "jump" outside every group.
    const char* DESCRIPTION =
        "<?xml version=\"1.0\"?>\n"
        "<AnimationList>\n"
        "  <Scenes><Scene name=\"park\"/><Scene name=\"house\"/></Scenes>\n"
        "  <Groups>\n"
        "    <Group name=\"idle\"><NextAnimationGroup name=\"wave\" probability=\"1\"/></Group>\n"
        "    <Group name=\"wave\"><NextAnimationGroup name=\"None\" probability=\"1\"/></Group>\n"
        "    <Group name=\"indoors\"/>\n"
        "    <Group name=\"None\"/>\n"
        "  </Groups>\n"
        "  <Animations>\n"
        "    <Animation name=\"Idle1\" armatureName=\"idle\">\n"
        "      <Scenes><Scene name=\"park\"/></Scenes>\n"
        "      <Groups><Group name=\"idle\"/></Groups>\n"
        "      <Events>\n"
        "        <Event type=\"began\"><SoundAction sound=\"1\" soundSpecific=\"0\"/></Event>\n"
        "        <Event type=\"marker\" time=\"0.5\"><SoundAction sound=\"1\" soundSpecific=\"1\"/></Event>\n"
        "      </Events>\n"
        "    </Animation>\n"
        "    <Animation name=\"Wave\" armatureName=\"wave\" canCrossFade=\"0\">\n"
        "      <Groups><Group name=\"wave\"/></Groups>\n"
        "    </Animation>\n"
        "    <Animation name=\"Sofa\" armatureName=\"sofa\">\n"
        "      <Scenes><Scene name=\"house\"/></Scenes>\n"
        "      <Groups><Group name=\"indoors\"/></Groups>\n"
        "    </Animation>\n"
        "    <Animation name=\"Jump\" armatureName=\"jump\"/>\n"
        "  </Animations>\n"
        "</AnimationList>\n";

    // Writes the content and registers it with the file manager on the first call; later calls
    // return just the path. The statics keep one directory for the whole run, so the base path is
    // added once.
    const std::string& contentRoot()
    {
        static PondleTest::TempDir dir;
        static bool built = false;
        if (!built)
        {
            built = true;
            dir.write("Actors/hero.skeleton", "<Skeleton name=\"hero\"><Bone name=\"hip\"/></Skeleton>\n");
            dir.write("Actors/hero.xml", DESCRIPTION);
            // Well-formed XML with the wrong root element, unlike broken.xml below, whose elements
            // are never closed.
            dir.write("Actors/wrongroot.xml", "<Animations><Animation name=\"a\" armatureName=\"idle\"/></Animations>\n");
            // When A finishes, its own event action starts B, with no group involved.
            dir.write("Actors/chain.xml",
                      "<AnimationList><Animations>"
                      "<Animation name=\"A\" armatureName=\"idle\"><Events><Event type=\"finished\">"
                      "<AnimationAction animation=\"B\" isSpecific=\"1\" crossFade=\"0\"/></Event></Events></Animation>"
                      "<Animation name=\"B\" armatureName=\"wave\"/>"
                      "</Animations></AnimationList>\n");
            dir.write("Actors/broken.xml", "<AnimationList><Animations>\n");
            // The two files differ in length as well as level, so a test can also tell them apart
            // by getDuration().
            dir.write("Audio/first.wav", constantWav(0.5, 0.5f));
            dir.write("Audio/second.wav", constantWav(0.25, 0.25f));
            dir.write("Audio/sounds.xml", "<?xml version=\"1.0\"?>\n<SoundList>\n"
                                          "  <Group id=\"1\"><Sound filename=\"/Audio/first.wav\"/>"
                                          "<Sound filename=\"/Audio/second.wav\"/></Group>\n"
                                          "</SoundList>\n");
            FileManager* files = FileManager::getInstancePtr();
            files->setPlatformTags({""}, {".wav"});
            files->mDefaultHandler->addBasePath(dir.path(), 50);
            // Discovery looks at what is on disk, so it has to come after the last write.
            files->mFileMapper.discoverFilesOnDisk(dir.path());
        }
        return dir.path();
    }

    // Records what the actor tells its listeners.
    struct Listener
    {
        // Stores the name with the event type as a number, such as "Idle1:16". In the expectations
        // below, 8 appears when a loop starts again and 16 when the animation has finished.
        void heard(void* params)
        {
            auto* event = static_cast<SkeletonActor::SkeletonActorCallbackParameters*>(params);
            events.push_back(event->animationName + ":" + std::to_string(event->eventType));
        }
        std::vector<std::string> events;
    };

    // Counts the began events of the actor's skeleton.
    struct BeganCounter
    {
        // Casts to a different structure than Listener does, so this one must be registered with
        // the skeleton's animation manager and not with the actor. The void pointer gives no check
        // if the two are swapped.
        void heard(void* params)
        {
            auto* event = static_cast<AnimationCallbackParameters*>(params);
            if (event->eventType == AET_Began)
                ++began;
        }
        int began = 0;
    };

    // Loads the skeleton, gives it four one-second animations (the armature animations), then the description.
    void loadHero(SkeletonActor& actor, const std::string& description = "/Actors/hero.xml",
                  const std::string& groups = "", const std::string& scenes = "")
    {
        actor.loadSkeleton("hero", "/Actors/hero.skeleton");
        // A fatal assertion leaves just this function; the calling test goes on. Here it prevents
        // the null skeleton from being used below.
        ASSERT_NE(actor.mSkeleton, nullptr);
        for (const char* name : {"idle", "wave", "sofa", "jump"})
            actor.mSkeleton->mAnimationManager.createAnimation(name)->extendLength(1.0f);
        // Loaded last because the description names the armature animations and puts its markers
        // onto them, so they have to exist by now.
        actor.loadAnimationDescription(description, groups, scenes, SharedPtr<Callback>());
    }

    // Gives each test a sound system with silent output and a hand-driven clock, and removes it
    // afterwards so that no sound or setting reaches the next test.
    class SkeletonActorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            contentRoot();
            // The output and clock are chosen through the environment, so both variables are set
            // before a test body initialises the sound manager.
            setenv("AUDIOKIT_OUTPUT", "silent", 1);
            setenv("AUDIOKIT_CLOCK", "manual", 1);
            Logger::mMinimalSeverityToLog = Logger::ERROR;
            // A fixed seed makes picks that draw on rand() repeatable from run to run.
            srand(7);
        }

        void TearDown() override
        {
            // Torn down while the variables are still set, so the system ends under the same
            // settings it ran with.
            SoundManager::teardown();
            unsetenv("AUDIOKIT_OUTPUT");
            unsetenv("AUDIOKIT_CLOCK");
            Logger::mMinimalSeverityToLog = 0;
        }

        // With the default step, three frames reach 0.9 s and the fourth 1.2 s, so four frames
        // carry a one-second animation past its end.
        static void runFrames(SkeletonActor& actor, int frames, float dt = 0.3f)
        {
            for (int i = 0; i < frames; ++i)
                actor.update(dt);
        }

        // Advances the audio clock alone and returns the left channel of what was mixed in that
        // time. The mix is interleaved stereo, hence the stride of two. The actor's animation does
        // not move.
        static std::vector<float> mix(double seconds)
        {
            AudioKit::System* system = SoundManager::getInstancePtr()->mSystem;
            // A non-fatal check, because a fatal one cannot be used in a function that returns a
            // value.
            EXPECT_EQ(system->advanceClock(seconds), AudioKit::RESULT_OK);
            std::vector<float> mixed;
            system->takeMixedAudio(mixed);
            std::vector<float> left;
            for (std::size_t i = 0; i < mixed.size(); i += 2)
                left.push_back(mixed[i]);
            return left;
        }
    };
}

// Scenes and groups become bits in the order they are listed, so that membership can be tested
// with a mask: park 1, house 2; idle 1, wave 2, indoors 4.
TEST_F(SkeletonActorTest, DescriptionSortsAnimationsIntoScenesGroupsAndFollowUps)
{
    SkeletonActor actor;
    loadHero(actor);
    ASSERT_TRUE(actor.mDescriptionLoaded);
    EXPECT_EQ(actor.mAnimationNames, (std::vector<std::string>{"Idle1", "Wave", "Sofa", "Jump"}));
    EXPECT_EQ(actor.mSceneIDs.at("park"), 1);
    EXPECT_EQ(actor.mSceneIDs.at("house"), 2);
    // "None" has bit 0 and does not use up a bit.
    EXPECT_EQ(actor.mGroupIDs.at("idle"), 1);
    EXPECT_EQ(actor.mGroupIDs.at("wave"), 2);
    EXPECT_EQ(actor.mGroupIDs.at("indoors"), 4);
    EXPECT_EQ(actor.mGroupIDs.at("None"), 0);
    // Follow-ups are stored under the bit of the group they continue, so key 1 is "idle" and leads
    // to 2, "wave". A follow-up of 0, "None", ends the chain.
    ASSERT_EQ(actor.mNextGroups.at(1).size(), 1u);
    EXPECT_EQ(actor.mNextGroups.at(1)[0].groupID, 2);
    ASSERT_EQ(actor.mNextGroups.at(2).size(), 1u);
    EXPECT_EQ(actor.mNextGroups.at(2)[0].groupID, 0);
    EXPECT_EQ(actor.mAnimationData.at("Idle1").scenesMask, 1);
    // An animation that lists no scenes gets -1, which has all bits set and so matches whichever
    // scene is chosen.
    EXPECT_EQ(actor.mAnimationData.at("Jump").scenesMask, -1);
    EXPECT_FALSE(actor.mAnimationData.at("Wave").canCrossFade);
    // The marker went onto the armature animation with id 0.
    Animation* idle = actor.mSkeleton->mAnimationManager.mAnimations.at("idle");
    ASSERT_EQ(idle->mMarkers.size(), 1u);
    EXPECT_FLOAT_EQ(idle->mMarkers[0].first, 0.5f);
    EXPECT_EQ(idle->mMarkers[0].second, 0);
}

TEST_F(SkeletonActorTest, FiltersChooseScenesGroupsAndAnimations)
{
    {
        // Only a group filter: no scene is taken; animations come only through the listed groups.
        SkeletonActor actor;
        loadHero(actor, "/Actors/hero.xml", "wave", "");
        EXPECT_TRUE(actor.mSceneIDs.empty());
        // "Jump" belongs to no group, so a group filter leaves it out, just as it leaves out
        // members of the groups that were not listed.
        EXPECT_EQ(actor.mAnimationNames, (std::vector<std::string>{"Wave"}));
        EXPECT_EQ(actor.mAnimationData.at("Wave").scenesMask, -1);
    }
    {
        // Only a scene filter: every group is taken, an animation listed in no taken scene is skipped.
        SkeletonActor actor;
        loadHero(actor, "/Actors/hero.xml", "", "park");
        EXPECT_EQ(actor.mSceneIDs.size(), 1u);
        // "Sofa" lists the house alone and is dropped. "Wave" and "Jump" list no scene and
        // therefore stay in.
        EXPECT_EQ(actor.mAnimationNames, (std::vector<std::string>{"Idle1", "Wave", "Jump"}));
    }
}

// Follows one chain: "idle" plays once, hands over to "wave", and "wave" hands over to "None",
// where playback stops.
TEST_F(SkeletonActorTest, GroupPlaysThenItsFollowUpThenStops)
{
    SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000);
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(10.0f, 20.0f), "park", Vector2(1.0f, 1.0f), false);
    Listener listener;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);

    ASSERT_TRUE(actor.playAnimationFromGroup("idle", APM_PlayOnce, 0, false));
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "Idle1");
    // The current group is held as its bit, 1 for "idle", not as a position in a list.
    EXPECT_EQ(actor.mCurrentGroup, 1);
    EXPECT_TRUE(actor.isCurrentAnimationMemberOfGroup("idle"));
    // The bit of "None" is 0, so no mask can contain it and no animation counts as its member.
    EXPECT_FALSE(actor.isCurrentAnimationMemberOfGroup("None"));

    runFrames(actor, 4); // 1.2 s: Idle1 ends, its follow-up group "wave" starts
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Idle1:16"}));
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "Wave");
    EXPECT_EQ(actor.mCurrentGroup, 2);

    // Eight frames are 2.4 s, more than twice the length of "Wave", so a wrongly repeated
    // animation would show up as a second finished event.
    runFrames(actor, 8); // "wave" continues with "None": the chain ends
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Idle1:16", "Wave:16"}));
    // The index stays on the last animation after the chain ends; whether it still plays has to be
    // asked of the animation manager.
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "Wave");
    EXPECT_FALSE(actor.mSkeleton->mAnimationManager.isCurrentAnimationPlaying());
}

TEST_F(SkeletonActorTest, LoopedAnimationRestartsLoopsPlusOneTimesThenFinishes)
{
    SkeletonActor actor;
    loadHero(actor);
    // Minus one as an unsigned number has every bit set, so no animation is shut out by its scene.
    actor.init(Vector2(0.0f, 0.0f), static_cast<unsigned>(-1), Vector2(1.0f, 1.0f), false);
    Listener listener;
    BeganCounter began;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);
    actor.mSkeleton->mAnimationManager.addEventCallback(&began, CreateMemberCallbackPtr(began, &BeganCounter::heard));

    // A loop count of 2 means two restarts after the first pass, three passes in all. The restarts
    // report 8 and the last end reports 16.
    ASSERT_TRUE(actor.playAnimation("Jump", 0.0f, APM_Loop, 2, false));
    // Twenty frames are 6 s, about twice what three passes need, so extra passes would be counted
    // too.
    runFrames(actor, 20);
    EXPECT_EQ(began.began, 3);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Jump:8", "Jump:8", "Jump:16"}));
    // The counter is destroyed before the actor, as it was declared later, so its callback is
    // taken off while both exist.
    actor.mSkeleton->mAnimationManager.removeEventCallback(&began);
}

TEST_F(SkeletonActorTest, SoundsOfBeganAndMarkerPlayOnTheKitClockAndMutingStopsThem)
{
    ASSERT_TRUE(SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000));
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);

    ASSERT_TRUE(actor.playAnimation("Idle1", 0.0f, APM_PlayOnce, 0, false));
    // The began event fires inside playAnimation(), so its sound is there before the first update.
    ASSERT_EQ(actor.mSounds.size(), 1u); // the began sound
    EXPECT_FLOAT_EQ(actor.mSounds[0]->getDuration(), 0.5f);
    std::vector<float> left = mix(0.1);
    ASSERT_FALSE(left.empty());
    // Reads the middle of the window, away from its edges, where the constant file must give its
    // plain level.
    EXPECT_NEAR(left[left.size() / 2], 0.5f, 0.02f);

    actor.update(0.3f);
    EXPECT_EQ(actor.mSounds.size(), 1u);
    // Animation time goes from 0.3 s to 0.6 s and so crosses the marker. The audio clock still
    // stands at 0.1 s.
    actor.update(0.3f); // passes the marker at 0.5 s
    ASSERT_EQ(actor.mSounds.size(), 2u);
    // The length of 0.25 s identifies the second file: soundSpecific counts from 0, so 1 picks the
    // second sound of the group.
    EXPECT_FLOAT_EQ(actor.mSounds[1]->getDuration(), 0.25f);
    left = mix(0.1);
    // The first sound lasts 0.5 s and just 0.2 s of audio time has passed, so both are still
    // playing: 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(left[left.size() / 2], 0.75f, 0.03f); // both sounds mix

    actor.mMuteSounds = true;
    // Muting takes effect in the next update, which empties the sound list. The step is tiny so
    // that no further event is reached.
    actor.update(0.01f);
    EXPECT_TRUE(actor.mSounds.empty());
    left = mix(0.1);
    EXPECT_NEAR(left[left.size() / 2], 0.0f, 1e-4f);
}

// A finished action that starts another animation takes the place of the usual ending: the actor's
// listeners hear nothing about "A", and "B" is the current animation.
TEST_F(SkeletonActorTest, FinishedActionThatStartsAnAnimationReplacesTheActorsOwnOutcome)
{
    SkeletonActor actor;
    loadHero(actor, "/Actors/chain.xml");
    actor.init(Vector2(0.0f, 0.0f), static_cast<unsigned>(-1), Vector2(1.0f, 1.0f), false);
    Listener listener;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);
    ASSERT_TRUE(actor.playAnimation("A", 0.0f, APM_PlayOnce, 0, false));
    runFrames(actor, 4);
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "B");
    EXPECT_TRUE(listener.events.empty());
    // "B" has no finished action, so its end is reported in the normal way.
    runFrames(actor, 4);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"B:16"}));
}

// Two frames reach 0.6 s and cross the marker, so both the began sound and the marker sound had
// their chance to appear.
TEST_F(SkeletonActorTest, SoundStateKeepsSoundsSilent)
{
    ASSERT_TRUE(SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000));
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);
    ASSERT_TRUE(actor.playAnimation("Idle1", SkeletonActor::ASS_Silent, 0.0f, APM_PlayOnce, 0, false));
    runFrames(actor, 2);
    EXPECT_TRUE(actor.mSounds.empty());
}

TEST_F(SkeletonActorTest, UnknownNamesAreReportedAndChangeNothing)
{
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);
    // Gives the actor a valid current animation, so that a failed request which altered it would
    // be noticed.
    ASSERT_TRUE(actor.playAnimation("Jump", 0.0f, APM_PlayOnce, 0, false));
    const int current = actor.mCurrentAnimationIndex;

    EXPECT_FALSE(actor.playAnimation("Nope", 0.0f, APM_PlayOnce, 0, false));
    EXPECT_FALSE(actor.playAnimationFromGroup("nogroup", APM_PlayOnce, 0, false));
    EXPECT_FALSE(actor.isCurrentAnimationMemberOfGroup("nogroup"));
    EXPECT_EQ(actor.mCurrentAnimationIndex, current);
    // An unknown scene gives 0, a mask that matches nothing, while an empty name gives all bits
    // and so stands for every scene.
    EXPECT_EQ(actor.getSceneNameIdentifier("attic"), 0u);
    EXPECT_EQ(actor.getSceneNameIdentifier(""), static_cast<unsigned>(-1));

    // A group whose only member lies outside the scene replays the current animation and keeps the group.
    actor.mCurrentGroup = -1;
    // "indoors" holds just "Sofa", which belongs to the house, while the actor is in the park. The
    // call still returns true, because the current animation is played again.
    EXPECT_TRUE(actor.playAnimationFromGroup("indoors", APM_PlayOnce, 0, false));
    EXPECT_EQ(actor.mCurrentAnimationIndex, current);
    // The -1 set above is no real group bit, so finding it unchanged proves that the group was not
    // stored.
    EXPECT_EQ(actor.mCurrentGroup, -1);

    SkeletonActor empty;
    // Nothing has been loaded into this actor, so there is no next animation and the returned name
    // is empty.
    EXPECT_EQ(empty.playNextAnimation(true, APM_PlayOnce, false), "");
    EXPECT_FALSE(empty.playAnimation("Jump", 0.0f, APM_PlayOnce, 0, false)); // no description yet
}

// Returns armature names such as "idle", not the names from the description such as "Idle1". The
// first forward step lands on the first of four entries, one step back wraps to the last, and one
// forward wraps to the first again.
TEST_F(SkeletonActorTest, PlayNextAnimationWrapsBothWays)
{
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), static_cast<unsigned>(-1), Vector2(1.0f, 1.0f), false);
    EXPECT_EQ(actor.playNextAnimation(true, APM_PlayOnce, false), "idle");
    EXPECT_EQ(actor.playNextAnimation(false, APM_PlayOnce, false), "jump");
    EXPECT_EQ(actor.playNextAnimation(true, APM_PlayOnce, false), "idle");
}

TEST_F(SkeletonActorTest, MalformedOrMissingDescriptionFailsCleanly)
{
    for (const char* path : {"/Actors/wrongroot.xml", "/Actors/broken.xml", "/Actors/missing.xml"})
    {
        SCOPED_TRACE(path);
        SkeletonActor actor;
        // Called before any description is there, so init() is held back. The flag must be cleared
        // even when the load fails, or the actor would wait forever.
        actor.init(Vector2(5.0f, 6.0f), "park", Vector2(1.0f, 1.0f), false); // waits for the description
        EXPECT_TRUE(actor.mInitPending);
        int called = 0;
        // A local struct cannot reach the test's local variables, so the counter is handed in by
        // pointer.
        struct Counter
        {
            int* count;
            void done(void*) { ++*count; }
        } counter{&called};
        actor.loadSkeleton("hero", "/Actors/hero.skeleton");
        actor.loadAnimationDescription(path, CreateMemberCallbackPtr(counter, &Counter::done));
        // The callback runs exactly once, before the load call returns, on failure as on success;
        // code waiting for it is not left hanging.
        EXPECT_EQ(called, 1);
        // The flag means that loading has ended, not that something was read, so the name list has
        // to be checked as well.
        EXPECT_TRUE(actor.mDescriptionLoaded);
        EXPECT_FALSE(actor.mInitPending);
        EXPECT_TRUE(actor.mAnimationNames.empty());
        EXPECT_FALSE(actor.playAnimation("a", 0.0f, APM_PlayOnce, 0, false));
    }
    // Without a skeleton there is nothing to read into: the load completes empty.
    SkeletonActor bare;
    bare.loadAnimationDescription("/Actors/hero.xml", SharedPtr<Callback>());
    EXPECT_TRUE(bare.mDescriptionLoaded);
    EXPECT_TRUE(bare.mAnimationNames.empty());
}

// Walks the singleton manager through lookup, replacement, clearing and removal. What it holds
// outlasts a test, so the test clears its own channels at the end.
TEST(SkeletonActorManagerTest, ActorsByChannelAndID)
{
    SkeletonActorManager* manager = SkeletonActorManager::getInstancePtr();
    typedef SkeletonActorManager M;
    SkeletonActor* first = manager->getSkeletonActorWithID("menu", "hero", M::CCB_ReturnExisting, M::CB_Append);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->getSkeletonActorWithID("menu", "hero", M::CCB_ReturnExisting, M::CB_Append), first);
    // Replacing swaps the entry in place: the channel still has one entry and it points to the
    // returned actor. The old pointer is not used again after this.
    SkeletonActor* replaced = manager->getSkeletonActorWithID("menu", "hero", M::CCB_Replace, M::CB_Append);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(manager->mChannels.at("menu").size(), 1u);
    EXPECT_EQ(manager->mChannels.at("menu")[0].actor, replaced);

    SkeletonActor* sidekick = manager->getSkeletonActorWithID("menu", "sidekick", M::CCB_ReturnExisting, M::CB_Append);
    EXPECT_EQ(manager->mChannels.at("menu").size(), 2u);
    EXPECT_NE(sidekick, replaced);
    // Clearing comes before adding, so "hero" and "sidekick" go and "villain" is the single entry
    // left.
    manager->getSkeletonActorWithID("menu", "villain", M::CCB_ReturnExisting, M::CB_ClearChannel);
    ASSERT_EQ(manager->mChannels.at("menu").size(), 1u);
    EXPECT_EQ(manager->mChannels.at("menu")[0].id, "villain");

    // A behaviour value that matches no known case returns null, and the count below shows that
    // nothing was added or removed.
    EXPECT_EQ(manager->getSkeletonActorWithID("menu", "other", M::CCB_ReturnExisting,
                                              static_cast<M::ChannelBehavior>(7)),
              nullptr);
    EXPECT_EQ(manager->mChannels.at("menu").size(), 1u);

    manager->getSkeletonActorWithID("results", "hero", M::CCB_ReturnExisting, M::CB_Append);
    // Clearing returns false for a channel that does not exist. For one that does, it removes the
    // key itself and leaves other channels alone.
    EXPECT_FALSE(manager->clearChannel("nowhere"));
    EXPECT_TRUE(manager->clearChannel("menu"));
    EXPECT_EQ(manager->mChannels.count("menu"), 0u);
    EXPECT_EQ(manager->mChannels.count("results"), 1u);
    EXPECT_TRUE(manager->clearChannel("results"));
}

// Derives from the GL fixture because drawing needs a graphics context. The set-up of
// SkeletonActorTest does not run here.
class SkeletonActorDrawTest : public PondleTest::GLTestFixture
{
};

TEST_F(SkeletonActorDrawTest, DrawingUsesDepthModeAndRestoresTheBatchMode)
{
    // Builds the content directly, since this test may be the first or the only one to run.
    contentRoot();
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);
    SpriteBatch batch;
    // Covers two modes that draw() has to switch away from and back to, and depth mode itself,
    // where the mode is the same before and after.
    for (SpriteBatch::BatchMode mode : {SpriteBatch::BM_OPTIMAL_LAYERED, SpriteBatch::BM_IMMEDIATE, SpriteBatch::BM_DEPTH})
    {
        batch.start(mode);
        actor.draw(&batch, 1u | 4u | 8u);
        // Read before flush(), because the batch must still be open in the caller's mode once the
        // actor has drawn.
        EXPECT_EQ(batch.getMode(), mode);
        batch.flush();
    }
    // A closed batch is opened for the actor alone and closed again.
    actor.draw(&batch, 1u);
    EXPECT_EQ(batch.getMode(), SpriteBatch::BM_NONE);
}
