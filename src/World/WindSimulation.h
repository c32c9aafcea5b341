#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Pondle/Core/Grid.h>
#include <Pondle/Core/IndexGrid.h>

namespace Kelvane
{
    class SpriteBatch;
    class Texture;
}

namespace Pondle
{
    class InteractiveObject;
    class RibbonSprite;
    class WindParticle;
    class WindParticleSet;
    class World;

    /// The level's wind: wind particles emitted by fans and vacuums fly, steer round terrain and objects and
    /// write their velocity into a coarse, decaying velocity grid (cells about 2.5 units) over the simulation
    /// bounds, which clouds and cloud water read as a force. The grid also carries the fixed cloud attraction
    /// and repulsion fields. Every particle is drawn as a ribbon along its recent path. Owned by the world.
    class WindSimulation
    {
    public:
        /// Per cell, whether the last velocity written there came from a vacuum.
        struct VacuumFlags
        {
            int32_t columns = 0;
            int32_t rows = 0;
            int32_t count = 0;
            std::vector<unsigned char> flags;
        };

        static constexpr float WIND_SIGHT_MIN = 5.0f; ///< terrain look-ahead, world units
        static constexpr float WIND_SIGHT_MAX = 5.0f;
        static constexpr int PARTICLE_COUNT = 200;

        /// A simulation over bounds (world units); without a live world it has no grids, particles or ribbon.
        explicit WindSimulation(const Kelvane::AABB& bounds);
        ~WindSimulation();
        WindSimulation(const WindSimulation&) = delete;
        WindSimulation& operator=(const WindSimulation&) = delete;

        /// One fixed step of dt seconds: decay, steering against terrain and objects, integration, deposit.
        void update(float dt);
        /// The cell of position becomes the mean of its velocity and velocity (world units a second).
        void addWindVelocityAtPosition(Kelvane::Vector2& position, Kelvane::Vector2& velocity, bool fromVacuum);
        /// The wind velocity of the cell of position; (0, 0) without grids.
        Kelvane::Vector2 getWindVelocityAtPosition(Kelvane::Vector2& position) const;
        /// Whether the cell's last velocity came from a vacuum.
        bool isWindAtPositionGeneratedByVacuum(Kelvane::Vector2& position) const;
        /// A new particle flying from previous to position, dying after maxDistance; null when all are in use.
        WindParticle* addParticle(float unused, const Kelvane::Vector2& position, const Kelvane::Vector2& previous,
                                  float maxDistance);
        /// Draws every visible particle as a ribbon along its trail; the vectors are not read.
        void draw(Kelvane::SpriteBatch& batch, Kelvane::Vector2 unused1, Kelvane::Vector2 unused2);

        /// Starts a particle's death once it leaves the bounds.
        void checkBounds(WindParticle& p);
        void _checkMaxDistance(WindParticle& p);
        void _updateTurnRestraintForParticle(WindParticle& p);
        /// Kills, steers or lets pass a particle meeting objects (not wind generators, not without wind
        /// collision); simulating traces a generator's test particle.
        void resolveWindParticleVsObjects(WindParticle& p, const std::vector<InteractiveObject*>& objects,
                                          bool simulating);
        /// Turns a particle flying into a surface of normal perpendicular so that it leaves origin along it.
        void applyWindCorrection(WindParticle& p, Kelvane::Vector2 perpendicular, Kelvane::Vector2 unused1,
                                 Kelvane::Vector2 origin, Kelvane::Vector2 unused2);
        /// Pushes the cells above position (three rows and its own) upward.
        void createCloudRepulsionField(Kelvane::Vector2 position);
        /// Fills field with the attraction vectors of a fan's field object shapes: 3 toward generatorPosition,
        /// 2 and 4 across the fan's angle, 1 and 5 along it; cells outside every shape get no entry.
        void calculateCloudAttractionField(const InteractiveObject& fieldObject,
                                           const Kelvane::Vector2& generatorPosition,
                                           std::map<GridCell, Kelvane::Vector2>& field) const;
        /// Averages each entry into its cell, in key order.
        void bakeCloudAttractionField(const std::map<GridCell, Kelvane::Vector2>& field);

        const Grid* getGrid() const { return mGrid; }
        const IndexGrid<Kelvane::Vector2>* getVelocities() const { return mVelocities; }
        WindParticleSet* getParticleSet() { return mParticleSet; }
        bool isActive() const { return mActive; }

        WindParticleSet* mParticleSet = nullptr;
        RibbonSprite* mRibbon = nullptr;
        Grid* mGrid = nullptr;
        IndexGrid<Kelvane::Vector2>* mVelocities = nullptr;
        VacuumFlags* mVacuumFlags = nullptr;
        Kelvane::SharedPtr<Kelvane::Texture> mRibbonTexture;
        World* mWorld;
        Kelvane::AABB mBounds;
        bool mBreezeSeen = false; ///< a breeze generator has emitted; never cleared
        bool mActive = false;     ///< some cell may hold wind; decay runs only while set
        float mTurnRestraintMin = 2.8f;
        float mTurnRestraintMax = 15.0f;
        float mSightMin = 5.0f; ///< object look-ahead, world units
        float mSightMax = 5.0f;

    private:
        void _decay(float dt);
        void _deposit();
        int _cellIndex(const Kelvane::Vector2& position) const;
        /// The ribbon points of p's trail, spaced along its heads; returns how many.
        unsigned _ribbonPoints(const WindParticle& p, Kelvane::Vector2* points) const;
    };
}
