// A grown plant drawn on the headless context under a world camera: its leaves beside the stem and its
// flowers where the bloom put them, read back.

#include <memory>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/IO/FileManager.h>
#include <Pondle/Interactive/Plant.h>

#include "ImageFiles.h"
#include "ObjectDrawingSupport.h"
#include "ObjectTestSupport.h"
#include "TestObjectWorld.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::InteractiveObject;
using Pondle::Plant;

namespace
{
    // The target is cleared to this fully transparent colour, so reading it back means that
    // nothing was drawn at that pixel.
    const Color NONE(0, 0, 0, 0);
    const Color RED(255, 0, 0, 255);
    const Color BLUE(0, 0, 255, 255);
    const Color GREEN(0, 255, 0, 255);

    // Gives each part of the plant a pure colour of its own, so one pixel tells which part covers
    // it: red for leaves, blue for flowers, green for the stem and its tip. The test takes
    // positions from the plant's members and turns them into pixels with at(), which must match
    // the camera in drawPlant.
    class PlantDrawingTest : public ObjectTest::ObjectDrawingFixture
    {
    protected:
        /// A sprite file of one colour with the plant's animations, its image made now that GL exists.
        static std::string spriteFile(const std::string& path, const std::string& image, const Color& colour)
        {
            const std::string png =
                ObjectTest::contentDir().write(image, PondleTest::encodePNG(8, 8, std::vector<Color>(64, colour)));
            // The three animations share one image, so the colour stays the same whichever of them
            // the plant is playing.
            std::string animations;
            for (const char* name : {"IDLE", "DEATH", "WIND"})
                animations += std::string("<Animation name=\"") + name +
                              "\" playbackMode=\"loop\" fps=\"10\" loopCount=\"0\" texture=\"" + png +
                              "\" textureBasePath=\"\"><Frame name=\"" + png + "\"/></Animation>";
            return ObjectTest::contentDir().write(path, "<Sprite>" + animations + "</Sprite>");
        }

        /// The colour at world point `p` under the camera of drawPlant.
        Color at(const Vector2& p) { return pixelAt(160 + static_cast<int>(p.x * 10.0f), 240 - static_cast<int>((p.y - 9.0f) * 10.0f)); }

        /// Every layer of both passes under a 32 x 48 camera centred on (0, 9): 10 pixels a unit.
        static void drawPlant(Plant& plant)
        {
            Kelvane::SpriteBatch batch;
            // World point (0, 9) lands on pixel (160, 240). A unit is 10 pixels, and a higher
            // world y gives a smaller pixel row. Changing this centre means changing at() too.
            startWorldBatch(batch, Vector2(0.0f, 9.0f));
            // Layers go into the batch from back to front, each with its background pass first,
            // and are flushed together at the end.
            for (InteractiveObject::DrawLayer layer :
                 {InteractiveObject::DL_Back, InteractiveObject::DL_Mid, InteractiveObject::DL_Front})
            {
                plant.drawBackground(&batch, layer, false, 1.0f);
                plant.draw(&batch, layer, false, 1.0f);
            }
            batch.flush();
        }
    };

    TEST_F(PlantDrawingTest, AGrownPlantShowsItsLeavesAndFlowers)
    {
        // Declared before the plant so that it is destroyed after it.
        ObjectTest::TestObjectWorld world;
        // The plant finds these three files by their fixed game paths, so nothing below hands them
        // over. Only the tip's sprite is named in the description.
        spriteFile("Pondle/Sprites/plant_leaf.sprite", "plantdraw_leaf.png", RED);
        spriteFile("Pondle/Sprites/plant_flower.sprite", "plantdraw_flower.png", BLUE);
        spriteFile("Pondle/Sprites/plant_ribbon.sprite", "plantdraw_stem.png", GREEN);
        const std::string tip = spriteFile("plantdraw_tip.sprite", "plantdraw_tip.png", GREEN);
        // The index has to be refreshed after the sprite files are written and before init, or the
        // plant could not find them by game path.
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(ObjectTest::contentDir().path());
        const std::string path = ObjectTest::contentDir().write(
            "plantdraw.hs", ObjectTest::description("<Shapes>" + ObjectTest::shapeXml({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}) +
                                                    "</Shapes><Sprites><Sprite filename=\"" + tip +
                                                    "\" pos=\"0 0\" angle=\"0\" gridSize=\"1 1\"/><Sprite filename=\"" + tip +
                                                    "\" pos=\"0 0\" angle=\"0\" gridSize=\"1 1\"/></Sprites>"));
        std::unique_ptr<Plant> plant(new Plant(Vector2::Zero, 0.0f, Vector2::One));
        // Starting at the maximum length makes the plant fully grown at once, so its flowers exist
        // without any water.
        plant->init(path, ObjectTest::properties({{"MaxLength", "16"}, {"StartLength", "16"}}),
                    Kelvane::SharedPtr<Kelvane::Callback>());
        ASSERT_TRUE(plant->mUsable);
        // Nothing updates the plant after this step, so the positions read below are those that
        // were drawn.
        plant->update(1.0f / 60.0f);
        clear(NONE);
        drawPlant(*plant);

        ASSERT_EQ(plant->mFlowers.size(), 3u);
        for (const Plant::Flower& flower : plant->mFlowers)
            EXPECT_TRUE(PondleTest::sameColor(BLUE, at(flower.sprite->getLocalPosition2D())));
        // Each unfolded leaf covers the point half a unit out along its direction from its base.
        int leavesSeen = 0;
        for (const Pondle::LeafInfo& leaf : plant->mLeaves)
        {
            // Type 2 is the leaf at the top, which stays hidden and so has no pixels to find.
            if (leaf.type == 2)
                continue;
            const Vector2 base = leaf.sprite->getLocalPosition2D();
            EXPECT_TRUE(PondleTest::sameColor(RED, at(base + leaf.direction * 0.5f))) << leaf.type;
            ++leavesSeen;
        }
        // Guards against a loop that checked nothing: one leaf on each side must have been seen.
        EXPECT_EQ(leavesSeen, 2);
        // This is pixel (280, 240), well to the side but still inside the 320 pixel wide screen.
        EXPECT_TRUE(PondleTest::sameColor(NONE, at(Vector2(12.0f, 9.0f)))) << "nothing far from the stem";
        // Sampled 1.3 units, or 13 pixels, beyond the stem's top along the plant's up direction.
        EXPECT_TRUE(PondleTest::sameColor(GREEN, at(plant->mStemTop + plant->mUpDirection * 1.3f))) << "the tip";
    }
}
