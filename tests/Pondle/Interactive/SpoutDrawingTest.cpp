// Spouts drawn on the headless context: an intake that feeds another spout shows the link, a ring round each end
// and dots between them, on the back layer; the goal's intake, which looks the same, shows none.

#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/Interactive/Spout.h>

#include "ObjectDrawingSupport.h"
#include "ObjectTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::InteractiveObject;
using Pondle::Spout;

namespace
{
    // Both the clear colour and the colour pixels are compared with, so whatever differs from it
    // was put there by the draw.
    const Color NONE(0, 0, 0, 0);
    /// Where the world camera of the fixture looks: 32 x 48 units, 10 pixels a unit, y up.
    const Vector2 CAMERA(0.0f, 0.0f);
    const Vector2 INTAKE(-10.0f, 0.0f);
    const Vector2 OUTLET(10.0f, 10.0f);

    class SpoutDrawingTest : public ObjectTest::ObjectDrawingFixture
    {
    protected:
        // There is no simulation and no init call, so no description with sprites is loaded and
        // the link is all the tests expect to see.
        std::unique_ptr<Spout> spout(const Vector2& at, const std::vector<std::pair<std::string, std::string>>& keys)
        {
            std::unique_ptr<Spout> made(new Spout(at, 0.0f, Vector2::One, nullptr));
            made->setProperties(ObjectTest::properties(keys));
            return made;
        }

        // One batch per layer, flushed before it goes, so the pixels are there when the test reads
        // them back.
        void drawLayer(Spout& spout, InteractiveObject::DrawLayer layer)
        {
            Kelvane::SpriteBatch batch;
            startWorldBatch(batch, CAMERA);
            spout.draw(&batch, layer, false, 1.0f);
            batch.flush();
        }

        // World x -16 is column 0 and world y 24 is row 0, with rows counting downwards. INTAKE
        // lands on pixel (60, 240) and OUTLET on (260, 140).
        static int pixelX(float x) { return static_cast<int>((x - CAMERA.x + 16.0f) * 10.0f); }
        static int pixelY(float y) { return static_cast<int>((24.0f - (y - CAMERA.y)) * 10.0f); }

        /// Pixels drawn within `reach` units of a world point.
        int drawnNear(const Vector2& at, float reach)
        {
            // The area is a square, not a circle: a reach of 2 scans 41 x 41 pixels, and the
            // corners lie further off than the reach.
            int drawn = 0;
            const int r = static_cast<int>(reach * 10.0f);
            for (int y = pixelY(at.y) - r; y <= pixelY(at.y) + r; ++y)
                for (int x = pixelX(at.x) - r; x <= pixelX(at.x) + r; ++x)
                    drawn += !PondleTest::sameColor(NONE, pixelAt(x, y));
            return drawn;
        }

        int drawnAnywhere()
        {
            int drawn = 0;
            for (const Color& pixel : readPixels())
                drawn += !PondleTest::sameColor(NONE, pixel);
            return drawn;
        }
    };

    TEST_F(SpoutDrawingTest, AnIntakeFeedingASpoutShowsTheLinkOnTheBackLayer)
    {
        // The intake keeps a plain pointer to the outlet. Locals die in reverse order, so
        // declaring the outlet first lets it outlive the intake.
        std::unique_ptr<Spout> outlet = spout(OUTLET, {{"SpoutType", "openspout"}, {"FluidType", "water"}});
        std::unique_ptr<Spout> intake = spout(INTAKE, {{"SpoutType", "intake"}});
        intake->addConnectedSpout(outlet.get(), 1.0f);
        ASSERT_TRUE(intake->isLinkedIntake());

        // Mid and front are drawn over the same cleared picture, so a single count of zero settles
        // both.
        clear(NONE);
        drawLayer(*intake, InteractiveObject::DL_Mid);
        drawLayer(*intake, InteractiveObject::DL_Front);
        EXPECT_EQ(0, drawnAnywhere()) << "the link lies under the objects, on the back layer only";

        drawLayer(*intake, InteractiveObject::DL_Back);
        // Taken together, the next two checks place the ring: something within 4 units of the
        // centre, nothing within 2.
        EXPECT_GT(drawnNear(INTAKE, 4.0f), 0) << "a ring round the intake";
        EXPECT_EQ(0, drawnNear(INTAKE, 2.0f)) << "a ring, not a disc over the intake";
        EXPECT_GT(drawnNear(OUTLET, 4.0f), 0) << "a ring round the spout it feeds";
        // The midpoint is (0, 5), about 11 units from either end.
        EXPECT_GT(drawnNear((INTAKE + OUTLET) * 0.5f, 1.5f), 0) << "dots between the two";
        EXPECT_EQ(0, drawnNear(Vector2(0.0f, -10.0f), 3.0f)) << "nothing off the link";
    }

    TEST_F(SpoutDrawingTest, TheGoalsIntakeAndALoneIntakeShowNoLink)
    {
        std::unique_ptr<Spout> outlet = spout(OUTLET, {{"SpoutType", "openspout"}, {"FluidType", "water"}});
        // This one is connected just as in the test above; the Goal key is the one difference on
        // the intake's side.
        std::unique_ptr<Spout> goal = spout(INTAKE, {{"SpoutType", "intake"}, {"Goal", "1"}});
        goal->addConnectedSpout(outlet.get(), 1.0f);
        std::unique_ptr<Spout> lone = spout(INTAKE, {{"SpoutType", "intake"}});
        for (Spout* intake : {goal.get(), lone.get()})
        {
            EXPECT_FALSE(intake->isLinkedIntake());
            clear(NONE);
            drawLayer(*intake, InteractiveObject::DL_Back);
            EXPECT_EQ(0, drawnAnywhere());
        }
    }
}
