// The gadget transition: its phases, where its pieces sit and move, its factory, and the gadget drawn headless.
#include <Pondle/Transitions/Transition_Gadget.h>

#include <gtest/gtest.h>

#include <memory>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Pondle/Transitions/CustomTransitionLoader.h>

#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"

#include <GLES/gl.h>

using Kelvane::Color;
using Kelvane::PropertyList;
using Kelvane::Vector2;
using Pondle::Transition_Gadget;

namespace PondleTest
{
    // A negative `open` leaves the "Open" key out altogether, so that setup meets a list without
    // it. Values from 0 up are stored as given, which lets a test try numbers other than 0 and 1.
    PropertyList gadgetProperties(float pause, int open)
    {
        PropertyList properties;
        properties.setValueForKey("pauseLength", Kelvane::Property(pause));
        if (open >= 0)
            properties.setValueForKey("Open", Kelvane::Property(open));
        return properties;
    }

    // One colour fills all 16 pixels of a 4 x 4 picture, so a pixel read inside a quad tells which
    // texture was drawn there, however far the picture is stretched.
    std::string solidPicture(const Color& colour)
    {
        return encodePNG(4, 4, std::vector<Color>(16, colour));
    }

    /// Left half `left`, right half `right`: shows whether a quad is mirrored.
    std::string splitPicture(const Color& left, const Color& right)
    {
        // Pixels go in row by row, each row being left, left, right, right. The four rows are
        // alike, so the picture shows horizontal mirroring but not vertical.
        std::vector<Color> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels.push_back(x < 2 ? left : right);
        return encodePNG(4, 4, pixels);
    }

    class GadgetTest : public ::testing::Test
    {
    protected:
        // The screen size is a static that outlives a test, so it is set again before each one.
        // The expected heights follow from it: 240 is half of 480, and 456 is 480 - 24.
        void SetUp() override { Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f); }
    };
}

using PondleTest::GadgetTest;

TEST_F(GadgetTest, PhasesRunCoveringMidpointOnceUncoveringThroughThePauseThenDone)
{
    Transition_Gadget gadget;
    gadget.setup(1.0f, PondleTest::gadgetProperties(0.2f, -1));
    // The times add up to 0.25, 0.45, 0.5, 0.55, 1.15, 1.19, 1.21 and 1.71 s. Phase 2 is returned
    // by the one update that reaches half of the 1 s length. The 0.2 s pause lengthens phase 3:
    // 1.19 s still gives 3, while 1.21 s, past 1.0 + 0.2, gives 4, and so does a later update.
    const struct
    {
        float dt;
        unsigned int phase;
    } steps[] = {{0.25f, 1}, {0.2f, 1}, {0.05f, 2}, {0.05f, 3}, {0.6f, 3}, {0.04f, 3}, {0.02f, 4}, {0.5f, 4}};
    float elapsed = 0.0f;
    for (const auto& step : steps)
    {
        elapsed += step.dt;
        EXPECT_EQ(gadget.update(step.dt), step.phase) << "at " << elapsed << " s";
    }
    EXPECT_FLOAT_EQ(gadget.getCurrentPoint().y, -1.5f * 480.0f) << "done at the end of the path";
}

TEST_F(GadgetTest, AClosedGadgetHoldsItsHalvesAndMirrorsItsRightArms)
{
    // A missing "Open", 0 and 2 all have to give a closed gadget; the open tests below pass 1.
    for (int open : {-1, 0, 2})
    {
        Transition_Gadget gadget;
        gadget.setup(1.0f, PondleTest::gadgetProperties(0.0f, open));
        EXPECT_FALSE(gadget.isOpen()) << open;
        for (int frame = 0; frame < 5; ++frame)
            gadget.update(0.1f);
        // After five steps of 0.1 s every piece in every layer still stands at its half's fixed
        // height, 24 from the top edge or 24 from the bottom one.
        for (int layer = 0; layer < Transition_Gadget::DL_COUNT; ++layer)
            for (const auto& piece : gadget.getPieces(static_cast<Transition_Gadget::DrawLayer>(layer)))
                EXPECT_FLOAT_EQ(piece.position.y, piece.top ? 24.0f : 456.0f) << open << " layer " << layer;
    }
    // An empty list gives neither a pause length nor "Open", so this gadget runs on its defaults.
    Transition_Gadget gadget;
    gadget.setup(1.0f, PropertyList());
    const auto& outer = gadget.getPieces(Transition_Gadget::DL_OUTER_ARMS);
    // Asserted, not just expected, because entries 0 and 2 are read next and a shorter list would
    // be read past its end.
    ASSERT_EQ(outer.size(), 4u);
    EXPECT_FLOAT_EQ(outer[0].size.x, 96.0f);
    // The right arm reuses the left arm's texture with a negative width, which flips the quad.
    // Code that reads a piece's size must therefore allow for a width below zero.
    EXPECT_FLOAT_EQ(outer[2].size.x, -96.0f);
    EXPECT_EQ(outer[2].texture.get(), outer[0].texture.get()) << "the same picture, mirrored";
    EXPECT_EQ(gadget.getPieces(Transition_Gadget::DL_ARMS).size(), 4u);
    EXPECT_EQ(gadget.getPieces(Transition_Gadget::DL_ICON).size(), 1u);
}

TEST_F(GadgetTest, AnOpenGadgetStartsAtMidHeightAndPartsAlongItsPath)
{
    Transition_Gadget gadget;
    gadget.setup(1.0f, PondleTest::gadgetProperties(0.0f, 1));
    ASSERT_TRUE(gadget.isOpen());
    // These references are taken before the update and read after it, so the update has to move
    // the stored pieces in place, without rebuilding their lists.
    const auto& orbTop = gadget.getPieces(Transition_Gadget::DL_TOP_ORB)[0];
    const auto& orbBottom = gadget.getPieces(Transition_Gadget::DL_BOTTOM_ORB)[0];
    EXPECT_FLOAT_EQ(orbTop.position.y, 240.0f);
    EXPECT_FLOAT_EQ(orbBottom.position.y, 240.0f);
    // The top orb goes from 240 to 0 in 0.25 s and the bottom one mirrors it, 480 - 0 = 480.
    gadget.update(0.25f);
    EXPECT_FLOAT_EQ(gadget.getCurrentPoint().y, 0.0f) << "half way along the path";
    EXPECT_FLOAT_EQ(orbTop.position.y, 0.0f);
    EXPECT_FLOAT_EQ(orbBottom.position.y, 480.0f);
}

TEST_F(GadgetTest, TheGamesFactoryMakesTheGadgetForSixAndNothingElse)
{
    Pondle::CustomTransitionLoader::init();
    Pondle::CustomTransitionLoader::init(); // once only
    // The factory hands back a raw pointer, which the test takes over and deletes.
    std::unique_ptr<Kelvane::Transition> six(Kelvane::TransitionLoader::createTransition(6));
    EXPECT_NE(dynamic_cast<Transition_Gadget*>(six.get()), nullptr);
    std::unique_ptr<Kelvane::Transition> seven(Kelvane::TransitionLoader::createTransition(7));
    EXPECT_EQ(seven, nullptr);
}

class GadgetDrawingTest : public PondleTest::GLTestFixture
{
};

TEST_F(GadgetDrawingTest, ThePiecesAreDrawnWhereTheyStandAtTheChosenFrames)
{
    Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
    // Pictures asked for before these files existed are forgotten, so the gadget reads them here.
    Kelvane::TextureManager::getManager()->memoryWarning(true);
    const Color topOrb(255, 0, 0, 255), bottomOrb(0, 0, 255, 255), arm(0, 255, 0, 255), icon(255, 255, 0, 255);
    const Color left(255, 0, 255, 255), right(0, 255, 255, 255);
    PondleTest::MemoryFileHandler files;
    files.add("/Pondle/Textures/ui_orb_top.png", PondleTest::solidPicture(topOrb));
    files.add("/Pondle/Textures/ui_orb_bottom.png", PondleTest::solidPicture(bottomOrb));
    files.add("/Pondle/Textures/ui_orb_arm.png", PondleTest::solidPicture(arm));
    files.add("/Pondle/Textures/ui_orb_icon_secret.png", PondleTest::solidPicture(icon));
    files.add("/Pondle/Textures/ui_orb_arm_top_2_left.png", PondleTest::splitPicture(left, right));
    files.add("/Pondle/Textures/ui_orb_arm_bottom_2_left.png", PondleTest::splitPicture(left, right));
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Transition_Gadget closed;
    closed.setup(1.0f, PropertyList());
    closed.update(0.2f);
    clear(Color(0, 0, 0, 0));
    closed.draw();
    EXPECT_TRUE(PondleTest::sameColor(icon, pixelAt(160, 24)));
    // The icon covers the orb's centre at x 160, so the orb's own colour is read 15 points to the
    // side.
    EXPECT_TRUE(PondleTest::sameColor(topOrb, pixelAt(175, 24)));
    EXPECT_TRUE(PondleTest::sameColor(bottomOrb, pixelAt(175, 456)));
    EXPECT_TRUE(PondleTest::sameColor(arm, pixelAt(112, 24)));
    EXPECT_TRUE(PondleTest::sameColor(left, pixelAt(20, 24))) << "left arm, its left end";
    EXPECT_TRUE(PondleTest::sameColor(left, pixelAt(300, 24))) << "right arm mirrored: the same end outermost";
    // This is the inner end of the bottom right arm. With the outer end showing `left` at x 300,
    // it confirms that the picture is flipped and not merely shifted.
    EXPECT_TRUE(PondleTest::sameColor(right, pixelAt(244, 456)));
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAt(160, 240))) << "the middle stays clear";

    Transition_Gadget open;
    open.setup(1.0f, PondleTest::gadgetProperties(0.0f, 1));
    open.update(0.125f); // a quarter of the way: the halves a quarter of the screen from the middle
    clear(Color(0, 0, 0, 0));
    open.draw();
    EXPECT_TRUE(PondleTest::sameColor(topOrb, pixelAt(175, 120)));
    EXPECT_TRUE(PondleTest::sameColor(bottomOrb, pixelAt(175, 360)));
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAt(175, 240)));
}
