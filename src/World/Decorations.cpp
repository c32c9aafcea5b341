/*
 * Animates the algae and coal dots stored in the terrain and spawns the smoke, sparks, rings and
 * sparkles around switches, collectibles and ice. The dot pictures should be loaded before dots
 * are placed, because placing picks a frame from the loaded list. After that update moves the dots
 * and reads the switch and collectible state from the level objects, putting its particles into
 * the sets owned by the effects. Ice sparkles have their own update call, and the ambient smoke
 * and sparks run from timers on the shared timeline.
 */
#include <Pondle/World/Decorations.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/Effects.h>
#include <Pondle/World/LevelObjects.h>
#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/Terrain.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    // Shortest (x) and longest (y) wait in the formula that times the ambient sparks.
    const Vector2 Decorations::AMBIENT_SPARKS_DELAY(1.0f, 4.0f);

    namespace
    {
        // The two effects need separate tracks, because a waiting action on a track stops
        // scheduleAmbientEffects from adding another there.
        constexpr int AMBIENT_SMOKE_TRACK = 5;
        constexpr int AMBIENT_SPARKS_TRACK = 6;
        constexpr float AMBIENT_SMOKE_PERIOD = 0.5f;
        // Each FIRST_TEXTURE value begins a run of neighbouring pictures from which a random one
        // is taken: 80 or 81 here, 55 or 56 for the pulse, 77 to 79 for the sparkle.
        constexpr int EMBER_FIRST_TEXTURE = 80;
        constexpr int RUNNING_SMOKE_TEXTURE = 36;
        constexpr int PULSE_FIRST_TEXTURE = 55;
        constexpr int SPARKLE_FIRST_TEXTURE = 77;
        constexpr int RING_PARTICLES = 10;
        const Vector2 SPARK_SIZE(3.0f, 3.0f);
        const char* const TEXTURE_FOLDER = "/Pondle/Textures/";
        // Pictures of the algae and coal dots drawn over those cells.
        const int DOT_TEXTURES = 4;

        // The fallback of 5 avoids a division by zero when the count is 0; the result is then 0 to
        // 4 and does not index an existing entry.
        int randomIndex(int count) { return std::rand() % (count > 0 ? count : 5); }
        // Whole degrees from 0 to 359, turned into radians.
        float randomRadians360() { return static_cast<float>(std::rand() % 360) * Kelvane::MathConstants::DEG_TO_RAD; }

        float scaledDraw(float scale) { return LevelRandom::draw() * scale; }

        bool trackIdle(const Kelvane::ActionTimeline& timeline, int track)
        {
            return timeline.getActionUnitsForTrack(track) == 0;
        }

        bool isBrokenSwitch(const InteractiveObject* object)
        {
            return object->mInteractiveType == IT_Switch && object->mBroken;
        }
    }

    Decorations::Decorations(Terrain& terrain, Effects& effects, LevelObjects& objects,
                             Kelvane::ActionTimeline& timeline)
        : mTerrain(terrain), mEffects(effects), mObjects(objects), mTimeline(timeline)
    {
    }

    Decorations::~Decorations() = default;

    void Decorations::loadDotTextures()
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        for (auto* list : {&mAlgaeTextures, &mCoalTextures})
        {
            // A list that is already filled is left alone, so calling this again does not append
            // the pictures twice.
            if (!list->empty())
                continue;
            const std::string stem = list == &mAlgaeTextures ? "dot_algae_" : "dot_coal_";
            // Files are numbered from 1 but frames from 0, so frame 2 shows the picture ending in
            // 3.
            for (int n = 1; n <= DOT_TEXTURES; ++n)
                list->push_back(textures->getTexture(TEXTURE_FOLDER + stem + std::to_string(n) + ".png"));
        }
    }

    void Decorations::loadLevelPictures()
    {
        // Ordered by glow phase: _updateCoalDot shows the first colour at phase 0 and nears the
        // last one at 2.5. It needs at least two entries to blend.
        mCoalGlowRamp = {Kelvane::Color(255, 218, 148, 255), Kelvane::Color(255, 167, 0, 255),
                         Kelvane::Color(150, 10, 0, 255)};
        Kelvane::CurveManager::getManager()->getCurve(&mAlgaeGrowingCurve, "/Pondle/Curves/zero_to_one_with_bounce.xml",
                                                      Kelvane::SharedPtr<Kelvane::Callback>());
        Kelvane::CurveManager::getManager()->getCurve(&mAlgaeRockingCurve, "/Pondle/Curves/rocking_curve.xml",
                                                      Kelvane::SharedPtr<Kelvane::Callback>());
    }

    // Starts the halo pattern of placeCoalDot over, so the first dot placed afterwards has a halo.
    void Decorations::restart() { mCoalDotCount = 0; }

    void Decorations::placeAlgaeDot(GridCell cell, const Vector2& centre)
    {
        // Indexing by cell creates the dot or reuses the one already there; the fields set below
        // overwrite its old state.
        AlgaeDot& dot = mTerrain.mAlgaeDots[cell];
        dot.position = centre;
        dot.frame = randomIndex(static_cast<int>(mAlgaeTextures.size()));
        dot.baseAngle = dot.angle = randomRadians360();
        // Gives a scale between 1.8 and about 3.09.
        const float k = 1.8f + static_cast<float>(std::rand() % 100) * 0.013f;
        dot.baseScale = dot.scale = Vector2(k, k);
        // The step differs from dot to dot, between 0.01 and 0.0124, so that neighbours drift out
        // of time with each other as they rock.
        dot.timeStep = 0.01f + static_cast<float>(std::rand() % 25) * 0.0001f;
        // Past its growing phase: a dot loaded with the level does not grow again.
        dot.time = 0.5f + scaledDraw(0.003f);
    }

    void Decorations::placeCoalDot(GridCell cell, const Vector2& centre)
    {
        CoalDot& dot = mTerrain.mCoalDots[cell];
        dot.position = centre;
        dot.frame = randomIndex(static_cast<int>(mCoalTextures.size()));
        dot.angle = randomRadians360();
        const float k = 1.8f + static_cast<float>(std::rand() % 100) * 0.013f;
        dot.scale = Vector2(k, k);
        dot.colour = Kelvane::Color(255, 255, 255, 255);
        // A small random starting phase keeps the dots from glowing in exact unison.
        dot.glowPhase = scaledDraw(0.00004f);
        dot.glowRising = true;
        // One dot in three gets a halo: those placed when the count is 0, 3, 6 and so on.
        dot.halo = mCoalDotCount % 3 == 0;
        ++mCoalDotCount;
    }

    void Decorations::scheduleAmbientEffects()
    {
        // Adds a timer only when the track is empty, so repeated calls do not pile up actions. The
        // callback is bound to this object, which therefore has to outlive the waiting action.
        if (trackIdle(mTimeline, AMBIENT_SMOKE_TRACK))
            mTimeline.addActionToTrack(AMBIENT_SMOKE_TRACK,
                                       new Kelvane::Action_TimedCallback(
                                           AMBIENT_SMOKE_PERIOD,
                                           Kelvane::CreateMemberCallbackPtr(*this, &Decorations::spawnAmbientSmoke),
                                           nullptr));
        if (trackIdle(mTimeline, AMBIENT_SPARKS_TRACK))
        {
            // Interpolates between the two limits: a draw of 5000 gives 1 + 3 * 0.5 = 2.5.
            const float delay =
                AMBIENT_SPARKS_DELAY.x + (AMBIENT_SPARKS_DELAY.y - AMBIENT_SPARKS_DELAY.x) * scaledDraw(0.0001f);
            mTimeline.addActionToTrack(
                AMBIENT_SPARKS_TRACK,
                new Kelvane::Action_TimedCallback(
                    delay, Kelvane::CreateMemberCallbackPtr(*this, &Decorations::spawnAmbientSparks), nullptr));
        }
    }

    void Decorations::spawnAmbientSmoke(void*)
    {
        if (!mEffects.mSmokeSet)
            return;
        for (InteractiveObject* object : mObjects.mObjects)
        {
            if (!isBrokenSwitch(object))
                continue;
            // One size is drawn per switch and shared by its own smoke and that of its connected
            // objects; a draw of 5000 gives 4.
            const float s = 3.0f + scaledDraw(0.0002f);
            Effects::spawnAcidSmoke(*mEffects.mSmokeSet, object->getWorldPosition2D(), 4.0f, 5.0f, Vector2(s, s));
            if (const Switch* broken = dynamic_cast<const Switch*>(object))
                for (InteractiveObject* connected : broken->mConnectedObjects)
                    Effects::spawnAcidSmoke(*mEffects.mSmokeSet, connected->getWorldPosition2D(), 4.0f, 5.0f,
                                            Vector2(s, s));
        }
    }

    void Decorations::spawnAmbientSparks(void*)
    {
        if (!mEffects.mSpraySet)
            return;
        for (InteractiveObject* object : mObjects.mObjects)
        {
            const Switch* broken = isBrokenSwitch(object) ? dynamic_cast<const Switch*>(object) : nullptr;
            if (!broken)
                continue;
            // One to three sparks, drawn once per switch, so its connected objects all get the
            // same number. The switch itself gets none here.
            const int n = std::rand() % 3 + 1;
            for (InteractiveObject* connected : broken->mConnectedObjects)
                for (int k = 0; k < n; ++k)
                {
                    // The draw is shifted by -2 to scatter sparks to both sides of the object: a
                    // draw of 5000 lands on its centre, and 0 lands 2 to the left.
                    const float x = -2.0f + scaledDraw(0.0004f);
                    const float y = -2.0f + scaledDraw(0.0004f);
                    Effects::spawnAcidCrackle(*mEffects.mSpraySet, connected->getWorldPosition2D() + Vector2(x, y),
                                              SPARK_SIZE);
                }
        }
    }

    void Decorations::update(float dt)
    {
        _updateAlgaeDots(dt);
        for (auto& entry : mTerrain.mCoalDots)
            _updateCoalDot(entry.second, dt);
        _updateCollectibleRing();
        _updateRunningSwitches();
        _updateSwitchPulses(dt);
    }

    void Decorations::_updateAlgaeDots(float dt)
    {
        for (auto& entry : mTerrain.mAlgaeDots)
        {
            AlgaeDot& dot = entry.second;
            // The first half second is the growing phase, timed by dt. Doubling the time spreads
            // the curve's 0 to 1 over it, so at 0.25 the curve is read at 0.5.
            if (dot.time < 0.5f)
            {
                dot.time += dt;
                if (mAlgaeGrowingCurve)
                    dot.scale = dot.baseScale * mAlgaeGrowingCurve->evaluate(2.0f * dot.time);
            }
            else
            {
                // From here time is the phase of the sine and moves by a fixed step per call, not
                // by dt, so the rocking speed follows the update rate. With a step of 0.01 one
                // full swing takes about 628 calls, reaching 0.75 radians to either side.
                dot.time += dot.timeStep;
                if (mAlgaeRockingCurve)
                    dot.angle = dot.baseAngle + 0.75f * std::sin(dot.time);
            }
        }
    }

    void Decorations::_updateCoalDot(CoalDot& dot, float dt)
    {
        // About one call in 400 throws off an ember; the chance is per call and does not depend on
        // dt.
        if (std::rand() % 400 == 0)
        {
            // The random values are taken before the set is tested, so the same number is used up
            // whether or not the particle can be spawned. Separate variables also fix their order,
            // which C++ leaves open between the arguments of one call.
            const float ox = -0.015f + scaledDraw(0.000003f);
            const float a = scaledDraw(1.0f);
            const float b = scaledDraw(0.0001f);
            const float spin = LevelRandom::spin(90);
            const int angle = std::rand();
            const int frame = std::rand();
            if (mEffects.mGeneralSet)
            {
                const float s = 0.5f + a * 0.000025f;
                Effects::takeEffect(*mEffects.mGeneralSet, dot.position,
                                    Vector2(dot.position.x + ox, dot.position.y - 0.025f), Vector2(s, s), Vector2(s, s),
                                    3.0f + b, static_cast<float>(angle % 360), spin, EMBER_FIRST_TEXTURE + frame % 2,
                                    0.5f, false);
            }
        }
        // The phase runs up to 2.5 and back to 0. The flag is tested first in both conditions, so
        // only the step for the current direction is applied; on a turn the phase is set to the
        // end value and the direction flips for the next call.
        if (dot.glowRising && (dot.glowPhase += dt) >= 2.5f)
        {
            dot.glowPhase = 2.49f;
            dot.glowRising = false;
        }
        else if (!dot.glowRising && (dot.glowPhase -= dt) <= 0.0f)
        {
            dot.glowPhase = 0.0f;
            dot.glowRising = true;
        }
        const int n = static_cast<int>(mCoalGlowRamp.size());
        // With fewer than two colours there is nothing to blend and the segment length below would
        // divide by zero or go negative; the dot keeps its colour.
        if (n < 2)
            return;
        // With three colours a segment is 1.25 long. Phase 2.0 falls in segment 1 with 0.75 left
        // over, so f is 0.6 and green goes from 167 towards 10, giving 73.
        const float segment = 2.5f / static_cast<float>(n - 1);
        // The limit n - 2 keeps k + 1 a valid index at the top of the phase.
        const int k = std::min(n - 2, static_cast<int>(dot.glowPhase / segment));
        float t = dot.glowPhase;
        while (t > segment)
            t -= segment;
        const float f = t <= 0.0f ? 0.0f : std::min(1.0f, t / segment);
        const Kelvane::Color& from = mCoalGlowRamp[static_cast<size_t>(k)];
        const Kelvane::Color& to = mCoalGlowRamp[static_cast<size_t>(k + 1)];
        // The difference is taken as int because a channel may fall as well as rise along the
        // ramp.
        const auto channel = [f](unsigned char a, unsigned char b) {
            return static_cast<int>(a) +
                   static_cast<int>(f * static_cast<float>(static_cast<int>(b) - static_cast<int>(a)));
        };
        dot.colour =
            Kelvane::Color(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a));
    }

    void Decorations::_updateCollectibleRing()
    {
        if (mObjects.mCollectibleRingCountdown <= 0.0f || !mEffects.mGeneralSet)
            return;
        // Counts calls, not seconds: a countdown of 3 fires on the third call. It stands still
        // while the general set is absent, and zero or less means that no ring is waiting.
        mObjects.mCollectibleRingCountdown -= 1.0f;
        if (mObjects.mCollectibleRingCountdown > 0.0f)
            return;
        mObjects.mCollectibleRingCountdown = -1.0f;
        for (int i = 0; i < RING_PARTICLES; ++i)
        {
            // Ten steps of a tenth of a full turn, 36 degrees each, space the particles evenly
            // around the collectible.
            const float theta = static_cast<float>(i) * 0.6283185f;
            Effects::takeEffect(
                *mEffects.mGeneralSet, mObjects.mCollectibleRingPosition,
                mObjects.mCollectibleRingPosition - Vector2(std::cos(theta), std::sin(theta)) * 0.8f,
                Vector2(2.5f, 2.5f), Vector2(2.5f, 2.5f), 0.6f, 180.0f, 0.0f, RUNNING_SMOKE_TEXTURE, 0.5f, true);
        }
    }

    void Decorations::_updateRunningSwitches()
    {
        for (InteractiveObject* object : mObjects.mSwitchesOn)
        {
            const Vector2 at = object->getWorldPosition2D();
            // A working switch puffs in about one call out of three; a broken one skips this and
            // goes on to the sparks and smoke below.
            if (std::rand() % 3 == 0 && mEffects.mGeneralSet && !object->mBroken)
            {
                const float a = scaledDraw(1.0f);
                const float b = scaledDraw(1.0f);
                const float c = scaledDraw(1.0f);
                const float e = scaledDraw(1.0f);
                const float spin = LevelRandom::spin();
                const int angle = std::rand();
                const float s = 0.75f + c * 0.00005f;
                Effects::takeEffect(*mEffects.mGeneralSet, at, at + Vector2(-0.1f + a * 0.00002f, -0.1f + b * 0.00002f),
                                    Vector2(s, s), Vector2(s, s), 0.75f + e * 0.00005f, static_cast<float>(angle % 360),
                                    spin, RUNNING_SMOKE_TEXTURE, 0.5f, true);
            }
            const Switch* broken = dynamic_cast<const Switch*>(object);
            // Past this point the switch is broken but not dead, and both particle sets exist, so
            // the spawns below can use them without further tests.
            if (!object->mBroken || !broken || broken->mDead || !mEffects.mSpraySet || !mEffects.mSmokeSet)
                continue;
            if (std::rand() % 25 == 0)
            {
                const float x = -1.5f + scaledDraw(0.0003f);
                const float y = -2.0f + scaledDraw(0.0004f);
                Effects::spawnAcidCrackle(*mEffects.mSpraySet, at + Vector2(x, y), SPARK_SIZE);
            }
            if (std::rand() % 30 == 0)
                Effects::spawnAcidSmoke(*mEffects.mSmokeSet, at + Vector2(0.0f, scaledDraw(0.00025f)), 3.0f, 3.5f,
                                        SPARK_SIZE);
            for (InteractiveObject* connected : broken->mConnectedObjects)
            {
                Vector2 gear;
                // The roll comes first, so the gear position is only asked for when a spark is
                // due, and gear is read only after the call has returned true.
                if (std::rand() % 25 == 0 && connected->getGearPosition(gear))
                {
                    const float x = -2.0f + scaledDraw(0.0004f);
                    const float y = -1.5f + scaledDraw(0.0003f);
                    Effects::spawnAcidCrackle(*mEffects.mSpraySet, gear + Vector2(x, y), SPARK_SIZE);
                }
                if (std::rand() % 20 == 0 && connected->getGearPosition(gear))
                    Effects::spawnAcidSmoke(*mEffects.mSmokeSet, gear + Vector2(0.0f, 2.0f + scaledDraw(0.0001f)), 3.0f,
                                            3.5f, SPARK_SIZE);
            }
        }
    }

    void Decorations::_updateSwitchPulses(float dt)
    {
        // Finished pulses are collected and erased after the loop, because erasing an entry inside
        // a range-based for would invalidate its iterator.
        std::vector<InteractiveObject*> done;
        for (auto& entry : mObjects.mSwitchPulses)
        {
            LevelObjects::SwitchAnimInfo& pulse = entry.second;
            // An entry that has reached count 3 is dropped on the following call.
            if (pulse.count > 2)
            {
                done.push_back(entry.first);
                continue;
            }
            pulse.time += dt;
            if (pulse.time <= static_cast<float>(pulse.count) / 3.0f)
                continue;
            // From count 0 and time 0, pulses come on the first call and once the time passes 1/3
            // and 2/3. Deriving the count from the time means that a long dt skips pulses instead
            // of catching up: a first dt of 0.5 goes straight to count 2.
            pulse.count = static_cast<int>(std::floor(3.0f * pulse.time)) + 1;
            std::vector<Vector2> places{entry.first->getWorldPosition2D()};
            if (const Switch* thrown = dynamic_cast<const Switch*>(entry.first))
                for (InteractiveObject* connected : thrown->mConnectedObjects)
                    if (connected->mPulse)
                        places.push_back(connected->getWorldPosition2D());
            // The effect sizes below are counted in cell widths; without a grid a width of 1
            // stands in.
            const float w = mTerrain.getGrid() ? mTerrain.getGrid()->getAbsCellWidth() : 1.0f;
            for (const Vector2& at : places)
                if (mEffects.mGeneralSet)
                    Effects::takeEffect(*mEffects.mGeneralSet, at, at, Vector2(w * 10.0f, w * 10.0f),
                                        Vector2(w * 30.0f, w * 30.0f), 1.25f, 0.0f, 0.0f,
                                        PULSE_FIRST_TEXTURE + std::rand() % 2, 0.5f, false);
        }
        for (InteractiveObject* object : done)
            mObjects.mSwitchPulses.erase(object);
    }

    void Decorations::updateIceSparkles(float dt)
    {
        // The countdown runs only while there is ice, because the empty test comes first and skips
        // the subtraction.
        if (mTerrain.mIceCells.empty() || (mSparkleCountdown -= dt) >= 0.0f)
            return;
        // Restarted in full and not topped up, so a long dt still leads to a single attempt.
        mSparkleCountdown = 0.25f;
        const int n = static_cast<int>(mTerrain.mIceCells.size());
        // The chance grows with the ice but is held between 0.05 and 1: 4 cells give 0.05, 60 give
        // 0.3, and 200 or more give 1.
        float chance = 0.005f * static_cast<float>(n);
        chance = chance <= 0.05f ? 0.05f : std::min(1.0f, chance);
        if (scaledDraw(0.0001f) >= chance)
            return;
        auto cell = mTerrain.mIceCells.begin();
        // The container is known not to be empty here, so n is at least 1 and the step of 0 to n -
        // 1 stays before the end.
        std::advance(cell, std::rand() % n);
        const float angle = scaledDraw(0.036f);
        const float life = 1.0f + scaledDraw(0.00003f);
        const float spin = -3.0f + scaledDraw(0.0006f);
        const int texture = SPARKLE_FIRST_TEXTURE + std::rand() % 3;
        if (!mEffects.mSpraySet || !mTerrain.getGrid())
            return;
        const Vector2 at = mTerrain.getGrid()->getCellPos(cell->first);
        Effects::takeEffect(*mEffects.mSpraySet, at, at, Vector2(4.0f, -4.0f), Vector2(4.0f, -4.0f), life, angle, spin,
                            texture, 1.2f, false);
    }
}
