#pragma once

// The base of the world-drawing tests: a world drawn as the gameplay screen draws it, through a camera over the
// headless framebuffer, with pixels read back by world position and the terrain's draw calls counted.

#include <memory>
#include <string>

#include <GLES/gl.h>

#include <GLCallCounter.h>
#include <GLTestFixture.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/World.h>

namespace WorldTest
{
    class WorldCameraFixture : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            mSavedClass = Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass;
            Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = 64;
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
        }

        void TearDown() override
        {
            mWorld.reset();
            Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = mSavedClass;
            GLTestFixture::TearDown();
        }

        /// A new world for a level of up to 90 columns; the old one goes first, as a world that goes forgets
        /// the running one.
        Pondle::World& newWorld()
        {
            mWorld.reset();
            mWorld.reset(new Pondle::World(0.8f, 90));
            return *mWorld;
        }

        /// Clears colour and depth, then draws the world as the gameplay screen does over a camera of `size`
        /// centred on `centre` (world units).
        void draw(const Kelvane::Vector2& centre, const Kelvane::Vector2& size, int modes = Pondle::World::DM_All)
        {
            mCentre = centre;
            mSize = size;
            clear(Kelvane::Color(0, 0, 0, 0));
            Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
            Kelvane::Vector2 c = centre;
            Kelvane::Vector2 s = size;
            mBatch.setCameraProjectionMatrix(c, s);
            mBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mWorld->draw(&mBatch, centre, centre, size, modes);
            mBatch.flush();
        }

        /// The framebuffer pixel (column, row from the top) under a world position of the last camera.
        void pixelOf(const Kelvane::Vector2& p, int& x, int& y) const
        {
            x = static_cast<int>((p.x - (mCentre.x - mSize.x * 0.5f)) * static_cast<float>(WIDTH) / mSize.x);
            y = static_cast<int>((mCentre.y + mSize.y * 0.5f - p.y) * static_cast<float>(HEIGHT) / mSize.y);
        }

        Kelvane::Color pixelAtWorld(const Kelvane::Vector2& p)
        {
            int x = 0;
            int y = 0;
            pixelOf(p, x, y);
            return pixelAt(x, y);
        }

        /// The centre of cell (x, y) of the material grid.
        Kelvane::Vector2 cell(int x, int y) const { return mWorld->getGrid()->getCellPos(Pondle::GridCell(x, y)); }

        /// The terrain buffers of the blocks first .. last that hold vertices: one draw call each.
        int filledBuffers(const Pondle::GridCell& first, const Pondle::GridCell& last) const
        {
            int count = 0;
            for (auto* grid : {mWorld->terrain().getFillBuffers(), mWorld->terrain().getOutlineBuffers()})
                for (int by = first.y; by <= last.y; ++by)
                    for (int bx = first.x; bx <= last.x; ++bx)
                        for (const auto& entry : grid->at(bx, by))
                            count += entry.second.vertexCount > 0 ? 1 : 0;
            return count;
        }

        /// The draws of terrain buffers among the counted calls: each binds its buffer, and nothing else of a
        /// terrain-only draw draws from a buffer.
        static int terrainDraws(const PondleTest::GLCallCounter& counter)
        {
            int draws = 0;
            for (const std::string& call : counter.calls())
                draws += call.rfind("BindBuffer(34962, ", 0) == 0 && call != "BindBuffer(34962, 0)" ? 1 : 0;
            return draws;
        }

        std::unique_ptr<Pondle::World> mWorld;
        Kelvane::SpriteBatch mBatch;
        Kelvane::Vector2 mCentre;
        Kelvane::Vector2 mSize;
        int mSavedClass = 0;
    };
}
