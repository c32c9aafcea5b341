#pragma once

// The base of the object drawing tests: the shared headless context with the screen size set, warnings
// kept quiet, and a world camera of 10 pixels a unit.

#include <GLES/gl.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>

#include "GLTestFixture.h"

namespace ObjectTest
{
    class ObjectDrawingFixture : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        }

        void TearDown() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            PondleTest::GLTestFixture::TearDown();
        }

        /// Opens `batch` with alpha blending under a world camera (y up) of 32 x 48 units centred on `centre`.
        static void startWorldBatch(Kelvane::SpriteBatch& batch, Kelvane::Vector2 centre)
        {
            Kelvane::Vector2 size(32.0f, 48.0f);
            batch.setCameraProjectionMatrix(centre, size);
            Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        }
    };
}
