// Switches: flip and momentary switches turned by water in their mouth, buttons, acid breaking them and
// their objects' gates, the counted achievement, and the reports the world receives.

#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Switch.h>

#include "DatabaseBuilder.h"
#include "ObjectTestSupport.h"

using Kelvane::Vector2;
using Pondle::InteractiveObject;
using Pondle::Switch;

namespace
{
    // The update counts in the timing tests rest on this step: 12 updates make 0.2 s, 30 make 0.5
    // s and 60 make 1 s.
    const float STEP = 1.0f / 60.0f;

    // What a switch reported to its state-change callback.
    struct SwitchReports
    {
        // Kept in order of arrival: 0 comes with turning on or breaking, 1 with going off. Tests
        // compare the whole list, so a surplus report fails them too.
        std::vector<int> kinds;
        void changed(void* params)
        {
            auto* record = static_cast<Pondle::SwitchStateChangeParameters*>(params);
            kinds.push_back(record->kind);
        }
    };

    class SwitchTest : public ObjectTest::ObjectTestBase
    {
    protected:
        void SetUp() override
        {
            ObjectTest::ObjectTestBase::SetUp();
            simulation.reset(new Pondle::FluidSimulation(64, Kelvane::AABB(Vector2(-20, -20), Vector2(20, 20)),
                                                         Kelvane::AABB(Vector2(-20, -20), Vector2(20, 20))));
            // Reading the count also resets it, so this drops sounds started before the test, and
            // each later reading covers only what came since the last one.
            oneShotsStarted();
        }

        void TearDown() override
        {
            // This setting is static and outlives the fixture, so a sandbox value would otherwise
            // carry over into the next test.
            Pondle::GameSettings::currentLevelIsSandbox = false;
            Kelvane::DatabaseManager::closeDatabase(1000);
            ObjectTest::ObjectTestBase::TearDown();
        }

        // A switch with a body (shape 0) and a mouth above it (shape 1), a main piece, two buttons and a
        // background sprite; `keys` are its level properties.
        std::unique_ptr<Switch> makeSwitch(const std::vector<std::pair<std::string, std::string>>& keys)
        {
            // Shape order matters: the body spans -4 to 4 both ways as shape 0, the mouth spans x
            // -2 to 2 and y 4 to 8 as shape 1, which SpoutCollisionIndex names. Foreground sprites
            // count red 0, green 1 and blue 2, the numbers used by the button, gear and main piece
            // keys; the background sprite sits in its own list.
            const std::string path = writeDescription(
                "switch.hs",
                "<Shapes>" + ObjectTest::shapeXml({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}}) +
                    ObjectTest::shapeXml({{-2, 4}, {2, 4}, {2, 8}, {-2, 8}}) + "</Shapes><Sprites>" +
                    ObjectTest::spriteXml("red", "0 0", "2 2") + ObjectTest::spriteXml("green", "-4 0", "1 1") +
                    ObjectTest::spriteXml("blue", "4 0", "1 1") +
                    ObjectTest::spriteXml("red", "0 0", "8 8", "isBackground=\"yes\"") + "</Sprites>" +
                    ObjectTest::defaultsXml({{"SpoutCollisionIndex", "1"}}));
            std::unique_ptr<Switch> made(new Switch(Vector2::Zero, 0.0f, Vector2::One));
            // Must be set before init: StartOn is applied while loading and reports then, so a
            // callback set later would miss it.
            made->setStateCallback(Kelvane::CreateMemberCallbackPtr(reports, &SwitchReports::changed));
            ObjectTest::LoadRecord record;
            made->init(path, ObjectTest::properties(keys), record.callback());
            EXPECT_EQ(record.results, std::vector<int>{1});
            return made;
        }

        // A motorised object the switch drives.
        std::unique_ptr<InteractiveObject> driven(Switch& driver)
        {
            std::unique_ptr<InteractiveObject> object(new InteractiveObject(Vector2::Zero, 0.0f, Vector2::One, true, false));
            object->setProperties(ObjectTest::properties({{"DegreesPerSecond", "90"}}));
            // The switch gets only the raw pointer and the caller keeps ownership, so the object
            // must stay alive while the switch is fed or updated.
            driver.connectObject(object.get());
            return object;
        }

        // Offers a particle of `type` at `position`, found in `shape`; whether the switch consumed it.
        bool offer(Switch& target, int type, const Vector2& position, int shape)
        {
            Pondle::FluidParticle* particle =
                simulation->addParticle(type, 1.0f, position, position + Vector2(0.0f, 0.5f), 0.0f);
            bool consumed = false;
            // The shape index is handed over as given, without testing that the position lies
            // inside that shape, so the caller decides which shape counts as hit.
            target.particleHasCollided(*simulation, *particle, shape, consumed);
            // Copied before removal, so a test can still see where the collision left the
            // particle.
            lastParticle = *particle;
            simulation->removeParticle(*particle);
            return consumed;
        }

        static std::string currentAnimation(const Kelvane::Sprite* sprite)
        {
            return sprite->getCurrentAnimation() ? sprite->getCurrentAnimation()->getName() : "";
        }

        std::unique_ptr<Pondle::FluidSimulation> simulation;
        Pondle::FluidParticle lastParticle;
        SwitchReports reports;
    };

    TEST_F(SwitchTest, AFlipSwitchTurnsOnOnceConsumingTheFirstWaterAndSettlesIntoItsIdleLoop)
    {
        std::unique_ptr<Switch> flip = makeSwitch({});
        std::unique_ptr<InteractiveObject> object = driven(*flip);
        EXPECT_EQ(flip->mInteractiveType, Pondle::IT_Switch);
        EXPECT_FALSE(flip->mIsInteractive);
        EXPECT_EQ(currentAnimation(flip->mForegroundSprites[0].sprite), "IDLE");

        EXPECT_FALSE(offer(*flip, PondleConstants::FT_Water, Vector2(0, 2), 0)) << "the body is not the mouth";
        EXPECT_FALSE(flip->mSwitchOn);
        // From (0, 2) the top edge at y = 4 is 2 units away, the sides 4 and the bottom 6, so the
        // top is the nearest edge.
        EXPECT_EQ(lastParticle.mPosition, Vector2(0, 4)) << "pushed onto the body's edge";

        EXPECT_TRUE(offer(*flip, PondleConstants::FT_Water, Vector2(0, 6), 1));
        EXPECT_TRUE(flip->mSwitchOn);
        EXPECT_TRUE(object->mMotorOn);
        EXPECT_TRUE(object->mSwitchActivated);
        EXPECT_EQ(reports.kinds, std::vector<int>{0});
        EXPECT_EQ(oneShotsStarted(), 1) << "sound group 100";
        for (const auto& info : flip->mForegroundSprites)
            EXPECT_EQ(currentAnimation(info.sprite), "TURN_ON");

        EXPECT_FALSE(offer(*flip, PondleConstants::FT_Water, Vector2(0, 6), 1)) << "further water passes";
        EXPECT_EQ(reports.kinds, std::vector<int>{0});
        EXPECT_EQ(oneShotsStarted(), 0);

        // Twelve updates cover 0.2 s, in which TURN_ON has to run out; the change to the idle loop
        // comes from updating, not from the contact.
        for (int i = 0; i < 12; ++i)
            flip->update(STEP);
        EXPECT_EQ(currentAnimation(flip->mForegroundSprites[1].sprite), "IDLE_ON") << "after TURN_ON stopped";
        EXPECT_TRUE(flip->mSwitchOn) << "a flip switch stays on";
    }

    TEST_F(SwitchTest, StartOnAtLoadingAnnouncesOnlyARealTurnOn)
    {
        // Both rows set the key. Setting the state to off reports even though nothing changed,
        // while the sound needs a real change from off to on.
        const struct
        {
            const char* startOn;
            bool on;
            std::vector<int> kinds;
            int sounds;
        } cases[] = {
            {"1", true, {0}, 1},
            {"0", false, {1}, 0},  // set off while off: reports off, plays nothing
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.startOn);
            reports = SwitchReports();
            std::unique_ptr<Switch> loaded = makeSwitch({{"StartOn", c.startOn}});
            EXPECT_EQ(loaded->mSwitchOn, c.on);
            EXPECT_EQ(reports.kinds, c.kinds);
            EXPECT_EQ(oneShotsStarted(), c.sounds);
            // Checked without any update: loading goes straight to the idle loop with no TURN_ON
            // first, although the sound is played.
            EXPECT_EQ(currentAnimation(loaded->mForegroundSprites[0].sprite), c.on ? "IDLE_ON" : "IDLE");
        }
    }

    TEST_F(SwitchTest, AMomentarySwitchHoldsWhileWaterArrivesAndReleasesItsButtonsAfterTheTimeout)
    {
        // Button keys hold foreground sprite indices: Button0 is the green sprite at (-4, 0),
        // Button1 the blue one at (4, 0). With no timeout given the default applies, 0.5 s by the
        // counts below.
        std::unique_ptr<Switch> momentary =
            makeSwitch({{"SwitchType", "Momentary"}, {"Button0", "1"}, {"Button1", "2"}});
        std::unique_ptr<InteractiveObject> object = driven(*momentary);
        ASSERT_EQ(momentary->mButtons, (std::vector<int>{1, 2}));
        for (int i = 0; i < 30; ++i)
        {
            // The point (3, 6) is about 6.1 from the blue button and 9.2 from the green one, so
            // Button1 is pressed. It lies beside the mouth's outline, but the offer names shape 1.
            EXPECT_FALSE(offer(*momentary, PondleConstants::FT_Water, Vector2(3, 6), 1)) << "consumes nothing";
            momentary->update(STEP);
        }
        EXPECT_TRUE(momentary->mSwitchOn);
        EXPECT_EQ(momentary->mButtonPressed, (std::vector<bool>{false, true})) << "the button nearer to (3, 6)";
        // Thirty contacts give one report and one sound: a button already pressed only has its
        // timer renewed.
        EXPECT_EQ(reports.kinds, std::vector<int>{0}) << "the newly pressed button";
        EXPECT_EQ(oneShotsStarted(), 1);

        // The last water came with the 30th update; the timer runs out on the 30th update after it.
        for (int i = 0; i < 28; ++i)
            momentary->update(STEP);
        EXPECT_TRUE(momentary->mSwitchOn);
        // The switch has now had 29 updates since the last water, about 0.483 s. These two make
        // 31, about 0.517 s, so rounding in the summed float steps cannot decide the outcome.
        momentary->update(STEP);
        momentary->update(STEP);
        EXPECT_FALSE(momentary->mSwitchOn) << "0.5 s after the last water";
        EXPECT_FALSE(object->mMotorOn);
        EXPECT_EQ(momentary->mButtonPressed, (std::vector<bool>{false, false}));
        EXPECT_EQ(reports.kinds, (std::vector<int>{0, 1}));
        EXPECT_EQ(oneShotsStarted(), 1) << "sound group 101 for the one pressed button";
        EXPECT_EQ(currentAnimation(momentary->mForegroundSprites[0].sprite), "TURN_OFF");

        // Without buttons the timer is never reset: on for one update after each contact.
        std::unique_ptr<Switch> bare = makeSwitch({{"SwitchType", "momentary"}});
        offer(*bare, PondleConstants::FT_Water, Vector2(0, 6), 1);
        EXPECT_TRUE(bare->mSwitchOn);
        bare->update(STEP);
        EXPECT_FALSE(bare->mSwitchOn);
    }

    TEST_F(SwitchTest, ButtonsSlideInAndOutAtFourUnitsASecond)
    {
        // Button0 is the blue sprite, which starts at x = 4, the ButtonOut position. The 10 s
        // timeout keeps it pressed through all 45 updates, or 0.75 s; the default 0.5 s would
        // release it during the second loop.
        std::unique_ptr<Switch> momentary = makeSwitch({{"SwitchType", "momentary"}, {"Button0", "2"},
                                                       {"ButtonIn", "2"}, {"ButtonOut", "4"},
                                                       {"MomentaryTimeout", "10"}});
        Kelvane::Sprite* button = momentary->mForegroundSprites[2].sprite;
        offer(*momentary, PondleConstants::FT_Water, Vector2(0, 6), 1);
        // 15 updates are 0.25 s, and at 4 units a second that is 1 unit: from 4 to 3.
        for (int i = 0; i < 15; ++i)
            momentary->update(STEP);
        EXPECT_NEAR(button->getLocalPosition2D().x, 3.0f, 1e-4f);
        // Another 0.5 s would carry the button 2 units on to 1, past ButtonIn, so it has to stop
        // at 2, exactly and without a tolerance.
        for (int i = 0; i < 30; ++i)
            momentary->update(STEP);
        EXPECT_EQ(button->getLocalPosition2D(), Vector2(2.0f, 0.0f)) << "in, and held there";
    }

    TEST_F(SwitchTest, CloudsWithoutWaterAndSecondAcidOnlyBounce)
    {
        std::unique_ptr<Switch> flip = makeSwitch({});
        EXPECT_FALSE(offer(*flip, PondleConstants::FT_Cloud, Vector2(0, 6), 1)) << "a cloud particle of no cloud";
        EXPECT_FALSE(flip->mSwitchOn);
        EXPECT_FALSE(offer(*flip, PondleConstants::FT_Steam, Vector2(0, 6), 1));
        EXPECT_FALSE(flip->mSwitchOn);

        EXPECT_TRUE(offer(*flip, PondleConstants::FT_AcidWater, Vector2(0, 6), 1));
        // Breaking sends a report of its own, so the list is emptied to show only what comes
        // later.
        reports = SwitchReports();
        // Breaking removed the body's shape, so the mouth has moved from index 1 to 0; passing 1
        // here would name a shape that is gone.
        EXPECT_FALSE(offer(*flip, PondleConstants::FT_AcidWater, Vector2(0, 6), 0));
        EXPECT_FALSE(offer(*flip, PondleConstants::FT_Water, Vector2(0, 6), 0));
        EXPECT_TRUE(reports.kinds.empty()) << "a broken switch ignores fluid";
        EXPECT_FALSE(flip->mSwitchOn);
    }

    TEST_F(SwitchTest, AcidBreaksTheSwitchAndTheGatesOfEveryObject)
    {
        // The motor after the break depends on whether the switch had turned it on earlier, not on
        // whether it is running at that moment: the third row stops it by hand and expects it
        // back.
        const struct
        {
            const char* name;
            bool waterFirst;          // water turned the switch on before the acid came
            bool motorStoppedMeanwhile;
            bool motorAfter;
        } cases[] = {
            {"switch off: never activated", false, false, false},
            {"switch on, motor still running", true, false, true},
            {"switch on, motor since stopped: restarted", true, true, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            reports = SwitchReports();
            std::unique_ptr<Switch> flip = makeSwitch({{"MainPieceIndex", "1"}});
            std::unique_ptr<InteractiveObject> object = driven(*flip);
            if (c.waterFirst)
                offer(*flip, PondleConstants::FT_Water, Vector2(0, 6), 1);
            if (c.motorStoppedMeanwhile)
                object->mMotorOn = false;
            reports = SwitchReports();

            EXPECT_TRUE(offer(*flip, PondleConstants::FT_AcidWater, Vector2(0, 6), 1));
            EXPECT_TRUE(flip->mSwitchBroken);
            EXPECT_EQ(flip->mSwitchOn, c.waterFirst) << "the state is kept";
            EXPECT_TRUE(object->mBroken);
            EXPECT_EQ(object->mMotorOn, c.motorAfter);
            // A break reports kind 0 even when the switch is off.
            EXPECT_EQ(reports.kinds, std::vector<int>{0});
            EXPECT_EQ(currentAnimation(flip->mForegroundSprites[1].sprite), "BROKEN");
            EXPECT_FALSE(flip->mBackgroundSprites[0].sprite->isVisible());
            ASSERT_EQ(flip->mLocalShapes.size(), 1u) << "the first shape goes";
            EXPECT_EQ(flip->mGlobalShapes.size(), 1u);
            EXPECT_EQ(flip->mLocalShapes[0][0], Vector2(-2, 4));
        }
    }

    TEST_F(SwitchTest, TheTwentiethBrokenSwitchReportsTheAchievementButNotInTheSandbox)
    {
        PondleTest::TempDir dir;
        const std::string db = dir.file("save.db");
        ASSERT_TRUE(ObjectTest::openAchievements(db, {{"ACH_CIRCUIT_BREAKER", 17}}));
        Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
        ASSERT_NE(achievements->getAchievement("ACH_CIRCUIT_BREAKER"), nullptr);

        // The rows build on one another through the stored progress, so their order matters: 18, a
        // sandbox break that leaves 18, then 19 and 20. The percentage stays at 0 until the goal,
        // so 19 of 20 gives 0 rather than 95.
        const struct
        {
            bool sandbox;
            int progress;
            float percent;
        } breaks[] = {{false, 18, 0.0f}, {true, 18, 0.0f}, {false, 19, 0.0f}, {false, 20, 100.0f}};
        for (const auto& b : breaks)
        {
            SCOPED_TRACE(b.progress);
            Pondle::GameSettings::currentLevelIsSandbox = b.sandbox;
            std::unique_ptr<Switch> flip = makeSwitch({});
            offer(*flip, PondleConstants::FT_AcidWater, Vector2(0, 6), 1);
            EXPECT_TRUE(flip->mSwitchBroken);
            // Read from the database, not from the manager, which shows that progress is saved
            // with each counted break. The query has no filter and relies on the single seeded
            // achievement.
            EXPECT_EQ(PondleTest::queryText(db, "SELECT Progress FROM Achievements"), std::to_string(b.progress));
            EXPECT_EQ(achievements->getAchievement("ACH_CIRCUIT_BREAKER")->percentComplete, b.percent);
        }
    }

    TEST_F(SwitchTest, TheGearTurnsWhileTheSwitchDrivesARunningMotor)
    {
        // The gear is the blue sprite. It needs both the switch on and a connected motor running,
        // checked first with the switch off, then with the motor stopped.
        std::unique_ptr<Switch> flip = makeSwitch({{"GearIndex", "2"}});
        std::unique_ptr<InteractiveObject> object = driven(*flip);
        Kelvane::Sprite* gear = flip->mForegroundSprites[2].sprite;
        flip->update(STEP);
        EXPECT_EQ(gear->getLocalAngleZ(), 0.0f) << "off: still";
        offer(*flip, PondleConstants::FT_Water, Vector2(0, 6), 1);
        // 60 updates make 1 s and bring the gear to -1.5, about -0.025 for each update; the
        // tolerance absorbs the rounding of the sums.
        for (int i = 0; i < 60; ++i)
            flip->update(STEP);
        EXPECT_NEAR(gear->getLocalAngleZ(), -1.5f, 1e-3f);
        object->mMotorOn = false;
        flip->update(STEP);
        EXPECT_NEAR(gear->getLocalAngleZ(), -1.5f, 1e-3f) << "no running motor: still";
    }
}
