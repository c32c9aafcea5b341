/*
 * Turns the reports of level objects into what the player sees and hears. The handlers that take a
 * void pointer cast it to the report's type and drop what should not show; star seed, collectible
 * and wind generator reports then go on to a typed method, while fluid offers arrive typed and
 * branch on the kind of object. The answers change state shared with LevelObjects, Effects and
 * WorldSounds, and spout and switch reports are passed to the game state, which must be set before
 * they arrive. Where the general particle set or the level seams are null, the effects that need
 * them are skipped while sounds and counters go ahead.
 */
#include <Pondle/World/ObjectEvents.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/ObjectAchievements.h>
#include <Pondle/Interactive/ObjectSounds.h>
#include <Pondle/Interactive/ObjectWorld.h>
#include <Pondle/Interactive/Collectible.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/Effects.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/LevelSeams.h>
#include <Pondle/World/WorldSounds.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int SAVE_DATABASE = 1000;
        const int SPRAY_TEXTURE_BASE = 38;
        const int SMOKE_WHITE_TEXTURE = 36;
        const int STAR_DEAD_TEXTURE = 51;
        const int TARBO_STAR_DEAD_TEXTURE = 52;
        const int GNOME_DEAD_CIRCLE_TEXTURE = 53;
        const int TARBO_GNOME = 2;
        const float COLLECTIBLE_RING_TIME = 2.0f;
        const Vector2 EFFECT_SIZE(3.0f, 3.0f);
        const float VACUUM_SPRAY_SPREAD = 0.61086524f; // 35 degrees either way
        const float VACUUM_SPRAY_SPEED = 0.2f;

        // Whether a star seed that took `particle` shows acid: anything but its own and its ignored fluid, and
        // a cloud still holding water when the seed drinks acid.
        bool seedShowsAcid(const StarSeed& seed, FluidParticle& particle, int fluid)
        {
            // Past this test the fluid is the seed's allowed or its ignored one. The cloud case
            // below therefore applies only to a seed that drinks acid water and ignores clouds;
            // without a current world it counts as no acid.
            if (fluid != seed.mAllowedFluid && fluid != seed.mIgnoredFluid)
                return true;
            ObjectWorld* world = ObjectWorld::current();
            return fluid == FT_Cloud && seed.mAllowedFluid == FT_AcidWater && world && world->cloudHoldsWater(particle);
        }

        const int STARTLED_COUNT = 50;

        // The star seed's states the world answers.
        const int SEED_FULL = 4;
        const int SEED_KILLED = 5;
        const int SEED_TELEPORTED = 3;
        const int FAN_DESTROYED = 3;

        // The sound group of a star seed event for the storylines that have one; -1 for none.
        int storylineGroup(int pondle, int tarbo)
        {
            // Callers pass the group for each storyline side by side, so storylineGroup(11, 14)
            // gives 14 in the Tarbo storyline, 11 in the Pondle one and -1 in others.
            if (GameSettings::currentStoryline == ST_Tarbo)
                return tarbo;
            return GameSettings::currentStoryline == ST_Pondle ? pondle : -1;
        }

        // A negative group means silence, which lets callers hand over the result of
        // storylineGroup without testing it.
        void playGroup(int group)
        {
            if (group >= 0)
                ObjectSounds::playOnce(group);
        }
    }

    // The seams parameter is a reference to the owner's pointer variable, not a copy of the
    // pointer, so a level change is seen at the next report. The variable itself has to outlive
    // this object; a temporary pointer must not be passed.
    ObjectEvents::ObjectEvents(LevelObjects& objects, Effects& effects, WorldSounds& sounds, LevelSeams* const& seams)
        : mObjects(objects), mEffects(effects), mSounds(sounds), mLevelSeams(seams)
    {
    }

    // The pointer must really lead to a SpoutStateChangeParameters, since the cast checks nothing.
    // During loading the report ends here, so the rules do not hear of it either; afterwards the
    // rules are told of every event, while only event 1 makes a splash and a sound.
    void ObjectEvents::spoutStateChanged(void* parameters)
    {
        const auto* change = static_cast<SpoutStateChangeParameters*>(parameters);
        if (mObjects.mPendingLoads > 0)
            return; // pouring while the level still loads is not play
        if (change->event == 1)
        {
            // A muted report, or one with fluid type -1, loses only its sound; the splash and the
            // report to the rules still follow.
            if (change->fluidType != -1 && !change->mute)
                mSounds.spoutPoured(change->fluidType);
            const Vector2 mouth(change->x, change->y);
            // These five values are drawn whether or not there is a particle set, so the use of
            // LevelRandom here does not depend on the graphics. The angle and texture below come
            // from std::rand instead and are drawn only when something is spawned.
            const float dx = LevelRandom::uniform(-0.1f, 0.1f);
            const float dy = LevelRandom::uniform(-0.1f, 0.1f);
            const float size = LevelRandom::uniform(0.75f, 1.25f);
            const float life = LevelRandom::uniform(0.75f, 1.25f);
            const float spin = LevelRandom::spin();
            if (mEffects.mGeneralSet)
            {
                const int angle = std::rand() % 360;
                // One of nine neighbouring textures is picked: a remainder of 0 gives texture 38
                // and a remainder of 8 gives 46.
                const int texture = std::rand() % 9;
                Effects::spawnEffect(mEffects.mGeneralSet, mouth, mouth + Vector2(dx, dy), size, size, life,
                                     static_cast<float>(angle), spin, SPRAY_TEXTURE_BASE + texture, true, 0.5f);
            }
        }
        mGameState->_notifySpoutActivity(change->spout);
    }

    void ObjectEvents::starSeedStateChanged(void* parameters)
    {
        const auto* change = static_cast<StarSeedStateChangeParameters*>(parameters);
        // A teleport seed also reports every step of its glide and the growing cut before a jump; a ring and a
        // sound for each would trail smoke behind it and play sixty times a second. Only the jump itself shows.
        if (!change->stateReport && change->event != SEED_TELEPORTED)
            return;
        // Reports that get this far are either marked as state reports or are teleport jumps; a
        // killed event without the mark, for example, has already been dropped and counts for
        // nothing.
        starSeedChanged(change->seed, change->event, Vector2(change->x, change->y), change->gnomeType);
    }

    void ObjectEvents::collectibleFound(void* parameters)
    {
        Collectible* collectible = static_cast<CollectibleFoundParameters*>(parameters)->collectible;
        collectibleCollected(collectible, LevelObjects::CollectibleNotice{collectible->mCollectibleID,
                                                                          collectible->getWorldPosition2D(),
                                                                          collectible->getSpriteWorldSize(),
                                                                          collectible->mColor});
    }

    void ObjectEvents::windGeneratorStateChanged(void* parameters)
    {
        const auto* change = static_cast<WindGeneratorStateChangeParameters*>(parameters);
        // The generator type is reduced to a flag here because the answer differs between a vacuum
        // and a fan only in the sound group played.
        windGeneratorChanged(change->generator, change->state,
                             change->generator->mGeneratorType == WindGenerator::WGT_Vacuum);
    }

    // Full and all lesser changes end early with a ring and a sound, so everything after the two
    // returns belongs to a killed seed alone. The seed pointer is not used; position and gnome
    // type carry all that is needed.
    void ObjectEvents::starSeedChanged(InteractiveObject*, int state, const Vector2& position, int gnomeType)
    {
        const auto ring = [&](int count, float speed)
        {
            if (!mEffects.mGeneralSet)
                return;
            for (int i = 0; i < count; ++i)
            {
                // Spreads the puffs evenly round the seed: a count of 3 gives angles of 0, 120 and
                // 240 degrees. The second point handed to spawnEffect lies `speed` units from the
                // seed, so with 0.8 the first puff gets the point 0.8 to its left.
                const float theta = static_cast<float>(i) / static_cast<float>(count) * Kelvane::MathConstants::TWO_PI;
                Effects::spawnEffect(mEffects.mGeneralSet, position,
                                     position - Vector2(std::cos(theta), std::sin(theta)) * speed, 2.5f, 2.5f, 0.6f,
                                     180.0f, 0.0f, SMOKE_WHITE_TEXTURE, true, 0.5f);
            }
        };
        if (state == SEED_FULL)
        {
            ring(10, 0.8f);
            playGroup(storylineGroup(10, 13));
            return;
        }
        if (state != SEED_KILLED)
        {
            ring(3, 0.5f);
            playGroup(storylineGroup(12, 15));
            return;
        }
        mObjects.mStarseedDead = true;
        const float a = LevelRandom::draw();
        const float b = LevelRandom::draw();
        const float c = LevelRandom::draw();
        if (mEffects.mGeneralSet)
        {
            // Both sizes use the same draw, which keeps the second at 2.5 times the first: a draw
            // of 0 gives 3 and 7.5, a draw of 10000 gives 4 and 10.
            const float k = 3.0f + 0.0001f * b;
            const float e = 7.5f + 0.00025f * b;
            Effects::spawnEffect(mEffects.mGeneralSet, position,
                                 Vector2(position.x, position.y - 0.075f + 0.0000025f * a), k, e,
                                 1.15f + 0.00001f * c, 180.0f, 0.0f,
                                 gnomeType == TARBO_GNOME ? TARBO_STAR_DEAD_TEXTURE : STAR_DEAD_TEXTURE, false, 0.25f);
            for (int i = 0; i < 5; ++i)
            {
                const float u = LevelRandom::draw();
                const float v = LevelRandom::draw();
                const float w = LevelRandom::draw();
                const float z = LevelRandom::draw();
                // Taking this call out would shift the std::rand sequence for later users, among
                // them the splash angle and texture of a spout.
                std::rand(); // drawn with the others, never used
                const float q = 1.0f + 0.0001f * w;
                // The scatter is not centred vertically: a draw of 0 puts the second point 0.25
                // below the seed, a draw of 10000 puts it 0.125 above. Sideways the same draws
                // give 0.15 to either side.
                Effects::spawnEffect(mEffects.mGeneralSet, position,
                                     Vector2(position.x - 0.15f + 0.00003f * u,
                                             position.y - 0.25f + 0.0000375f * v),
                                     q, q, 0.5f + 0.00001f * z, 180.0f, 0.0f,
                                     GNOME_DEAD_CIRCLE_TEXTURE, true, 0.5f);
            }
        }
        ObjectAchievements::advance(AchievementNames[AN_Startled], STARTLED_COUNT);
        playGroup(storylineGroup(11, 14));
        // The question mark in the condition is filled by the value in the braces, so the counter
        // raised is the one whose EventName is StarSeedsKilled.
        Kelvane::DatabaseManager::incrementValue(SAVE_DATABASE, PlayerDataColumns[0], "EventValue", "EventName = ?",
                                                 {Kelvane::DatabaseValue(std::string("StarSeedsKilled"))});
    }

    void ObjectEvents::switchStateChanged(void* parameters)
    {
        auto* change = static_cast<SwitchStateChangeParameters*>(parameters);
        Switch* source = change->object;
        if (source->mSwitchBroken)
            return; // a broken switch no longer counts, not even the report of its breaking
        if (change->kind == 0)
        {
            // A switch may report itself on more than once. It is listed a single time, so that
            // one off report is enough to take it out again and the list can become empty.
            if (std::find(mObjects.mSwitchesOn.begin(), mObjects.mSwitchesOn.end(), source) ==
                mObjects.mSwitchesOn.end())
                mObjects.mSwitchesOn.push_back(source);
            // Assigning a fresh entry restarts the pulse of a flip switch even when an earlier one
            // is still stored.
            if (source->mSwitchType == Switch::ST_Flip)
                mObjects.mSwitchPulses[source] = LevelObjects::SwitchAnimInfo();
        }
        else if (change->kind == 1)
        {
            mObjects.mSwitchesOn.erase(
                std::remove(mObjects.mSwitchesOn.begin(), mObjects.mSwitchesOn.end(), source),
                mObjects.mSwitchesOn.end());
            // The loop sound is shared by the running switches, so it ends only when the last of
            // them has gone off.
            if (mObjects.mSwitchesOn.empty())
                mSounds.switchesOff();
        }
        // The rules get the untouched report after the list is up to date, and also for kinds
        // other than 0 and 1, which change nothing here.
        mGameState->_switchChangeCallback(parameters);
    }

    void ObjectEvents::collectibleCollected(InteractiveObject* collectible,
                                            const LevelObjects::CollectibleNotice& notice)
    {
        // The ring is started before the callback is looked at, so it shows even when nobody
        // listens for the notice.
        mObjects.mCollectibleRingCountdown = COLLECTIBLE_RING_TIME;
        mObjects.mCollectibleRingPosition = collectible->getWorldPosition2D();
        if (!mObjects.mCollectibleCallback)
            return;
        // The callback is given a pointer to a local copy: it may write to it without changing the
        // caller's notice, but must not keep the pointer after it returns.
        LevelObjects::CollectibleNotice copy = notice;
        mObjects.mCollectibleCallback->invoke(&copy);
    }

    void ObjectEvents::windGeneratorChanged(InteractiveObject* generator, int state, bool vacuum)
    {
        if (state != FAN_DESTROYED)
            return;
        const Vector2 p = generator->getLocalPosition2D();
        for (int i = 0; i < ACID_FANCUUMKILL_PARTICLES; ++i)
        {
            // The jitter is drawn before the seams are tested, and the loop goes on without them,
            // so the same number of draws is made either way.
            const Vector2 jitter = LevelRandom::jitter(4.0f);
            if (!mLevelSeams)
                continue;
            mLevelSeams->spawnAcidSmoke(mEffects.mSmokeSet, p + jitter, 3.0f, 4.0f, Vector2(3.0f, 3.0f));
            // Crackles come on even rounds only, about half as many as the smoke puffs: five
            // rounds would give five puffs and three crackles, at i = 0, 2 and 4.
            if (i % 2 == 0)
                mLevelSeams->spawnAcidCrackle(mEffects.mSpraySet, p + jitter, Vector2(3.0f, 3.0f));
        }
        playGroup(vacuum ? 261 : 251);
        playGroup(50);
    }

    void ObjectEvents::fluidOffered(const LevelObjects::Offer& offer)
    {
        if (offer.contaminated && mLevelSeams)
            mLevelSeams->spawnAcidContamination(mEffects.mSpraySet, offer.position, Vector2(3.5f, 3.5f));
        // Contamination is shown independently of what follows, but consumption and the vacuum's
        // collision sound exclude each other. The sound is only requested by a flag, so many
        // particles in a row leave a single request.
        if (offer.consumed)
            _consumedEffects(offer.object, offer.particle, offer.position, offer.fluid);
        else if (offer.cloudAtVacuum)
            mSounds.mCollisionSoundWanted = true;
    }

    void ObjectEvents::_consumedEffects(InteractiveObject& object, FluidParticle& particle, const Vector2& p, int fluid)
    {
        LevelSeams* seams = mLevelSeams;
        // The static casts below rely on mInteractiveType matching the object's real class; a new
        // kind of object shows nothing until it has its own case.
        switch (object.mInteractiveType)
        {
        case IT_Star:
            if (!seedShowsAcid(static_cast<const StarSeed&>(object), particle, fluid))
                return;
            for (int i = 0; i < ACID_STARKILL_PARTICLES; ++i)
            {
                // Drawn even when there are no seams, as in the fan's destruction, so that the
                // random draws do not depend on them.
                const Vector2 at = p + LevelRandom::jitter(3.0f);
                if (!seams)
                    continue;
                seams->spawnAcidSmoke(mEffects.mSpraySet, at, 3.0f, 4.0f, EFFECT_SIZE);
                if (i % 2 == 0)
                    seams->spawnAcidCrackle(mEffects.mSpraySet, at, EFFECT_SIZE);
            }
            return;
        case IT_WindGenerator:
            if (fluid == FT_Water)
            {
                // One direction is drawn for all three sprays, within 35 degrees of where the
                // generator faces, so they leave as a single jet. At an angle of 0 it lies between
                // about -0.61 and 0.61 radians.
                const float phi =
                    object.getLocalAngleZ() + LevelRandom::uniform(-VACUUM_SPRAY_SPREAD, VACUUM_SPRAY_SPREAD);
                for (int i = 0; i < 3 && seams; ++i)
                    seams->spawnVudadSpray(p, Vector2(std::cos(phi), std::sin(phi)) * VACUUM_SPRAY_SPEED);
            }
            // Set for any fluid the generator consumed, not only for water, which alone gets the
            // spray.
            mSounds.mVacuumConsumeSoundWanted = true;
            return;
        case IT_Switch:
            // The later else belongs to this test, because the inner test of seams is closed off
            // by the loop's braces. Fluids other than water and acid water show nothing on a
            // switch.
            if (fluid == FT_Water)
                for (int i = 0; i < VUDAD_SWITCH_PARTICLES; ++i)
                {
                    const Vector2 at = p + LevelRandom::jitter(3.0f);
                    if (seams)
                        seams->spawnVudadSpray(at, Vector2());
                }
            else if (fluid == FT_AcidWater)
                _switchKill(object, p);
            return;
        case IT_Plant:
            if (!seams)
                return;
            if (fluid == FT_Water)
                seams->spawnVudadSpray(p, Vector2());
            else if (fluid == FT_AcidWater)
            {
                seams->spawnAcidCrackle(mEffects.mSpraySet, p, EFFECT_SIZE);
                seams->spawnAcidSmoke(mEffects.mSmokeSet, p, 3.0f, 4.0f, EFFECT_SIZE);
            }
            return;
        default:
            return;
        }
    }

    void ObjectEvents::_switchKill(InteractiveObject& object, const Vector2& position)
    {
        // The set is copied, so the loops below are not disturbed if the switch's own connections
        // change meanwhile. With no connections only the switch itself smokes.
        const std::set<InteractiveObject*> connected = static_cast<Switch&>(object).mConnectedObjects;
        for (int i = 0; i < ACID_SWITCHKILL_PARTICLES; ++i)
        {
            // One offset per round serves the switch and each object it drives, so the same
            // pattern of smoke appears over all of them and the number of draws does not grow with
            // the connections.
            const Vector2 offset = LevelRandom::jitter(3.0f);
            if (!mLevelSeams)
                continue;
            mLevelSeams->spawnAcidSmoke(mEffects.mSmokeSet, position + offset, 3.0f, 4.0f, EFFECT_SIZE);
            for (InteractiveObject* driven : connected)
            {
                const Vector2 at = driven->getLocalPosition2D() + offset;
                mLevelSeams->spawnAcidSmoke(mEffects.mSmokeSet, at, 3.0f, 4.0f, EFFECT_SIZE);
                if (i % 2 == 0)
                    mLevelSeams->spawnAcidCrackle(mEffects.mSpraySet, at, EFFECT_SIZE);
            }
            if (i % 2 == 0)
                mLevelSeams->spawnAcidCrackle(mEffects.mSpraySet, position + offset, EFFECT_SIZE);
        }
        // The sounds stand outside the loop and apart from the seams, so the death is heard once
        // per call even when no smoke can be spawned.
        ObjectSounds::playOnce(102);
        ObjectSounds::playOnce(50);
    }
}
