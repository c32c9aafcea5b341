#pragma once

#include <vector>

#include <Kelvane/Core/AABB.h>
#include <Pondle/World/CloudTracker.h>
#include <Pondle/Core/Grid.h>

namespace Pondle
{
    class Cloud;
    class FluidSimulation;
    class InteractiveObject;
    class Terrain;
    class WindSimulation;

    /// The level's clouds and wind: the cloud pools of each fixed step, the cloud collision grid opened round
    /// the cloud particles and closed behind them, the particle sizes re-dealt over large pools, the wind with its
    /// push on clouds and their water, and the acid-burnt cloud taken away. Owned by the world; it needs only the
    /// terrain and the fluid simulation, so clouds can be stepped over a grid without a world (the wind itself
    /// traces its particles through the live world). Main thread.
    class Weather
    {
    public:
        /// What blew a cloud along as a whole in a wind step, for the cloud-wind sound.
        enum CloudBlow
        {
            CB_None = 0,
            CB_Wind = 1,
            CB_Vacuum = 2
        };

        explicit Weather(Terrain& terrain);
        ~Weather();
        Weather(const Weather&) = delete;
        Weather& operator=(const Weather&) = delete;

        /// Takes the clouds of a new fluid simulation (not owned); null forgets them.
        void setSimulation(FluidSimulation* simulation);
        /// Makes the wind over the bounds (world units), replacing the last.
        void createWind(const Kelvane::AABB& bounds);
        /// Deletes the wind and forgets the pools and the simulation.
        void release();

        /// Refills the cloud collision grid where the last step's clouds were and opens it around the current
        /// cloud particles; once per frame.
        void updateCloudGrid();
        /// Opens the cloud collision grid in a disc around every live cloud particle not burnt by acid.
        void clearCloudGridWhereCloudParticlesExist();
        /// Re-deals the target sizes of large pools to the fixed mix of three sizes; force deals every pool.
        void redistributeCloudPoolSizes(bool force);
        /// Every active cloud loses its acid-burnt particles (once acid has left it) and, with every cloud-water
        /// particle, is pushed by the wind; tells what blew the first cloud carried along as a whole.
        CloudBlow updateCloudsInWind();
        /// Every cloud-repelling spout among `spouts` sets its field in the wind.
        void createCloudRepulsionFields(const std::vector<InteractiveObject*>& spouts);
        /// The cloud owning the first particle in the fluid cell under point pulls its water within radius.
        void updateCloudVudadMagnet(Kelvane::Vector2 point, float radius);

        CloudTracker& getCloudTracker() { return mCloudTracker; }
        const CloudTracker& getCloudTracker() const { return mCloudTracker; }
        WindSimulation* getWindSimulation() { return mWindSimulation; }

    private:
        /// Pushes a cloud's particles with the wind; what blew it when it moved along as a whole.
        CloudBlow _applyWindForcesToCloud(Cloud& cloud);
        /// Pushes every cloud-water particle with the wind.
        void _applyWindForcesToCloudVudad();
        void _removeBurntCloudParticles(Cloud& cloud);
        void _cloudBoxCells(const Kelvane::AABB& box, GridCell& topLeft, GridCell& bottomRight) const;

        Terrain& mTerrain;
        FluidSimulation* mSimulation = nullptr;
        CloudTracker mCloudTracker;
        WindSimulation* mWindSimulation = nullptr; ///< owned
    };
}
