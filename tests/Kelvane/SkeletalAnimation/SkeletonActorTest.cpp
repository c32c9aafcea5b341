/*
 * Exercises the skeleton actor from its XML description through to sounds, props, emitters and
 * drawn pixels, and the manager that keeps actors by channel and id. Helpers write small content
 * files once per process. A test loads them into a fresh actor, starts an animation and steps
 * update, then reads the actor's public fields, the events its callbacks recorded, the mixed audio
 * or the frame. The armature animations are created in code and must exist before the description
 * is read, since its markers are put on them. The sound tests run with a silent output and a
 * manual clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <GLES/gl.h>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/SkeletalAnimation/SkeletonActorManager.h>
#include <Kelvane/SkeletalAnimation/SkeletonAnimationManager.h>
#include <AudioKit/AudioKit.h>
#include "MixedAudio.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Particles/ParticleEmitter.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Sprites/SpriteCollectionWriter.h>
#include <Kelvane/Graphics/Sprites/SpriteInstance.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include "SpriteFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>
#include "WavBuilder.h"

using namespace Kelvane;

namespace
{
    constexpr int RATE = 48000;

    // A mono WAV that holds one value throughout, so the level of the mix tells which sounds are
    // playing. A length of 0.25 s gives 0.25 x 48000 = 12000 samples.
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

    // Writes the content on the first call and returns its folder. The folder object is a
    // function-local static, so the files stay valid for every later test in the process.
    const std::string& contentRoot()
    {
        static PondleTest::TempDir dir;
        static bool built = false;
        // Keeps later calls from writing the files again and from adding the same base path twice.
        if (!built)
        {
            built = true;
            // One bone and no animations: loadHero creates those in code.
            dir.write("Actors/hero.skeleton", "<Skeleton name=\"hero\"><Bone name=\"hip\"/></Skeleton>\n");
            dir.write("Actors/hero.xml", DESCRIPTION);
            // Well-formed XML whose root is not AnimationList, as opposed to broken.xml below,
            // whose elements are never closed.
            dir.write("Actors/wrongroot.xml", "<Animations><Animation name=\"a\" armatureName=\"idle\"/></Animations>\n");
            // A leads to B through an action on its finished event, not through a group, so no
            // choice of a follow-up group is involved.
            dir.write("Actors/chain.xml",
                      "<AnimationList><Animations>"
                      "<Animation name=\"A\" armatureName=\"idle\"><Events><Event type=\"finished\">"
                      "<AnimationAction animation=\"B\" isSpecific=\"1\" crossFade=\"0\"/></Event></Events></Animation>"
                      "<Animation name=\"B\" armatureName=\"wave\"/>"
                      "</Animations></AnimationList>\n");
            dir.write("Actors/broken.xml", "<AnimationList><Animations>\n");
            // A sound on began, on a marker and on stopped: which of them play tells the sound state apart.
            dir.write("Actors/calls.xml",
                      "<AnimationList><Animations><Animation name=\"Call\" armatureName=\"idle\"><Events>"
                      "<Event type=\"began\"><SoundAction sound=\"1\" soundSpecific=\"0\"/></Event>"
                      "<Event type=\"marker\" time=\"0.5\">"
                      "<SoundAction sound=\"1\" soundSpecific=\"1\"/></Event>"
                      "<Event type=\"stopped\"><SoundAction sound=\"1\" soundSpecific=\"1\"/></Event>"
                      "</Events></Animation></Animations></AnimationList>\n");
            // The two sounds differ in length and in level: the length identifies an entry of
            // mSounds, and the level identifies it in the mix.
            dir.write("Audio/first.wav", constantWav(0.5, 0.5f));
            dir.write("Audio/second.wav", constantWav(0.25, 0.25f));
            // The descriptions name this group as sound 1; soundSpecific 0 then picks first.wav
            // and 1 picks second.wav.
            dir.write("Audio/sounds.xml", "<?xml version=\"1.0\"?>\n<SoundList>\n"
                                          "  <Group id=\"1\"><Sound filename=\"/Audio/first.wav\"/>"
                                          "<Sound filename=\"/Audio/second.wav\"/></Group>\n"
                                          "</SoundList>\n");
            FileManager* files = FileManager::getInstancePtr();
            files->setPlatformTags({""}, {".wav"});
            // Makes paths such as /Actors/hero.xml resolve inside the temporary folder.
            files->mDefaultHandler->addBasePath(dir.path(), 50);
            // Comes after all the writes, so that the scan finds each of the files.
            files->mFileMapper.discoverFilesOnDisk(dir.path());
        }
        return dir.path();
    }

    // Records what the actor tells its listeners.
    struct Listener
    {
        // The callback carries an untyped pointer. The cast holds only while the object is
        // registered in the actor's mEventCallbacks, whose parameters have this type.
        void heard(void* params)
        {
            auto* event = static_cast<SkeletonActor::SkeletonActorCallbackParameters*>(params);
            // Gives entries such as "Idle1:16". The tests below expect 8 for each restart of a
            // loop and 16 when an animation has finished for good.
            events.push_back(event->animationName + ":" + std::to_string(event->eventType));
        }
        std::vector<std::string> events;
    };

    // Counts the began events of the actor's skeleton.
    struct BeganCounter
    {
        // Registered with the skeleton's animation manager and not with the actor, so the
        // parameter type differs from the listener's, and each start of the armature animation is
        // counted, loop restarts included.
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
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_NE(actor.mSkeleton, nullptr);
        // The names match the armatureName attributes of the description. At one second each, a
        // marker at 0.5 s lies halfway through.
        for (const char* name : {"idle", "wave", "sofa", "jump"})
            actor.mSkeleton->mAnimationManager.createAnimation(name)->extendLength(1.0f);
        // Has to follow the loop above, because reading the description puts markers onto these
        // animations. Empty filters take everything.
        actor.loadAnimationDescription(description, groups, scenes, SharedPtr<Callback>());
    }
}

class SkeletonActorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        contentRoot();
        // Both variables are set before a test body starts the sound manager and are removed only
        // after TearDown has shut it down, so the manager meets the same settings throughout.
        setenv("AUDIOKIT_OUTPUT", "silent", 1);
        setenv("AUDIOKIT_CLOCK", "manual", 1);
        Logger::mMinimalSeverityToLog = Logger::ERROR;
        // A fixed seed makes anything drawn from rand repeat from run to run.
        srand(7);
    }

    void TearDown() override
    {
        SoundManager::teardown();
        unsetenv("AUDIOKIT_OUTPUT");
        unsetenv("AUDIOKIT_CLOCK");
        Logger::mMinimalSeverityToLog = 0;
    }

    // The default step does not divide a second evenly: two frames reach 0.6 s, past a marker at
    // 0.5 s, and four reach 1.2 s, past the end of a one-second animation. Tests count frames on
    // that basis.
    static void runFrames(SkeletonActor& actor, int frames, float dt = 0.3f)
    {
        for (int i = 0; i < frames; ++i)
            actor.update(dt);
    }

};

TEST_F(SkeletonActorTest, DescriptionSortsAnimationsIntoScenesGroupsAndFollowUps)
{
    SkeletonActor actor;
    loadHero(actor);
    ASSERT_TRUE(actor.mDescriptionLoaded);
    EXPECT_EQ(actor.mAnimationNames, (std::vector<std::string>{"Idle1", "Wave", "Sofa", "Jump"}));
    // Scene ids are bits handed out in the order of the description, so a mask can name several
    // scenes at once.
    EXPECT_EQ(actor.mSceneIDs.at("park"), 1);
    EXPECT_EQ(actor.mSceneIDs.at("house"), 2);
    // "None" has bit 0 and does not use up a bit.
    EXPECT_EQ(actor.mGroupIDs.at("idle"), 1);
    EXPECT_EQ(actor.mGroupIDs.at("wave"), 2);
    // The third group gets 4 and not 3, because ids are bits and not running numbers.
    EXPECT_EQ(actor.mGroupIDs.at("indoors"), 4);
    EXPECT_EQ(actor.mGroupIDs.at("None"), 0);
    // The follow-ups are keyed by the group's bit: idle (1) leads to wave (2), and wave leads to
    // 0, the id of "None", where a chain ends.
    ASSERT_EQ(actor.mNextGroups.at(1).size(), 1u);
    EXPECT_EQ(actor.mNextGroups.at(1)[0].groupID, 2);
    ASSERT_EQ(actor.mNextGroups.at(2).size(), 1u);
    EXPECT_EQ(actor.mNextGroups.at(2)[0].groupID, 0);
    EXPECT_EQ(actor.mAnimationData.at("Idle1").scenesMask, 1);
    // Jump lists no scene, and -1 has every bit set, so its mask overlaps with any scene's bit.
    EXPECT_EQ(actor.mAnimationData.at("Jump").scenesMask, -1);
    EXPECT_FALSE(actor.mAnimationData.at("Wave").canCrossFade);
    // The marker went onto the armature animation with id 0.
    Animation* idle = actor.mSkeleton->mAnimationManager.mAnimations.at("idle");
    ASSERT_EQ(idle->mMarkers.size(), 1u);
    // A marker is a pair of its time and its id.
    EXPECT_FLOAT_EQ(idle->mMarkers[0].first, 0.5f);
    EXPECT_EQ(idle->mMarkers[0].second, 0);
}

TEST_F(SkeletonActorTest, FiltersChooseScenesGroupsAndAnimations)
{
    {
        // Only a group filter: no scene is taken; animations come only through the listed groups.
        SkeletonActor actor;
        // The third argument filters groups and the fourth filters scenes.
        loadHero(actor, "/Actors/hero.xml", "wave", "");
        EXPECT_TRUE(actor.mSceneIDs.empty());
        // Idle1 and Sofa belong to other groups and Jump to none, so only Wave is left.
        EXPECT_EQ(actor.mAnimationNames, (std::vector<std::string>{"Wave"}));
        EXPECT_EQ(actor.mAnimationData.at("Wave").scenesMask, -1);
    }
    {
        // Only a scene filter: every group is taken, an animation listed in no taken scene is skipped.
        SkeletonActor actor;
        loadHero(actor, "/Actors/hero.xml", "", "park");
        EXPECT_EQ(actor.mSceneIDs.size(), 1u);
        // Sofa is missing because its only scene is the house, which the filter leaves out.
        EXPECT_EQ(actor.mAnimationNames, (std::vector<std::string>{"Idle1", "Wave", "Jump"}));
    }
}

TEST_F(SkeletonActorTest, GroupPlaysThenItsFollowUpThenStops)
{
    SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000);
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(10.0f, 20.0f), "park", Vector2(1.0f, 1.0f), false);
    Listener listener;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);
    // Every group here has one member and one follow-up: the chain has nothing to choose and draws no numbers,
    // which others (a level loading beside a loading screen's character) may be drawing meanwhile.
    srand(11);
    // Remembers the first number that seed 11 yields, and the second srand puts the sequence back
    // to its start. If the rand call at the end returns the same number, nothing in between has
    // drawn one.
    const int untouched = rand();
    srand(11);

    ASSERT_TRUE(actor.playAnimationFromGroup("idle", APM_PlayOnce, 0, false));
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "Idle1");
    // The current group is stored as the group's bit: 1 for idle here, 2 for wave further down.
    EXPECT_EQ(actor.mCurrentGroup, 1);
    EXPECT_TRUE(actor.isCurrentAnimationMemberOfGroup("idle"));
    EXPECT_FALSE(actor.isCurrentAnimationMemberOfGroup("None"));

    runFrames(actor, 4); // 1.2 s: Idle1 ends, its follow-up group "wave" starts
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Idle1:16"}));
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "Wave");
    EXPECT_EQ(actor.mCurrentGroup, 2);

    // Eight frames are 2.4 s, more than twice the length of Wave, so another animation started by
    // mistake would show in the events.
    runFrames(actor, 8); // "wave" continues with "None": the chain ends
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Idle1:16", "Wave:16"}));
    // The index keeps naming the last animation after the chain has ended; the stop shows only in
    // the animation manager.
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "Wave");
    EXPECT_FALSE(actor.mSkeleton->mAnimationManager.isCurrentAnimationPlaying());
    EXPECT_EQ(rand(), untouched);
}

TEST_F(SkeletonActorTest, LoopedAnimationRestartsLoopsPlusOneTimesThenFinishes)
{
    SkeletonActor actor;
    loadHero(actor);
    // The scene is given as a mask here, with every bit set, so no scene restricts the choice of
    // animation.
    actor.init(Vector2(0.0f, 0.0f), static_cast<unsigned>(-1), Vector2(1.0f, 1.0f), false);
    Listener listener;
    BeganCounter began;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);
    // Two observers at two levels: this one counts starts of the armature animation, while the
    // listener hears how the actor interprets each end.
    actor.mSkeleton->mAnimationManager.addEventCallback(&began, CreateMemberCallbackPtr(began, &BeganCounter::heard));

    ASSERT_TRUE(actor.playAnimation("Jump", 0.0f, APM_Loop, 2, false));
    // Twenty frames are 6 s. Three passes need at most four frames each, 12 in all, so the rest
    // would expose a restart too many.
    runFrames(actor, 20);
    // A loop count of 2 means two restarts after the first pass, 1 + 2 = 3 starts. The listener
    // accordingly hears two 8s and then one 16.
    EXPECT_EQ(began.began, 3);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Jump:8", "Jump:8", "Jump:16"}));
    // The counter is declared after the actor and so is destroyed before it; taking the callback
    // out keeps the manager from holding one that points at a dead object.
    actor.mSkeleton->mAnimationManager.removeEventCallback(&began);
}

TEST_F(SkeletonActorTest, SoundsOfBeganAndMarkerPlayOnTheKitClockAndMutingStopsThem)
{
    ASSERT_TRUE(SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000));
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);

    ASSERT_TRUE(actor.playAnimation("Idle1", 0.0f, APM_PlayOnce, 0, false));
    ASSERT_EQ(actor.mSounds.size(), 1u); // the began sound
    // 0.5 s is the length of first.wav, so this is the sound with soundSpecific 0.
    EXPECT_FLOAT_EQ(actor.mSounds[0]->getDuration(), 0.5f);
    std::vector<float> left = PondleTest::mixLeftChannel(0.1);
    ASSERT_FALSE(left.empty());
    // The WAV is constant, so any sample inside it shows its level; the middle one is read.
    EXPECT_NEAR(left[left.size() / 2], 0.5f, 0.02f);

    actor.update(0.3f);
    // 0.3 s is still short of the marker at 0.5 s, so nothing has been added.
    EXPECT_EQ(actor.mSounds.size(), 1u);
    actor.update(0.3f); // passes the marker at 0.5 s
    ASSERT_EQ(actor.mSounds.size(), 2u);
    EXPECT_FLOAT_EQ(actor.mSounds[1]->getDuration(), 0.25f);
    // The expected level is the sum of both files, 0.5 + 0.25 = 0.75.
    left = PondleTest::mixLeftChannel(0.1);
    EXPECT_NEAR(left[left.size() / 2], 0.75f, 0.03f); // both sounds mix

    actor.mMuteSounds = true;
    // The short step goes from 0.6 s to 0.61 s and passes no event of Idle1, so the sounds
    // disappear because of the flag and not because of the animation.
    actor.update(0.01f);
    EXPECT_TRUE(actor.mSounds.empty());
    left = PondleTest::mixLeftChannel(0.1);
    EXPECT_NEAR(left[left.size() / 2], 0.0f, 1e-4f);
}

TEST_F(SkeletonActorTest, FinishedActionThatStartsAnAnimationReplacesTheActorsOwnOutcome)
{
    SkeletonActor actor;
    loadHero(actor, "/Actors/chain.xml");
    actor.init(Vector2(0.0f, 0.0f), static_cast<unsigned>(-1), Vector2(1.0f, 1.0f), false);
    Listener listener;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);
    ASSERT_TRUE(actor.playAnimation("A", 0.0f, APM_PlayOnce, 0, false));
    // Four frames carry A past its end. Its finished action starts B while that end is being
    // handled, and this takes the place of what the actor would otherwise do.
    runFrames(actor, 4);
    EXPECT_EQ(actor.mAnimationNames[actor.mCurrentAnimationIndex], "B");
    // An "A:16" here would mean that the actor had reported its own finish as well as running the
    // action.
    EXPECT_TRUE(listener.events.empty());
    runFrames(actor, 4);
    // B has no action of its own, so its end is reported in the usual way.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"B:16"}));
}

TEST_F(SkeletonActorTest, SoundStateKeepsSoundsSilent)
{
    ASSERT_TRUE(SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000));
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);
    ASSERT_TRUE(actor.playAnimation("Idle1", SkeletonActor::ASS_Silent, 0.0f, APM_PlayOnce, 0, false));
    // 0.6 s covers both sound actions of Idle1, at its start and at 0.5 s, so each had its chance
    // to play.
    runFrames(actor, 2);
    EXPECT_TRUE(actor.mSounds.empty());
}

TEST_F(SkeletonActorTest, SoundStateDecidesWhichEventsSoundsPlay)
{
    ASSERT_TRUE(SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000));
    // Sounds stay in mSounds while the kit's clock stands still, so their count is the number started.
    const struct
    {
        SkeletonActor::AnimationSoundState state;
        std::size_t sounds;
    } cases[] = {
        {SkeletonActor::ASS_Play, 3u},      // began, marker and stopped
        {SkeletonActor::ASS_Silent, 0u},
        {SkeletonActor::ASS_BeganOnly, 2u}, // the stopped event is no longer "began"
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        // A new actor for each case starts with no sounds, so the count belongs to that case
        // alone.
        SkeletonActor actor;
        loadHero(actor, "/Actors/calls.xml");
        actor.init(Vector2(0.0f, 0.0f), static_cast<unsigned>(-1), Vector2(1.0f, 1.0f), false);
        ASSERT_TRUE(actor.playAnimation("Call", c.state, 0.0f, APM_PlayOnce, 0, false));
        runFrames(actor, 5); // past the marker, the end, and the stop that ends the actor animation
        // Shows that the run got as far as the stop: a count of 2 then means that the stopped
        // sound was withheld, not that it is still to come.
        EXPECT_EQ(actor.mLastEventType, AET_Stopped);
        EXPECT_EQ(actor.mSounds.size(), c.sounds);
        // Ends this case's sounds so that they do not carry over into the next one.
        actor.stopAllSounds();
    }
}

TEST_F(SkeletonActorTest, UnknownNamesAreReportedAndChangeNothing)
{
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);
    ASSERT_TRUE(actor.playAnimation("Jump", 0.0f, APM_PlayOnce, 0, false));
    // Kept for comparison: the failed calls below must leave the actor on this animation.
    const int current = actor.mCurrentAnimationIndex;

    EXPECT_FALSE(actor.playAnimation("Nope", 0.0f, APM_PlayOnce, 0, false));
    EXPECT_FALSE(actor.playAnimationFromGroup("nogroup", APM_PlayOnce, 0, false));
    EXPECT_FALSE(actor.isCurrentAnimationMemberOfGroup("nogroup"));
    EXPECT_EQ(actor.mCurrentAnimationIndex, current);
    // An unknown scene gives 0, a mask with no bit set, which differs from the ids 1 and 2 of the
    // loaded scenes.
    EXPECT_EQ(actor.getSceneNameIdentifier("attic"), 0u);
    EXPECT_EQ(actor.getSceneNameIdentifier(""), static_cast<unsigned>(-1));

    // A group whose only member lies outside the scene replays the current animation and keeps the group.
    actor.mCurrentGroup = -1;
    // Sofa is the only member of "indoors" and needs the house, while the actor is in the park.
    // The call still returns true; had it switched groups, mCurrentGroup would now be 4 instead of
    // the -1 set above.
    EXPECT_TRUE(actor.playAnimationFromGroup("indoors", APM_PlayOnce, 0, false));
    EXPECT_EQ(actor.mCurrentAnimationIndex, current);
    EXPECT_EQ(actor.mCurrentGroup, -1);

    SkeletonActor empty;
    // With no animations to step through, the result is an empty name.
    EXPECT_EQ(empty.playNextAnimation(true, APM_PlayOnce, false), "");
    EXPECT_FALSE(empty.playAnimation("Jump", 0.0f, APM_PlayOnce, 0, false)); // no description yet
}

TEST_F(SkeletonActorTest, PlayNextAnimationWrapsBothWays)
{
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), static_cast<unsigned>(-1), Vector2(1.0f, 1.0f), false);
    // With nothing played yet, the step forward lands on the first animation. The returned names
    // are those of the armature, "idle" and not "Idle1".
    EXPECT_EQ(actor.playNextAnimation(true, APM_PlayOnce, false), "idle");
    // Stepping back from the first of the four wraps to the last one, and the next step forward
    // wraps to the first again.
    EXPECT_EQ(actor.playNextAnimation(false, APM_PlayOnce, false), "jump");
    EXPECT_EQ(actor.playNextAnimation(true, APM_PlayOnce, false), "idle");
}

TEST_F(SkeletonActorTest, MalformedOrMissingDescriptionFailsCleanly)
{
    // Three ways to fail: a root of the wrong name, unclosed elements and a file that does not
    // exist. All must end in the same state.
    for (const char* path : {"/Actors/wrongroot.xml", "/Actors/broken.xml", "/Actors/missing.xml"})
    {
        SCOPED_TRACE(path);
        SkeletonActor actor;
        actor.init(Vector2(5.0f, 6.0f), "park", Vector2(1.0f, 1.0f), false); // waits for the description
        EXPECT_TRUE(actor.mInitPending);
        int called = 0;
        struct Counter
        {
            int* count;
            void done(void*) { ++*count; }
        } counter{&called};
        actor.loadSkeleton("hero", "/Actors/hero.skeleton");
        actor.loadAnimationDescription(path, CreateMemberCallbackPtr(counter, &Counter::done));
        // The callback has run exactly once by the time the load call returns, and a failed load
        // notifies the caller just as a successful one does.
        EXPECT_EQ(called, 1);
        // Loaded means that the attempt is over, not that it yielded anything; the list of names
        // stays empty.
        EXPECT_TRUE(actor.mDescriptionLoaded);
        // The init that was waiting is settled even though the load failed, so the actor does not
        // wait for ever.
        EXPECT_FALSE(actor.mInitPending);
        EXPECT_TRUE(actor.mAnimationNames.empty());
        EXPECT_FALSE(actor.playAnimation("a", 0.0f, APM_PlayOnce, 0, false));
    }
    // Without a skeleton there is nothing to read into: the load completes empty.
    SkeletonActor bare;
    // This actor never had loadSkeleton called, and the file itself is a valid one, so the empty
    // result is due to the missing skeleton alone.
    bare.loadAnimationDescription("/Actors/hero.xml", SharedPtr<Callback>());
    EXPECT_TRUE(bare.mDescriptionLoaded);
    EXPECT_TRUE(bare.mAnimationNames.empty());
}

TEST(SkeletonActorManagerTest, ActorsByChannelAndID)
{
    SkeletonActorManager* manager = SkeletonActorManager::getInstancePtr();
    typedef SkeletonActorManager M;
    // Nothing exists under this id yet, so the call that asks for an existing actor makes one; the
    // second call with the same arguments must return the same pointer.
    SkeletonActor* first = manager->getSkeletonActorWithID("menu", "hero", M::CCB_ReturnExisting, M::CB_Append);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->getSkeletonActorWithID("menu", "hero", M::CCB_ReturnExisting, M::CB_Append), first);
    // Replacing puts a new actor in the old entry, so the channel keeps its size of 1. The test no
    // longer uses the first pointer after this.
    SkeletonActor* replaced = manager->getSkeletonActorWithID("menu", "hero", M::CCB_Replace, M::CB_Append);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(manager->mChannels.at("menu").size(), 1u);
    EXPECT_EQ(manager->mChannels.at("menu")[0].actor, replaced);

    SkeletonActor* sidekick = manager->getSkeletonActorWithID("menu", "sidekick", M::CCB_ReturnExisting, M::CB_Append);
    EXPECT_EQ(manager->mChannels.at("menu").size(), 2u);
    EXPECT_NE(sidekick, replaced);
    // Clearing comes before adding: hero and sidekick go, and the villain is the only entry
    // afterwards.
    manager->getSkeletonActorWithID("menu", "villain", M::CCB_ReturnExisting, M::CB_ClearChannel);
    ASSERT_EQ(manager->mChannels.at("menu").size(), 1u);
    EXPECT_EQ(manager->mChannels.at("menu")[0].id, "villain");

    // 7 is neither of the two channel behaviours used above. The call must return null and leave
    // the villain's channel as it was.
    EXPECT_EQ(manager->getSkeletonActorWithID("menu", "other", M::CCB_ReturnExisting,
                                              static_cast<M::ChannelBehavior>(7)),
              nullptr);
    EXPECT_EQ(manager->mChannels.at("menu").size(), 1u);

    // A second channel shows that clearing one leaves the other alone, and that the same actor id
    // can be used in both.
    manager->getSkeletonActorWithID("results", "hero", M::CCB_ReturnExisting, M::CB_Append);
    EXPECT_FALSE(manager->clearChannel("nowhere"));
    EXPECT_TRUE(manager->clearChannel("menu"));
    EXPECT_EQ(manager->mChannels.count("menu"), 0u);
    EXPECT_EQ(manager->mChannels.count("results"), 1u);
    // The manager is a shared instance, so the test leaves neither of its channels behind.
    EXPECT_TRUE(manager->clearChannel("results"));
}

class SkeletonActorDrawTest : public PondleTest::GLTestFixture
{
};

TEST_F(SkeletonActorDrawTest, DrawingUsesDepthModeAndRestoresTheBatchMode)
{
    contentRoot();
    SkeletonActor actor;
    loadHero(actor);
    actor.init(Vector2(0.0f, 0.0f), "park", Vector2(1.0f, 1.0f), false);
    SpriteBatch batch;
    for (SpriteBatch::BatchMode mode : {SpriteBatch::BM_OPTIMAL_LAYERED, SpriteBatch::BM_IMMEDIATE, SpriteBatch::BM_DEPTH})
    {
        batch.start(mode);
        actor.draw(&batch, 1u | 4u | 8u);
        // Whatever mode the caller started the batch in has to be current again after the draw,
        // because the caller goes on using the same batch.
        EXPECT_EQ(batch.getMode(), mode);
        // Flushing closes the batch, so the next pass can start it in another mode.
        batch.flush();
    }
    // A closed batch is opened for the actor alone and closed again.
    actor.draw(&batch, 1u);
    EXPECT_EQ(batch.getMode(), SpriteBatch::BM_NONE);
}

// ---- props and emitters from the description, and the actor drawn -------------------------------------------

namespace
{
    // Content for the prop tests, written once: a skeleton whose root bone carries a red body sprite and a "hand"
    // bone; a green sprite file whose play-once "spin" lasts 1.4 s; an emitter file; and a description that on
    // a marker at 0.1 s shows the "ball" prop on the hand, spins it and switches the emitter on, and at 0.5 s off.
    struct PropContent
    {
        std::string skeleton;
        std::string description;

        // The constructor writes the files on the first call; later calls return the same paths.
        static const PropContent& get()
        {
            static PropContent content;
            return content;
        }

    private:
        PropContent()
        {
            const PondleTest::TempDir& dir = files();
            const PondleTest::RedGreenAtlas atlas = PondleTest::writeRedGreenAtlas(dir);
            // Cuts "red.png" off the end of the texture's path and keeps what precedes it, because
            // ball.sprite gives the base path and the frame name separately.
            const std::string basePath = atlas.red.substr(0, atlas.red.size() - std::string("red.png").size());

            using SW = SpriteCollectionWriter;
            SW::Frame red;
            red.textureName = atlas.red;
            const SW::Sequence idle{"idle", atlas.listPath, 10.0f, 0xFFFF, 1, {red}};
            // The group "actorprops" and its sprite "body" form the relativePath "actorprops/body"
            // that the skeleton below refers to.
            const SW::Group spriteRoot{"actorprops", {SW::Sprite{"body", {idle}}}, {}};
            // The order of writing follows the references: this path goes into the skeleton's
            // text, and the skeleton's path goes into the description.
            const std::string collection = dir.write("actorprops.sprites", SW::write(spriteRoot));
            skeleton = dir.write("prophero.skeleton",
                                 "<Skeleton name=\"prophero\" spriteCollection=\"" + collection + "\">"
                                 "<Bone name=\"root\" localPos=\"10 20\">"
                                 "<Sprite name=\"body\" relativePath=\"actorprops/body\"/>"
                                 "<Bone name=\"hand\" localPos=\"0 30\"/>"
                                 "</Bone></Skeleton>");
            // One showing and 13 repeats make 14 frames, which at 10 per second last 1.4 s. That
            // is longer than the one-second armature animation, so the actor has something left to
            // wait for.
            const std::string ball =
                dir.write("ball.sprite", "<Sprite><Animation name=\"spin\" playbackMode=\"once\" fps=\"10\""
                                         " loopCount=\"0\" atlas=\"" + atlas.listPath + "\" textureBasePath=\"" +
                                             basePath +
                                             "\"><Frame name=\"green.png\" repeat=\"13\"/></Animation></Sprite>");
            // The emitter starts switched off, so only an action can make it spawn. A lifetime of
            // 100 outlasts the test, so the live count changes through spawning alone.
            const std::string sparks =
                dir.write("sparks.xml", "<Emitter name=\"sparks\" maxParticles=\"16\" active=\"0\">"
                                        "<Particles number=\"1\"><LifeTime min=\"100\"/>"
                                        "<ParticlesPerSecond min=\"10\"/></Particles></Emitter>");
            // Written last because it contains the paths of the ball, the skeleton and the
            // emitter. The same skeleton file serves as the actor and as its "pup" prop.
            description = dir.write(
                "props.xml",
                "<AnimationList>"
                "<Scenes><Scene name=\"park\"/><Scene name=\"house\"/></Scenes>"
                "<Animations>"
                "<Animation name=\"Throw\" armatureName=\"throw\"><Events>"
                "<Event type=\"marker\" time=\"0.1\">"
                "<PropAction propName=\"ball\" animationName=\"spin\" playbackMode=\"once\" visible=\"1\"/>"
                "<EmitterAction emitterIndex=\"0\" active=\"1\" numParticles=\"5\"/></Event>"
                "<Event type=\"marker\" time=\"0.5\"><EmitterAction emitterIndex=\"0\" active=\"0\"/></Event>"
                "</Events></Animation>"
                "<Animation name=\"Rest\" armatureName=\"rest\"><Events>"
                "<Event type=\"began\"><PropAction propName=\"hat\" layer=\"3\"/></Event>"
                "<Event type=\"marker\" time=\"0.2\">"
                "<PropAction propName=\"pup\" animationName=\"wag\" playbackMode=\"once\"/></Event>"
                "</Events></Animation>"
                "</Animations>"
                "<Props>"
                "<Prop sprite=\"" + ball + "\" name=\"ball\" type=\"skeleton\" bone=\"hand\" relativePos=\"4 0\""
                " relativeScale=\"2 2\" visible=\"0\"/>"
                "<Prop sprite=\"" + ball + "\" type=\"scene\" scenes=\"house\"/>" // named by no action: not made
                "<Prop sprite=\"" + ball + "\" name=\"hat\" type=\"scene\" scenes=\"park\" startAnimation=\"spin\"/>"
                "<Prop skeleton=\"" + skeleton + "\" name=\"pup\" type=\"skeleton\"/>"
                "</Props>"
                "<Emitters><Emitter baseNode=\"hand\"/>" // no path: skipped
                "<Emitter path=\"" + sparks + "\" baseNode=\"hand\"><EmitterZone position=\"3 4\" radius=\"2\"/>"
                "<EmitterZone radius=\"9\"/><EmitterZone position=\"1 1\" ringparticles=\"" +
                std::to_string(ParticleEmitter::MOST_PARTICLES + 1) + "\"/></Emitter></Emitters>"
                "</AnimationList>");
        }

        static const PondleTest::TempDir& files()
        {
            // This static is complete before the content object that asks for it, so it is
            // destroyed after it and the folder outlives the paths.
            static PondleTest::TempDir dir;
            return dir;
        }
    };

    // Limits instead of exact values leave room for blending, and the alpha limit rules out pixels
    // that nothing was drawn on.
    bool actorIsRed(const Color& c) { return c.r > 200 && c.g < 60 && c.a > 200; }
    bool actorIsGreen(const Color& c) { return c.g > 200 && c.r < 60 && c.a > 200; }
}

class SkeletonActorPropTest : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        PondleTest::GLTestFixture::SetUp();
        Logger::mMinimalSeverityToLog = Logger::WARN;
        srand(3);
    }
    void TearDown() override
    {
        Logger::mMinimalSeverityToLog = 0;
        // The draw test switches blending on; it is switched off while the base fixture is still
        // in place.
        GraphicsGL::setBlending(false);
        PondleTest::GLTestFixture::TearDown();
    }

    // The skeleton with two one-second armature animations, the description, and the actor placed in the
    // park at (100, 150) scaled 5.
    static void loadProps(SkeletonActor& actor)
    {
        const PropContent& content = PropContent::get();
        actor.loadSkeleton("prophero", content.skeleton);
        ASSERT_NE(actor.mSkeleton, nullptr);
        for (const char* name : {"throw", "rest"})
            actor.mSkeleton->mAnimationManager.createAnimation(name)->extendLength(1.0f);
        actor.loadAnimationDescription(content.description, SharedPtr<Callback>());
        // Comes after the description, so the park is already known and the init need not wait.
        actor.init(Vector2(100.0f, 150.0f), "park", Vector2(5.0f, 5.0f), false);
    }

    // Returns null for an unknown name. The cast holds only for sprite props, so not for "pup",
    // which is a skeleton.
    static Sprite* propSprite(SkeletonActor& actor, const std::string& name)
    {
        auto found = actor.mProps.find(name);
        return found == actor.mProps.end() ? nullptr : static_cast<Sprite*>(found->second->mPropObject);
    }
};

TEST_F(SkeletonActorPropTest, PropOnABoneAnimatesOnAMarkerAndTheActorWaitsForItWhileTheEmitterSwitches)
{
    SkeletonActor actor;
    loadProps(actor);
    ASSERT_TRUE(actor.mDescriptionLoaded);

    // Only the props that actions name are made; the ball hangs on the hand, the emitter too, with its zones.
    ASSERT_EQ(actor.mProps.size(), 3u);
    // The description lists four props; the one without a name is not made, which leaves ball, hat
    // and pup.
    SkeletonActor::Prop* ball = actor.mProps.at("ball");
    Node* hand = actor.mSkeleton->getBone("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(ball->propType, SkeletonActor::PropType_Sprite);
    // Attached and nothing else: the ball is not a scene prop, which is why the next animation
    // clears it further down.
    EXPECT_EQ(ball->flags, SkeletonActor::PF_Attached);
    EXPECT_EQ(ball->getPropName(), "ball");
    EXPECT_EQ(ball->mPropObject->getParent(), hand);
    EXPECT_EQ(ball->mPropObject->getLocalPosition2D(), Vector2(4.0f, 0.0f));
    // The vertical scale changes sign: the description says 2 2 and the object gets 2, -2.
    EXPECT_EQ(ball->mPropObject->getLocalScale2D(), Vector2(2.0f, -2.0f));
    EXPECT_FALSE(ball->mPropObject->isVisible());
    ASSERT_EQ(actor.mEmitters.size(), 1u);
    ParticleEmitter* emitter = actor.mEmitters[0];
    EXPECT_EQ(emitter->getParent(), hand);
    ASSERT_EQ(emitter->mZones.size(), 1u) << "a zone without a position, or with a ring past the largest pool, is skipped";
    EXPECT_EQ(emitter->mZones[0].mPosition, Vector2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(emitter->mZones[0].mRadius, 2.0f);
    // The hat is a scene prop of the park: init activated it and started its start animation.
    EXPECT_EQ(actor.mActiveProps.count("hat"), 1u);
    // A prop of type skeleton stays inactive until an action names it, unlike the hat.
    EXPECT_EQ(actor.mActiveProps.count("ball"), 0u);
    ASSERT_TRUE(propSprite(actor, "hat")->getCurrentAnimation());
    EXPECT_TRUE(propSprite(actor, "hat")->getCurrentAnimation()->isPlaying());

    Listener listener;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);
    ASSERT_TRUE(actor.playAnimation("Throw", 0.0f, APM_PlayOnce, 0, false));

    actor.update(0.3f); // past the first marker
    EXPECT_EQ(actor.mActiveProps.count("ball"), 1u);
    EXPECT_TRUE(ball->mPropObject->isVisible());
    Sprite* ballSprite = propSprite(actor, "ball");
    ASSERT_TRUE(ballSprite->getCurrentAnimation());
    EXPECT_EQ(ballSprite->getCurrentAnimation()->getName(), "spin");
    EXPECT_TRUE(ballSprite->getCurrentAnimation()->isPlaying());
    // The actor waits for a prop's animation by its address, so the entry must be the very object
    // that the ball's sprite is playing.
    EXPECT_EQ(actor.mWaitingAnimations, std::vector<void*>{ballSprite->getCurrentAnimation().get()});
    EXPECT_TRUE(emitter->mActive);
    EXPECT_GT(emitter->mParticleSet.mLiveCount, 0);
    EXPECT_LT(emitter->mRemainingParticleCount, 5) << "the action's count, spent by the update";

    actor.update(0.3f); // past the second marker
    EXPECT_FALSE(emitter->mActive);
    // Read after the emitter was switched off, so any later growth would be a particle spawned
    // while inactive.
    const int live = emitter->mParticleSet.mLiveCount;
    actor.update(0.3f);
    EXPECT_EQ(emitter->mParticleSet.mLiveCount, live) << "switched off, it spawns no more";

    actor.update(0.3f); // 1.2 s: the skeleton animation is over, the spin (1.4 s) is not
    // Two conditions are kept apart: this flag says that the skeleton's part is over, while the
    // listeners hear nothing until the waiting list is empty as well.
    EXPECT_TRUE(actor.mAnimationFinished);
    EXPECT_EQ(actor.mWaitingAnimations.size(), 1u);
    EXPECT_TRUE(listener.events.empty()) << "the actor waits for its prop";

    actor.update(0.3f); // the spin ends: the actor's own animation finishes
    EXPECT_TRUE(actor.mWaitingAnimations.empty());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Throw:16"}));
    // One more update shows that the finish is reported once and not on each later frame.
    actor.update(0.3f);
    EXPECT_EQ(listener.events.size(), 1u);

    // The next animation clears the ball (not a scene prop) and keeps the hat, whose layer its began action sets.
    ASSERT_TRUE(actor.playAnimation("Rest", 0.0f, APM_PlayOnce, 0, false));
    EXPECT_EQ(actor.mActiveProps.count("ball"), 0u);
    // Clearing a prop also stops its animation, besides taking it out of the active ones.
    EXPECT_FALSE(ballSprite->getCurrentAnimation()->isPlaying());
    EXPECT_EQ(actor.mActiveProps.count("hat"), 1u);
    EXPECT_EQ(actor.mProps.at("hat")->mPropObject->getLayer(), 3);
    // This call drops scene props too, which starting another animation does not.
    actor.clearSceneProps();
    EXPECT_TRUE(actor.mActiveProps.empty());
    EXPECT_FALSE(propSprite(actor, "hat")->getCurrentAnimation()->isPlaying());
}

TEST_F(SkeletonActorPropTest, MakePropScenePropActivatesItOnlyInItsScenes)
{
    SkeletonActor actor;
    loadProps(actor);
    SkeletonActor::Prop* ball = actor.mProps.at("ball");

    actor.makePropSceneProp("ball", {"house"}, "spin", false);
    // 2 is the bit of the house. The flags below show that the ball stays attached to its bone
    // when it becomes a scene prop.
    EXPECT_EQ(ball->sceneBits, 2);
    EXPECT_EQ(ball->flags, SkeletonActor::PF_Attached | SkeletonActor::PF_SceneProp);
    EXPECT_EQ(actor.mActiveProps.count("ball"), 0u) << "the actor is in the park";

    actor.makePropSceneProp("ball", {"attic", "park"}, "spin", true);
    // The unknown "attic" adds no bit, and the park gives 1. The house bit from the call before is
    // gone, so each call replaces the scenes instead of adding to them.
    EXPECT_EQ(ball->sceneBits, 1);
    EXPECT_EQ(ball->flags & SkeletonActor::PF_PauseOnStart, SkeletonActor::PF_PauseOnStart);
    EXPECT_EQ(actor.mActiveProps.count("ball"), 1u);
    Sprite* sprite = propSprite(actor, "ball");
    ASSERT_TRUE(sprite->getCurrentAnimation());
    EXPECT_EQ(sprite->getCurrentAnimation()->getName(), "spin");
    EXPECT_FALSE(sprite->getCurrentAnimation()->isPlaying()) << "paused on start";

    // A scene prop outlives the next animation and a new init into another scene drops it.
    ASSERT_TRUE(actor.playAnimation("Throw", 0.0f, APM_PlayOnce, 0, false));
    EXPECT_EQ(actor.mActiveProps.count("ball"), 1u);
    actor.init(Vector2(100.0f, 150.0f), "house", Vector2(5.0f, 5.0f), false);
    // The ball now belongs to the park (1) and the actor to the house (2); the masks share no bit,
    // so it is dropped, and so is the hat.
    EXPECT_EQ(actor.mActiveProps.count("ball"), 0u);
    EXPECT_EQ(actor.mActiveProps.count("hat"), 0u);
    actor.makePropSceneProp("nothing", {"house"}, "spin", false); // unknown: nothing happens
    EXPECT_TRUE(actor.mActiveProps.empty());
}

TEST_F(SkeletonActorPropTest, DrawnActorShowsItsSkeletonSpriteAndPropWhereTheBonesPutThem)
{
    SkeletonActor actor;
    loadProps(actor);
    actor.mSkeleton->getSprite("body")->playAnimation("idle", 0.0f);
    actor.clearSceneProps(); // the hat sits at the frame's corner; only the ball is wanted
    actor.makePropSceneProp("ball", {"park"}, "spin", true);
    // The description gives the ball visible="0", so it has to be shown explicitly here.
    actor.mProps.at("ball")->mPropObject->setVisible(true);

    // The screen is as large as the frame, so positions worked out from the description can be
    // probed directly as pixels.
    ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    actor.draw(&batch, 1u | 4u | 8u);
    EXPECT_EQ(batch.getMode(), SpriteBatch::BM_OPTIMAL_LAYERED);
    batch.flush();

    // The body: red 4 x 4 scaled 5 on the root at (100, 150) + 5 x (10, 20), shifted by 5 x its atlas offset (1, 2).
    EXPECT_TRUE(actorIsRed(pixelAt(155, 260)));
    // The body is 4 x 5 = 20 wide and centred on (150 + 5, 250 + 10), so it covers x 145 to 165
    // and y 250 to 270. This probe lies 2 inside a corner; the next two lie 3 outside an edge.
    EXPECT_TRUE(actorIsRed(pixelAt(147, 252)));
    EXPECT_FALSE(actorIsRed(pixelAt(155, 273)));
    EXPECT_FALSE(actorIsRed(pixelAt(142, 260)));
    // The ball: green 4 x 4 scaled 2 x 5 on the hand at (150, 400), 5 x 4 to its right: (150..190, 380..420);
    // its left columns blend with the red half of the atlas, so the corners are probed a little inside.
    EXPECT_TRUE(actorIsGreen(pixelAt(170, 400)));
    EXPECT_TRUE(actorIsGreen(pixelAt(156, 382)));
    EXPECT_TRUE(actorIsGreen(pixelAt(188, 418)));
    // The ball ends at x 190 and y 420, so this probe and the next lie 4 past those edges, on
    // background that was never drawn.
    EXPECT_EQ(pixelAt(194, 400).a, 0);
    EXPECT_EQ(pixelAt(170, 424).a, 0);
    EXPECT_EQ(pixelAt(150, 330).a, 0) << "nothing between the two";

    // Only the skeleton: the prop is left out.
    clear(Color(0, 0, 0, 0));
    batch.start(SpriteBatch::BM_IMMEDIATE);
    actor.draw(&batch, 1u);
    EXPECT_EQ(batch.getMode(), SpriteBatch::BM_IMMEDIATE);
    batch.flush();
    // The frame was cleared before this second draw, so the red comes from it and not from the
    // picture before.
    EXPECT_TRUE(actorIsRed(pixelAt(155, 260)));
    EXPECT_EQ(pixelAt(170, 400).a, 0);
}

TEST_F(SkeletonActorPropTest, SkeletonPropAnimationIsAwaitedAndEmittersTakeTheActorsScreenSpaceOnce)
{
    SkeletonActor actor;
    loadProps(actor);
    // The second init repeats the place and the scene that loadProps used and changes only the
    // last argument, which makes the actor a screen-space one.
    actor.init(Vector2(100.0f, 150.0f), "park", Vector2(5.0f, 5.0f), true);
    SkeletonActor::Prop* pup = actor.mProps.at("pup");
    ASSERT_EQ(pup->propType, SkeletonActor::PropType_Skeleton);
    EXPECT_EQ(pup->mPropObject->getParent(), actor.mSkeleton) << "no bone named: the actor's skeleton";
    Skeleton* pupSkeleton = static_cast<Skeleton*>(pup->mPropObject);
    // The test adds this animation itself. It has to exist before Rest reaches its marker at 0.2
    // s, and at 1.4 s it outlasts the one-second armature animation.
    pupSkeleton->mAnimationManager.createAnimation("wag")->extendLength(1.4f);

    Listener listener;
    actor.mEventCallbacks[&listener] = CreateMemberCallbackPtr(listener, &Listener::heard);
    ASSERT_TRUE(actor.playAnimation("Rest", 0.0f, APM_PlayOnce, 0, false));
    for (int frame = 0; frame < 4; ++frame) // 1.2 s: the actor animation is over, the wag is not
        actor.update(0.3f);
    ASSERT_EQ(actor.mWaitingAnimations.size(), 1u);
    // The same list serves sprites and skeletons: here it holds the animation that the pup's own
    // manager is playing.
    EXPECT_EQ(actor.mWaitingAnimations[0], pupSkeleton->mAnimationManager.getCurrentAnimation());
    EXPECT_TRUE(listener.events.empty());
    actor.update(0.3f);
    EXPECT_TRUE(actor.mWaitingAnimations.empty());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"Rest:16"}));

    // A screen-space actor turns its emitter's vertical direction the first time an action switches it.
    ParticleEmitter* emitter = actor.mEmitters[0];
    // Read before any action has touched the emitter. Both passes expect the opposite sign; if
    // each switching on turned it again, the second pass would find the original sign.
    const float sign = emitter->mVerticalSign;
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(actor.playAnimation("Throw", 0.0f, APM_PlayOnce, 0, false));
        EXPECT_FALSE(emitter->mActive) << "a new animation switches every emitter off";
        actor.update(0.3f);
        EXPECT_TRUE(emitter->mActive);
        EXPECT_TRUE(emitter->mScreenSpace);
        EXPECT_EQ(emitter->mVerticalSign, -sign);
    }
}
