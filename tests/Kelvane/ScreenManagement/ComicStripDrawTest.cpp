// Comic strips drawn on the headless GL context: only the running panel and the two after it are queued, images
// stand upright under the camera, and a running transition is drawn over them in screen coordinates.

#include <Kelvane/ScreenManagement/ComicStrip.h>

#include <string>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "ComicTransition.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Core/PropertyList.h>

using Kelvane::Color;
using Kelvane::ComicStrip;
using Kelvane::PropertyList;
using Kelvane::SharedPtr;
using Kelvane::SpriteBatch;
using Kelvane::Texture;
using Kelvane::Vector2;

namespace
{
    // An 8 x 8 image whose top half is `top` and bottom half `bottom` (rows top first).
    SharedPtr<Texture> comicImage(const std::string& name, Color top, Color bottom)
    {
        SharedPtr<Texture> texture = Kelvane::createProgrammaticTexture2D(name, 8, 8, Kelvane::TIMC_R8G8B8A8);
        SharedPtr<std::vector<Color>> pixels(new std::vector<Color>(64));
        for (int i = 0; i < 64; ++i)
            (*pixels)[static_cast<size_t>(i)] = i < 32 ? top : bottom;
        texture->setData(pixels);
        return texture;
    }
}

class ComicStripDraw : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
        ComicTest::registerTestTransition();
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void TearDown() override
    {
        ComicTest::unregisterTestTransition();
        GLTestFixture::TearDown();
    }

    static std::vector<GLuint> queuedTextures(const SpriteBatch& batch)
    {
        std::vector<GLuint> names;
        if (batch.getLayers().count(1))
            for (const SpriteBatch::DrawAction* action : batch.getLayers().at(1))
                names.push_back(action->texture);
        return names;
    }
};

TEST_F(ComicStripDraw, OnlyTheRunningPanelAndTheTwoAfterItAreQueuedUpright)
{
    std::vector<SharedPtr<Texture>> images;
    ComicStrip strip;
    for (int i = 0; i < 5; ++i)
    {
        images.push_back(comicImage("comic-panel-" + std::to_string(i), i == 0 ? Color::Red : Color::Green,
                                    i == 0 ? Color::Blue : Color::Green));
        strip.addPanel(images.back(), PropertyList());
    }
    ASSERT_TRUE(strip.handleTouch());

    SpriteBatch batch;
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    strip.draw(batch);
    EXPECT_EQ(queuedTextures(batch),
              (std::vector<GLuint>{images[0]->getName(), images[1]->getName(), images[2]->getName()}));
    batch.flush();
    // Panel 0 fills the camera's view; its top half is at the top of the frame.
    EXPECT_EQ(pixelAt(160, 60), Color::Red);
    EXPECT_EQ(pixelAt(20, 200), Color::Red);
    EXPECT_EQ(pixelAt(160, 420), Color::Blue);
    EXPECT_EQ(pixelAt(300, 300), Color::Blue);

    ASSERT_TRUE(strip.handleTouch()); // on to panel 1: panels 1, 2 and 3
    strip.update(0.05f);
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    strip.draw(batch);
    EXPECT_EQ(queuedTextures(batch),
              (std::vector<GLuint>{images[1]->getName(), images[2]->getName(), images[3]->getName()}));
    batch.flush();

    ASSERT_TRUE(strip.handleTouch()); // panel 2: panels 2, 3 and 4
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    strip.draw(batch);
    EXPECT_EQ(queuedTextures(batch),
              (std::vector<GLuint>{images[2]->getName(), images[3]->getName(), images[4]->getName()}));
    batch.flush();

    ASSERT_TRUE(strip.handleTouch()); // panel 3: only 3 and 4 exist
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    strip.draw(batch);
    EXPECT_EQ(queuedTextures(batch), (std::vector<GLuint>{images[3]->getName(), images[4]->getName()}));
    batch.flush();

    ASSERT_TRUE(strip.handleTouch()); // the last panel, 4, alone
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    strip.draw(batch);
    EXPECT_EQ(queuedTextures(batch), (std::vector<GLuint>{images[4]->getName()}));
    batch.flush();
}

TEST_F(ComicStripDraw, ARunningTransitionIsDrawnOverThePanelsInScreenCoordinates)
{
    const SharedPtr<Texture> first = comicImage("comic-first", Color::Red, Color::Red);
    const SharedPtr<Texture> second = comicImage("comic-second", Color::Blue, Color::Blue);
    ComicStrip strip;
    PropertyList leaving;
    leaving.setValueForKey("Transition", static_cast<int>(ComicTest::TEST_TRANSITION_ID));
    leaving.setValueForKey("TransitionLength", 1.0f);
    strip.addPanel(first, leaving);
    strip.addPanel(second, PropertyList());
    ASSERT_TRUE(strip.handleTouch());
    strip.update(0.05f);
    ASSERT_TRUE(strip.handleTouch());
    ASSERT_NE(strip.getTransition(), nullptr);

    SpriteBatch batch;
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    strip.draw(batch);
    // The panels were flushed for the transition, and the owner's batch is open again for what follows.
    EXPECT_TRUE(batch.getLayers().empty() || batch.getLayers().begin()->second.empty());
    EXPECT_EQ(batch.getMode(), SpriteBatch::BM_OPTIMAL_LAYERED);
    batch.flush();

    // The transition's left half (screen coordinates, y down) over panel 0.
    EXPECT_EQ(pixelAt(80, 100), Color::Green);
    EXPECT_EQ(pixelAt(80, 400), Color::Green);
    EXPECT_EQ(pixelAt(240, 100), Color::Red);
    EXPECT_EQ(pixelAt(240, 400), Color::Red);
}
