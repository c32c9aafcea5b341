#pragma once

#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    struct Particle;
    class ParticleSet;
    class Texture;
}

namespace Pondle
{
    /// The level's effect particles: the six fixed sets they live in (mist, general, spray with sparkles, smoke
    /// and two spares) and the shapes of the shared effects spawned into them. Every spawn draws all of its random
    /// values first, then takes a particle from its set, so a full set drops the effect without changing the
    /// random sequence. Owned by the world, which steps and draws the sets; its pictures come from the texture
    /// manager. Main thread.
    class Effects
    {
    public:
        Effects();
        ~Effects();
        Effects(const Effects&) = delete;
        Effects& operator=(const Effects&) = delete;

        /// Makes every set anew, empty, at its fixed capacity.
        void createSets();
        /// Asks the texture manager for the effect pictures, in the order effect particles store their index;
        /// sludgeSprays gives the sprays the sludge storyline's pictures.
        void loadTextures(bool sludgeSprays);
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& textures() const { return mTextures; }

        /// Moves set on by dt, then pulls its falling particles down for the next step.
        static void advance(Kelvane::ParticleSet& set, float dt);
        /// The front free particle of set filled with what every effect shares; null when the set is full.
        static Kelvane::Particle* takeEffect(Kelvane::ParticleSet& set, const Kelvane::Vector2& position,
                                             const Kelvane::Vector2& previous, const Kelvane::Vector2& size,
                                             const Kelvane::Vector2& endSize, float life, float angle, float spin,
                                             int texture, float fadeOut, bool falling);
        /// An acid crackle in set at position, shrinking from size; the particle's index, -1 when set is full.
        static int spawnAcidCrackle(Kelvane::ParticleSet& set, const Kelvane::Vector2& position,
                                    const Kelvane::Vector2& size);
        /// A contamination spark where acid water converted water; index or -1.
        static int spawnAcidContamination(Kelvane::ParticleSet& set, const Kelvane::Vector2& position,
                                          const Kelvane::Vector2& size);
        /// Rising acid smoke living lifeMin .. lifeMax seconds; index or -1.
        static int spawnAcidSmoke(Kelvane::ParticleSet& set, const Kelvane::Vector2& position, float lifeMin,
                                  float lifeMax, const Kelvane::Vector2& size);
        /// A water spray in the spray set moving by velocity a step (random for (0, 0)); index or -1.
        int spawnVudadSpray(const Kelvane::Vector2& position, Kelvane::Vector2 velocity);
        /// A particle of set (null: none) at position, growing from size to endSize over life seconds; nothing
        /// when the set is full (null returned). Leaves the particle's easing and alpha as its last use left them.
        static Kelvane::Particle* spawnEffect(Kelvane::ParticleSet* set, const Kelvane::Vector2& position,
                                              const Kelvane::Vector2& previous, float size, float endSize,
                                              float life, float angle, float spin, int texture, bool falling,
                                              float fadeOut);

        /// Dig debris in the general set: a dirt crumb thrown from a cleared cell's centre, a rock chip thrown
        /// away from the stroke's start p0, and the debris particle both are made of. The random values are drawn
        /// whether or not a particle is free.
        void throwDirtCrumb(const Kelvane::Vector2& centre);
        void throwRockChip(const Kelvane::Vector2& centre, const Kelvane::Vector2& p0);
        void throwDebris(const Kelvane::Vector2& position, const Kelvane::Vector2& previous, float size,
                         float lifetime, float omega, float angle, int texture);

        /// The sets, owned; null until createSets.
        Kelvane::ParticleSet* mMistSet = nullptr;
        Kelvane::ParticleSet* mGeneralSet = nullptr;
        Kelvane::ParticleSet* mSpraySet = nullptr;
        Kelvane::ParticleSet* mSmokeSet = nullptr;
        Kelvane::ParticleSet* mSpareSets[2] = {};

    private:
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mTextures;

        static int _spawnAcidSpark(Kelvane::ParticleSet& set, const Kelvane::Vector2& position,
                                   const Kelvane::Vector2& size, const Kelvane::Vector2& motion, int texture);
    };
}
