// How a linked intake shows where its fluid goes: the goal's intake and an intake that feeds spouts share their
// picture, so the links are drawn over the level.
#include <Pondle/Interactive/Spout.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/SpriteBatch.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        /// World units: the dots' side, how far apart they stand along a link, and the ring's radius.
        const float DOT_SIZE = 0.55f;
        const float DOT_SPACING = 1.6f;
        const float RING_RADIUS = 3.4f;
        const int RING_DOTS = 14;
        /// Under the objects' own sprites.
        const int LINK_LAYER = 0;
        const Kelvane::Color LINK_COLOUR(250, 214, 96, 255);

        void dot(Kelvane::SpriteBatch* batch, const Vector2& centre)
        {
            batch->drawQuadColored(LINK_LAYER, centre, Kelvane::MathConstants::PI / 4.0f, Vector2(DOT_SIZE, DOT_SIZE),
                                   LINK_COLOUR);
        }

        void ring(Kelvane::SpriteBatch* batch, const Vector2& centre)
        {
            for (int k = 0; k < RING_DOTS; ++k)
            {
                const float angle = Kelvane::MathConstants::TWO_PI * static_cast<float>(k) / RING_DOTS;
                dot(batch, centre + Vector2(std::cos(angle), std::sin(angle)) * RING_RADIUS);
            }
        }
    }

    bool Spout::isLinkedIntake() const { return mSpoutType == SPT_Intake && !mIsGoal && !mConnectedSpouts.empty(); }

    void Spout::_drawLinks(Kelvane::SpriteBatch* batch) const
    {
        if (!isLinkedIntake())
            return;
        const Vector2 from = getWorldPosition2D();
        ring(batch, from);
        for (const Spout* outlet : mConnectedSpouts)
        {
            const Vector2 to = outlet->getWorldPosition2D();
            ring(batch, to);
            // The line runs from ring to ring.
            const Vector2 span = to - from;
            const float length = span.length();
            const float between = length - 2.0f * RING_RADIUS;
            if (between <= 0.0f)
                continue;
            const Vector2 along = span / length;
            const int gaps = std::max(1, static_cast<int>(between / DOT_SPACING));
            for (int k = 0; k <= gaps; ++k)
                dot(batch, from + along * (RING_RADIUS + between * static_cast<float>(k) / static_cast<float>(gaps)));
        }
    }
}
