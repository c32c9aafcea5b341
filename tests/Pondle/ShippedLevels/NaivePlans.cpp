#include "NaivePlans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;

namespace PondleTest
{
    namespace
    {
        /// A plan starts a second into the level, as a player who has looked at it first.
        const int FIRST_FRAME = 60;
        /// Frames between one stroke's lift and the next one's touch.
        const int GAP = 10;
        /// A stroke moves as fast as the designed ones: three grid cells a frame, 12 points of the 320 x 480 view.
        const float POINTS_PER_FRAME = 12.0f;
        /// How long each touch spout is held once the digs are done.
        const int POUR_FRAMES = 10 * 60;
        /// The sweep's rows lie a little under two dig radii apart on a level that fills the view, so that it digs
        /// away all it passes over, from below the HUD at the top; it turns inside the rock that borders most levels.
        const float ROW_SPACING = 0.055f;
        const float TOP_ROW = 0.1f;
        const float LAST_ROW = 0.95f;
        const float SIDE = 0.1f;
        /// Starting fluid is grouped into pools by squares of this many world units; smaller groups are spray.
        const float POOL_BIN = 2.0f;
        const size_t POOL_PARTICLES = 10;

        /// Writes strokes one after the other, each with a finger of its own.
        class StrokeWriter
        {
        public:
            /// A finger that goes down on the first point, moves through the others and lifts after `hold`
            /// frames on the last one.
            void stroke(const std::vector<Vector2>& points, int hold = 0)
            {
                if (points.empty())
                    return;
                ++mFinger;
                int frame = mFrame;
                mTouches.push_back({frame, mFinger, 'd', points.front()});
                const Vector2 view = Kelvane::ScreenCoord::sScreenSize;
                for (size_t leg = 1; leg < points.size(); ++leg)
                {
                    const Vector2 from = points[leg - 1], to = points[leg];
                    const float length = std::hypot((to.x - from.x) * view.x, (to.y - from.y) * view.y);
                    const int steps = std::max(1, static_cast<int>(std::ceil(length / POINTS_PER_FRAME)));
                    for (int step = 1; step <= steps; ++step)
                    {
                        const float t = static_cast<float>(step) / static_cast<float>(steps);
                        mTouches.push_back({++frame, mFinger, 'm', from + (to - from) * t});
                    }
                }
                frame += 1 + hold;
                mTouches.push_back({frame, mFinger, 'u', points.back()});
                mFrame = frame + GAP;
            }

            std::vector<ScriptedTouch> touches() const { return mTouches; }

        private:
            std::vector<ScriptedTouch> mTouches;
            int mFrame = FIRST_FRAME;
            int mFinger = 0;
        };

        float distance(const Vector2& a, const Vector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

        /// The middles of the pools of starting fluid (clouds aside), in world units.
        std::vector<Vector2> poolMiddles(Pondle::World& world)
        {
            std::map<std::pair<int, int>, std::vector<Vector2>> bins;
            for (int fluid : {PondleConstants::FT_Water, PondleConstants::FT_Steam, PondleConstants::FT_AcidWater,
                              PondleConstants::FT_CloudWater})
                for (const Pondle::FluidParticle& particle :
                     world.getFluidSimulation()->getParticlesForFluid(fluid).mParticles)
                    if (particle.mAlive)
                        bins[{static_cast<int>(std::floor(particle.mPosition.x / POOL_BIN)),
                              static_cast<int>(std::floor(particle.mPosition.y / POOL_BIN))}]
                            .push_back(particle.mPosition);
            std::vector<Vector2> middles;
            std::set<std::pair<int, int>> seen;
            for (const auto& bin : bins)
            {
                if (seen.count(bin.first))
                    continue;
                // The pool is every bin reached through its eight neighbours.
                std::vector<std::pair<int, int>> open = {bin.first};
                seen.insert(bin.first);
                Vector2 sum(0.0f, 0.0f);
                size_t count = 0;
                while (!open.empty())
                {
                    const std::pair<int, int> at = open.back();
                    open.pop_back();
                    for (const Vector2& position : bins[at])
                        sum = sum + position;
                    count += bins[at].size();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            const std::pair<int, int> next(at.first + dx, at.second + dy);
                            if (bins.count(next) && seen.insert(next).second)
                                open.push_back(next);
                        }
                }
                if (count >= POOL_PARTICLES)
                    middles.push_back(sum * (1.0f / static_cast<float>(count)));
            }
            return middles;
        }

        const Vector2* nearest(const std::vector<Vector2>& points, const Vector2& from)
        {
            const Vector2* best = nullptr;
            for (const Vector2& point : points)
                if (!best || distance(point, from) < distance(*best, from))
                    best = &point;
            return best;
        }
    } // namespace

    LevelFeatures levelFeatures(PlayedScreen& screen)
    {
        // The camera shows the level whole: its corners place every world position in the view.
        const Vector2 topLeft = screen.screenToWorld(Vector2(0.0f, 0.0f));
        const Vector2 bottomRight = screen.screenToWorld(Kelvane::ScreenCoord::sScreenSize);
        const auto inView = [&](const Vector2& world) {
            return Vector2((world.x - topLeft.x) / (bottomRight.x - topLeft.x),
                           (world.y - topLeft.y) / (bottomRight.y - topLeft.y));
        };
        LevelFeatures features;
        Pondle::World& world = *screen.getWorld();
        for (Pondle::InteractiveObject* object : world.levelObjects().mSpouts)
        {
            auto* spout = static_cast<Pondle::Spout*>(object);
            const Vector2 mouth = inView(spout->getWorldMouthPosition(0.0f));
            if (spout->mIsGoal)
                features.goals.push_back(mouth);
            else if (spout->mSpoutType == Pondle::Spout::SPT_OpenSpout ||
                     spout->mSpoutType == Pondle::Spout::SPT_TouchSpout)
                features.sources.push_back(mouth);
            if (spout->mSpoutType == Pondle::Spout::SPT_TouchSpout)
                features.touchSpouts.push_back(mouth);
        }
        for (const Vector2& middle : poolMiddles(world))
            features.sources.push_back(inView(middle));
        for (Pondle::InteractiveObject* seed : world.levelObjects().mStarSeeds)
            features.seeds.push_back(inView(seed->getWorldPosition2D()));
        return features;
    }

    std::vector<ScriptedTouch> straightDigs(const LevelFeatures& level)
    {
        // Each channel is dug from the goal's end: a finger that goes down on a touch spout holds it and digs
        // nothing.
        StrokeWriter writer;
        for (const Vector2& source : level.sources)
            for (const Vector2& goal : level.goals)
                writer.stroke({goal, source});
        for (const Vector2& spout : level.touchSpouts)
            writer.stroke({spout}, POUR_FRAMES);
        return writer.touches();
    }

    std::vector<ScriptedTouch> lawnmower(const LevelFeatures&)
    {
        // Each row's stroke starts where the last one ended and goes down the side first, so that the rows make
        // one channel winding down the level.
        StrokeWriter writer;
        float side = SIDE;
        for (int row = 0; TOP_ROW + static_cast<float>(row) * ROW_SPACING <= LAST_ROW; ++row)
        {
            const float y = TOP_ROW + static_cast<float>(row) * ROW_SPACING;
            std::vector<Vector2> points;
            if (row > 0)
                points.push_back(Vector2(side, y - ROW_SPACING));
            points.push_back(Vector2(side, y));
            side = 1.0f - side;
            points.push_back(Vector2(side, y));
            writer.stroke(points);
        }
        return writer.touches();
    }

    std::vector<ScriptedTouch> seedChain(const LevelFeatures& level)
    {
        if (level.sources.empty())
            return {};
        // The view's y grows downwards: the highest source has the smallest.
        std::vector<Vector2> path = {*std::min_element(
            level.sources.begin(), level.sources.end(), [](const Vector2& a, const Vector2& b) { return a.y < b.y; })};
        std::vector<Vector2> seeds = level.seeds;
        while (!seeds.empty())
        {
            const Vector2* next = nearest(seeds, path.back());
            path.push_back(*next);
            seeds.erase(seeds.begin() + (next - seeds.data()));
        }
        if (const Vector2* goal = nearest(level.goals, path.back()))
            path.push_back(*goal);
        // Drawn from its far end, as the straight digs are.
        std::reverse(path.begin(), path.end());
        StrokeWriter writer;
        writer.stroke(path);
        return writer.touches();
    }

    const std::vector<NaivePlan>& naivePlans()
    {
        static const std::vector<NaivePlan> plans = {
            {"a straight dig from each source to the goal", straightDigs},
            {"a sweep over the whole width", lawnmower},
            {"a stroke through the star seeds, nearest first", seedChain},
        };
        return plans;
    }
}
