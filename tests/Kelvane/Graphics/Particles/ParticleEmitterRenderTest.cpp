// An emitter read from its file, drawn for real on the headless GL context: particles show where its zones put them.

#include <Kelvane/Graphics/Particles/ParticleEmitter.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "EmitterFiles.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include "ImageFiles.h"

using Kelvane::Color;
using Kelvane::ParticleEmitter;
using Kelvane::SpriteBatch;
using Kelvane::Vector2;
using PondleTest::GLTestFixture;

using ParticleEmitterRender = GLTestFixture;

// Loads the emitter from XML, spawns one burst, draws it through a sprite batch and reads the
// frame back. The pixel checks run in two passes: sample points that must be white, then a scan of
// the whole frame for colour outside the squares.
TEST_F(ParticleEmitterRender, ARingOfFourAroundItsZoneShowsFourSquaresAndNothingElse)
{
    ParticleTest::writeContent("Particles/dot.png",
                               PondleTest::encodePNG(8, 8, std::vector<Color>(64, Color(255, 255, 255, 255))));
    // One event of four still particles, 12 x 12, on a ring of radius 60 around a zone 40 to the emitter's left.
    const std::string path = ParticleTest::writeContent(
        "Particles/ring.xml",
        "<Emitter name=\"ring\" maxParticles=\"8\" active=\"1\">"
        "<EmitterZones><EmitterZone position=\"-40 0\" ringparticles=\"4\" ringradius=\"60\"/></EmitterZones>"
        "<Textures><Texture path=\"/Particles/dot.png\"/></Textures>"
        "<Particles number=\"1\">"
        "<Size min=\"12 12\"/><StartSize min=\"12 12\"/><LifeTime min=\"100\"/><FadeTime min=\"0.5\"/>"
        "<ParticlesPerSecond min=\"100\"/>"
        "</Particles></Emitter>");

    ParticleEmitter emitter(0);
    emitter.loadFromXML(path, Kelvane::SharedPtr<Kelvane::Callback>());
    // A missing image would also fill this slot, with the error texture, so the count shows only
    // that the entry was read. The white samples below show that the right image was drawn.
    ASSERT_EQ(emitter.mTextures.size(), 1u);
    emitter.setLocalPosition2D(Vector2(200.0f, 240.0f));
    std::srand(1u);
    // At 100 events per second the interval is 0.01 s, so several events are due after 0.05 s. The
    // file's number="1" cuts them to one event, and its ring makes four particles.
    emitter.update(0.05f);
    ASSERT_EQ(emitter.mParticleSet.mLiveCount, 4);

    Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
    SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    // As a screen draws: alpha blending over a cleared frame.
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    emitter.draw(&batch);
    // Drawing the emitter only queues quads in the batch. The flush renders them, so it has to
    // come before the pixels are read.
    batch.flush();

    // The zone centre is (160, 240); the ring puts the particles 60 to its right, below, left and above.
    const Vector2 centres[] = {Vector2(220, 240), Vector2(160, 300), Vector2(100, 240), Vector2(160, 180)};
    const std::vector<Color> pixels = readPixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * WIDTH + x)]; };
    for (const Vector2& c : centres)
    {
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        // A 12 x 12 square reaches 6 from its centre. Pixels at offsets -5 and 4 have their
        // middles at -4.5 and 4.5, so both samples lie 1.5 inside the edge and rasterisation
        // rounding cannot touch them.
        for (const auto& offset : {Vector2(0, 0), Vector2(-5, -5), Vector2(4, 4)})
        {
            const Color got = at(x + static_cast<int>(offset.x), y + static_cast<int>(offset.y));
            EXPECT_EQ(got, Color::White) << "particle at (" << c.x << ", " << c.y << ") offset (" << offset.x << ", "
                                         << offset.y << "): " << int(got.r) << " " << int(got.g) << " "
                                         << int(got.b) << " " << int(got.a);
        }
    }
    EXPECT_EQ(at(160, 240), Color(0, 0, 0, 0)) << "nothing at the zone centre";
    EXPECT_EQ(at(200, 240), Color(0, 0, 0, 0)) << "nothing at the emitter itself";

    int stray = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            if (at(x, y) == Color(0, 0, 0, 0))
                continue;
            bool inside = false;
            // Half the size, 6, plus 1 of tolerance, measured from pixel middles. For the square
            // at x = 220, pixel 226 (6.5 away) is accepted and pixel 227 (7.5 away) is stray.
            for (const Vector2& c : centres)
                inside = inside || (std::abs(x + 0.5f - c.x) <= 7.0f && std::abs(y + 0.5f - c.y) <= 7.0f);
            // The count rises for each stray pixel, but only the first five are reported, so a
            // badly wrong frame does not flood the log.
            if (!inside && stray++ < 5)
                ADD_FAILURE() << "drawn outside every particle at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(stray, 0);
}
