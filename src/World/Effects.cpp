// The world's effect particles: acid crackles, contamination sparks, acid smoke, water sprays and dig debris.
// Every spawn draws all of its random values first, then takes a particle from its fixed set, so a full set drops
// the effect without changing the random sequence. The pictures of every effect are loaded here too.

#include <Pondle/World/Effects.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/World/LevelRandom.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        // Downward acceleration a falling effect gains each step.
        constexpr float FALLING_PULL = -10.0f;
        // Positions in the effect texture list.
        constexpr int ACID_SMOKE_FIRST_TEXTURE = 57;
        // The texture constants are positions in the list built by effectTextureNames: thirteen
        // crumbs, ten chips, nine pipe pieces and so on put the crackle at 60 and the
        // contamination bubble at 61. Moving a name in that list means changing these numbers too.
        constexpr int ACID_CRACKLE_TEXTURE = 60;
        constexpr int ACID_CONTAMINATION_TEXTURE = 61;
        constexpr int VUDAD_SPRAY_FIRST_TEXTURE = 48;
        const Vector2 CRACKLE_MOTION(0.1f, 0.1f);
        // With the contamination size of 3.5 used in FluidReactions this gives a motion of about
        // 0.1 per axis, the same as CRACKLE_MOTION.
        constexpr float CONTAMINATION_MOTION_PER_SIZE = 0.0286f;
        const Vector2 CRACKLE_END_SIZE(0.25f, 0.25f);
        // Smoke gets its previous position this far below its position, and that gap is what makes
        // it rise.
        constexpr float SMOKE_RISE = 0.025f;
        // Set capacities: mist, general, spray (with sparkles), smoke, and the two spares.
        const unsigned MIST_SET_SIZE = 200;
        const unsigned GENERAL_SET_SIZE = 200;
        const unsigned SPRAY_SET_SIZE = 100;
        const unsigned SMOKE_SET_SIZE = 100;
        const unsigned SPARE_SET_SIZE = 60;

        // Dig debris: the dirt crumbs and rock chips among the effect textures.
        constexpr int DIRT_CRUMB_TEXTURES = 13;
        // Chips start right after the crumbs, which fill 0 to 12, so this has to stay equal to
        // DIRT_CRUMB_TEXTURES.
        constexpr int ROCK_CHIP_FIRST_TEXTURE = 13;
        constexpr int ROCK_CHIP_TEXTURES = 10;
        const char* const TEXTURE_FOLDER = "/Pondle/Textures/";

        // Both ends are included: first 1 and last 3 add three names. The number has no leading
        // zeros, so file names must match that form.
        void appendNumbered(std::vector<std::string>& names, const std::string& stem, int first, int last,
                            const std::string& extension)
        {
            for (int n = first; n <= last; ++n)
                names.push_back(stem + std::to_string(n) + extension);
        }

        // The 80 effect textures in the order effect particles store their index.
        std::vector<std::string> effectTextureNames(bool sludgeSprays)
        {
            // The position of a name is its texture index, so a new name belongs at the end; one
            // put in the middle would shift the pictures of the effects behind it.
            std::vector<std::string> names;
            appendNumbered(names, "part_dig_", 1, 13, ".png");
            appendNumbered(names, "part_rock_", 1, 10, ".png");
            appendNumbered(names, "part_pipe_", 1, 9, ".png");
            names.push_back("part_exit.png");
            appendNumbered(names, "part_explode_", 1, 3, ".png");
            names.push_back("part_smoke_white.png");
            names.push_back("part_smoke_black.png");
            // Either stem adds ten names, at 38 to 47, so the later indexes are the same with and
            // without sludge.
            appendNumbered(names, sludgeSprays ? "part_spray_sludge_" : "part_spray_", 1, 10, ".png");
            for (const char* name : {"part_vudad_spray_large.png", "part_vudad_spray_medium.png",
                                     "part_vudad_spray_small.png", "part_star_dead.png", "part_tarbo_star_dead.png",
                                     "part_gnome_dead_circle.png", "part_gnome_dead_spiral.png", "obj_pulse_0.png",
                                     "obj_pulse_1.png"})
                names.push_back(name);
            // These three land on 57 to 59, from which spawnAcidSmoke picks one at random.
            appendNumbered(names, "part_acid_smoke_", 1, 3, ".png");
            names.push_back("part_acid_crackle.png");
            names.push_back("part_acid_corrupt_bubble.png");
            // The frost pictures take 62 to 66, the range FluidReactions uses for its ice
            // crystals.
            appendNumbered(names, "part_frost_", 1, 5, ".png");
            appendNumbered(names, "part_ice_shard_", 1, 2, ".png");
            // Several names here repeat earlier ones. They must stay, since particles refer to the
            // slot and not to the file name.
            for (const char* name : {"part_frost_2.png", "part_cold_bubble_2.png", "part_smoke_white.png",
                                     "part_hot_bubble_2.png", "part_smoke_2.png", "part_cold_bubble_2.png",
                                     "part_smoke_2.png", "part_hot_bubble_2.png"})
                names.push_back(name);
            appendNumbered(names, "part_sparkle_", 1, 3, ".png");
            // Slots 80 and 81: the embers that rise from coal, in pictures of their own slots.
            names.push_back("part_hot_bubble_2.png");
            names.push_back("part_sparkle_1.png");
            return names;
        }

        // Turns a particle pointer back into its slot by its distance from the start of the array,
        // so p must come from this same set. Null, the answer of a full set, becomes -1.
        int indexOf(const Kelvane::ParticleSet& set, const Kelvane::Particle* p)
        {
            return p ? static_cast<int>(p - set.mParticles.data()) : -1;
        }
    }

    Effects::Effects() = default;

    // Deleting a null set does nothing, so this also works when createSets was not called.
    Effects::~Effects()
    {
        for (Kelvane::ParticleSet* set : {mMistSet, mGeneralSet, mSpraySet, mSmokeSet, mSpareSets[0], mSpareSets[1]})
            delete set;
    }

    void Effects::createSets()
    {
        // The addresses of the members are listed so that the loop can replace the pointers
        // themselves. Entry i here takes its capacity from entry i of sizes, so both lists must
        // keep the same order.
        Kelvane::ParticleSet** sets[] = {&mMistSet, &mGeneralSet, &mSpraySet, &mSmokeSet, &mSpareSets[0],
                                         &mSpareSets[1]};
        const unsigned sizes[] = {MIST_SET_SIZE, GENERAL_SET_SIZE, SPRAY_SET_SIZE, SMOKE_SET_SIZE, SPARE_SET_SIZE,
                                  SPARE_SET_SIZE};
        for (size_t i = 0; i < 6; ++i)
        {
            // The old set goes first, which lets createSets run again for another level. Particle
            // pointers and set pointers taken before the call are dangling afterwards.
            delete *sets[i];
            *sets[i] = new Kelvane::ParticleSet(sizes[i]);
        }
    }

    void Effects::loadTextures(bool sludgeSprays)
    {
        // Cleared first, because appending to an older list would leave the old pictures at the
        // indexes the particles use.
        mTextures.clear();
        for (const std::string& name : effectTextureNames(sludgeSprays))
            mTextures.push_back(Kelvane::TextureManager::getManager()->getTexture(TEXTURE_FOLDER + name));
    }

    // The set moves first and the pull is added afterwards, so it counts from the next step on.
    void Effects::advance(Kelvane::ParticleSet& set, float dt)
    {
        set.updateParticles(dt);
        // mHighestIndex is a slot number and not a count, hence the <=. Dead slots can lie below
        // it and still carry a gravity flag, so the alive test is needed as well.
        for (int i = 0; i <= set.mHighestIndex; ++i)
        {
            Kelvane::Particle& p = set.mParticles[static_cast<size_t>(i)];
            if (p.mAlive && p.mGravity)
                p.mAcceleration.y += FALLING_PULL;
        }
    }

    // Sets the easing, apex, alpha and fade-in fields too, so nothing in them is left over from
    // the slot's last effect. Callers that want other values change them on the returned particle.
    Kelvane::Particle* Effects::takeEffect(Kelvane::ParticleSet& set, const Vector2& position, const Vector2& previous,
                                           const Vector2& size, const Vector2& endSize, float life, float angle,
                                           float spin, int texture, float fadeOut, bool falling)
    {
        const int index = set.takeParticle();
        if (index < 0)
            return nullptr;
        Kelvane::Particle& p = set.mParticles[static_cast<size_t>(index)];
        p.mPosition = position;
        // The gap from previous to position is the starting motion; mVelocity starts at zero, and
        // a caller that needs it fills it in afterwards.
        p.mPreviousPosition = previous;
        p.mVelocity = p.mAcceleration = Vector2();
        p.mStartSize = p.mSize = size;
        p.mGrowToSize = endSize;
        p.mApexStart = p.mApexEnd = 0.0f;
        p.mEaseIntoApex = p.mEaseOutOfApex = false;
        p.mMass = p.mInverseMass = 1.0f;
        p.mAlphaFactor = 1.0f;
        p.mLifetime = p.mTotalLifetime = life;
        p.mAngle = angle;
        p.mOmega = spin;
        p.mTextureIndex = texture;
        p.mFadeOutTime = fadeOut;
        p.mFadeInTime = 0.0f;
        p.mUserFlag = true;
        p.mGravity = falling;
        return &p;
    }

    // Shared body of the crackle and the contamination spark, which differ in motion and picture.
    // The random order is life, spin, direction; changing it would alter the values later effects
    // get from the same generator.
    int Effects::_spawnAcidSpark(Kelvane::ParticleSet& set, const Vector2& position, const Vector2& size,
                               const Vector2& motion, int texture)
    {
        const float a = LevelRandom::draw();
        const float spin = LevelRandom::spin(90);
        const int d = std::rand() % 361;
        // The draw is scaled to a fraction of the life range: a draw of 5000 gives the life
        // halfway between the two limits.
        const float life = ACID_SWITCHKILL_PARTICLELIFE_MIN +
                           (ACID_SWITCHKILL_PARTICLELIFE_MAX - ACID_SWITCHKILL_PARTICLELIFE_MIN) * 0.0001f * a;
        const float theta = static_cast<float>(d) * Kelvane::MathConstants::DEG_TO_RAD;
        // Turns motion by theta and keeps its length. With d = 90, (0.1, 0.1) becomes (-0.1, 0.1).
        const Vector2 v(motion.x * std::cos(theta) - motion.y * std::sin(theta),
                        motion.x * std::sin(theta) + motion.y * std::cos(theta));
        Kelvane::Particle* p = takeEffect(set, position, position - v, size, CRACKLE_END_SIZE, life, 0.0f, spin,
                                         texture, 0.0f, true);
        if (p)
        {
            // takeEffect has zeroed the velocity, so it is set here to match the step already
            // given by the previous position.
            p->mVelocity = v;
            p->mEaseOutOfApex = true; // shrinks along 1 - cos
        }
        return indexOf(set, p);
    }

    int Effects::spawnAcidCrackle(Kelvane::ParticleSet& set, const Vector2& position, const Vector2& size)
    {
        return _spawnAcidSpark(set, position, size, CRACKLE_MOTION, ACID_CRACKLE_TEXTURE);
    }

    int Effects::spawnAcidContamination(Kelvane::ParticleSet& set, const Vector2& position, const Vector2& size)
    {
        // The motion grows with the size here, while a crackle moves equally fast at whatever size
        // it is given.
        return _spawnAcidSpark(set, position, size, size * CONTAMINATION_MOTION_PER_SIZE, ACID_CONTAMINATION_TEXTURE);
    }

    int Effects::spawnAcidSmoke(Kelvane::ParticleSet& set, const Vector2& position, float lifeMin, float lifeMax,
                              const Vector2& size)
    {
        // Six random values are taken in a fixed order before a slot is asked for: drift, size,
        // life, turn speed, turn direction and picture.
        const float a = LevelRandom::draw();
        const float b = LevelRandom::draw();
        const float c = LevelRandom::draw();
        // Adding 90 below makes this 90 to 179 degrees. For d = 0 the spin is about 1.571 one way
        // and about -1.178 the other.
        const int d = std::rand() % 90;
        const int e = std::rand();
        const int f = std::rand() % 3;
        // A draw of 5000 gives no sideways drift. Since dx is added to the previous position, a
        // positive dx sends the smoke to the left.
        const float dx = -0.015f + 0.000003f * a;
        // The size factor starts at 0.75, and a draw of 5000 gives exactly the size asked for.
        // Start and end size are equal, so smoke does not grow.
        const float k = 0.75f + 0.00005f * b;
        const float life = lifeMin + (lifeMax - lifeMin) * 0.0001f * c;
        // The other way round, smoke turns three quarters as fast.
        const float spin = e % 2 == 1 ? static_cast<float>(d + 90) * Kelvane::MathConstants::DEG_TO_RAD
                                      : static_cast<float>(d + 90) * -0.013089970f;
        Kelvane::Particle* p = takeEffect(set, position, Vector2(position.x + dx, position.y - SMOKE_RISE), size * k,
                                         size * k, life, 0.0f, spin, ACID_SMOKE_FIRST_TEXTURE + f, 0.5f, false);
        return indexOf(set, p);
    }

    int Effects::spawnVudadSpray(const Vector2& position, Vector2 velocity)
    {
        // Exactly (0, 0) is the request for a random motion, so a caller cannot ask for a spray
        // that starts at rest.
        if (velocity.x == 0.0f && velocity.y == 0.0f)
        {
            // x and y are drawn in separate statements because C++ leaves the order of evaluating
            // function arguments open, and the sequence of draws must be fixed. A draw of 5000
            // gives 0.
            const float x = -0.1f + 0.00002f * LevelRandom::draw();
            const float y = -0.1f + 0.00002f * LevelRandom::draw();
            velocity = Vector2(x, y);
        }
        const float s = 0.75f + 0.00005f * LevelRandom::draw();
        const float life = 0.75f + 0.00005f * LevelRandom::draw();
        const float spin = LevelRandom::spin();
        const int angle = std::rand() % 360;
        const int t = std::rand() % 3;
        // Tested after the draws, so a missing set uses up as many random values as a present one.
        if (!mSpraySet)
            return -1;
        Kelvane::Particle* p = takeEffect(*mSpraySet, position, position - velocity, Vector2(s, s), Vector2(s, s),
                                         life, static_cast<float>(angle), spin, VUDAD_SPRAY_FIRST_TEXTURE + t, 0.5f,
                                         true);
        return indexOf(*mSpraySet, p);
    }

    Kelvane::Particle* Effects::spawnEffect(Kelvane::ParticleSet* set, const Vector2& position,
                                            const Vector2& previous, float size, float endSize, float life,
                                            float angle, float spin, int texture, bool falling, float fadeOut)
    {
        // Testing the free list first means takeParticle has a slot to give, so its result can be
        // used as an index without a check for -1.
        if (!set || set->mFreeList.empty())
            return nullptr;
        Kelvane::Particle& particle = set->mParticles[static_cast<size_t>(set->takeParticle())];
        particle.mPosition = position;
        particle.mPreviousPosition = previous;
        particle.mVelocity = particle.mAcceleration = Vector2();
        particle.mStartSize = particle.mSize = Vector2(size, size);
        particle.mGrowToSize = Vector2(endSize, endSize);
        // The apex is cleared here, so a caller such as throwDebris has to set its own after the
        // call.
        particle.mApexStart = particle.mApexEnd = 0.0f;
        particle.mLifetime = particle.mTotalLifetime = life;
        particle.mAngle = angle;
        particle.mOmega = spin;
        particle.mTextureIndex = texture;
        particle.mGravity = falling;
        particle.mUserFlag = true;
        particle.mFadeOutTime = fadeOut;
        particle.mMass = particle.mInverseMass = 1.0f;
        return &particle;
    }

    void Effects::throwDirtCrumb(const Vector2& centre)
    {
        // The numbers are drawn whether or not a particle is free, so the generator's sequence does not depend
        // on how busy the effects are.
        const float a = LevelRandom::draw();
        const float b = LevelRandom::draw();
        const float s = LevelRandom::draw();
        const float l = LevelRandom::draw();
        const float omega = LevelRandom::spin();
        const int angle = std::rand() % 360;
        const int texture = std::rand() % DIRT_CRUMB_TEXTURES;
        // The drift is added to the previous position. Draws of 5000 give (0, -0.06): the previous
        // point lies below the centre and the crumb starts upwards.
        const Vector2 drift(a * 0.00002f - 0.1f, b * 0.000003f - 0.075f);
        // Draws of 5000 give a size of 2.25 and a life of 0.625 seconds.
        throwDebris(centre, centre + drift, s * 0.00005f + 2.0f, l * 0.000075f + 0.25f, omega,
                    static_cast<float>(angle), texture);
    }

    void Effects::throwRockChip(const Vector2& centre, const Vector2& p0)
    {
        const float a = LevelRandom::draw();
        const float b = LevelRandom::draw();
        const float omega = LevelRandom::spin();
        const int angle = std::rand() % 360;
        const int t = std::rand() % ROCK_CHIP_TEXTURES;
        // With p0 at (0, 0) and centre at (3, 4) the unit vector is (0.6, 0.8), so the previous
        // point is (3.6, 4.8) and the chip's first step is (-0.6, -0.8), back towards p0.
        Vector2 towardStart = centre - p0;
        towardStart.normalize();
        throwDebris(centre, centre + towardStart, a * 0.00005f + 3.0f, b * 0.000075f + 0.25f, omega,
                    static_cast<float>(angle), ROCK_CHIP_FIRST_TEXTURE + t);
    }

    void Effects::throwDebris(const Vector2& position, const Vector2& previous, float size, float lifetime,
                              float omega, float angle, int texture)
    {
        // Not falling: a slot keeps the flag of the falling effect it held before.
        Kelvane::Particle* debris =
            spawnEffect(mGeneralSet, position, previous, size, size, lifetime, angle, omega, texture, false, 0.5f);
        // Null means that the general set is full or has not been made; the debris is then
        // dropped.
        if (!debris)
            return;
        debris->mApexStart = 0.5f;
        debris->mApexEnd = 2.0f;
    }
}
