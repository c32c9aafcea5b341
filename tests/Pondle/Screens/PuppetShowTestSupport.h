/*
 * Lets puppet-show tests run without content files by building small pictures and show texts in
 * memory and serving them under /PuppetTest. The fixture prepares graphics, screen size and files
 * in SetUp, after which load() reads a show given as XML. The screen size is global, so it is
 * saved before the change and put back in TearDown.
 */
#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Pondle/Screens/ParallaxPuppetShow.h>

#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"

namespace PondleTest
{
    // One colour throughout, so a drawn piece can be recognised from a single pixel.
    inline std::string solidPuppetPiece(const Kelvane::Color& colour)
    {
        return encodePNG(4, 4, std::vector<Kelvane::Color>(16, colour));
    }

    /// Serves the pieces (solid red, green, blue and white pictures) and the show under test from memory, on a
    /// 320 x 480 screen.
    class PuppetShowFixture : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            savedScreen = Kelvane::ScreenCoord::sScreenSize;
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(WIDTH, HEIGHT);
            files.add("/PuppetTest/red.png", solidPuppetPiece(Kelvane::Color(255, 0, 0, 255)));
            files.add("/PuppetTest/green.png", solidPuppetPiece(Kelvane::Color(0, 255, 0, 255)));
            files.add("/PuppetTest/blue.png", solidPuppetPiece(Kelvane::Color(0, 0, 255, 255)));
            files.add("/PuppetTest/white.png", solidPuppetPiece(Kelvane::Color(255, 255, 255, 255)));
            // A minimal skeleton of one bone and an animation list with one scene and no
            // animations.
            files.add("/PuppetTest/hero.skeleton", "<Skeleton name=\"hero\"><Bone name=\"hip\"/></Skeleton>");
            files.add("/PuppetTest/hero.xml", "<AnimationList><Scenes><Scene name=\"stage\"/></Scenes>"
                                              "<Animations/></AnimationList>");
        }
        void TearDown() override
        {
            Kelvane::ScreenCoord::sScreenSize = savedScreen;
            GLTestFixture::TearDown();
        }

        /// Reads `xml` as a show (one top-level node per update) until it has loaded or failed.
        void load(Pondle::ParallaxPuppetShow& show, const std::string& xml)
        {
            files.add("/PuppetTest/show.ps", xml);
            show.init("/PuppetTest/show.ps");
            // Updating with no time keeps loading from advancing the clock; forty updates bound a
            // show that neither loads nor fails.
            for (int i = 0; i < 40 && !show.isLoaded() && !show.hasFailed(); ++i)
                show.update(0.0f);
        }

        Kelvane::Vector2 savedScreen;
        MemoryFileHandler files;
    };

}
