// How the sprite batch finds the action of a call, and the storage its vertices are written into.

#include <Kelvane/Graphics/SpriteBatch.h>

#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::Color;
using Kelvane::PositionTextureColorVert;
using Kelvane::SharedPtr;
using Kelvane::SpriteBatch;
using Kelvane::SpriteBatchVertexList;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::Vector3;

namespace
{
    // A texture with a fixed GL name; nothing of it reaches GL.
    class LookupTexture : public Texture
    {
    public:
        explicit LookupTexture(unsigned name) : Texture("lookup", Kelvane::TT_Programmatic) { name_ = name; }
    };

    // The flush reaches the (stubbed) GL through the calling thread's state record: a thread of its own keeps the
    // main thread's record true to the real context that other tests of the program draw with.
    void onOwnRecord(const std::function<void()>& body)
    {
        std::thread thread(body);
        thread.join();
    }

    std::vector<SharedPtr<Texture>> lookupTextures(unsigned count)
    {
        std::vector<SharedPtr<Texture>> textures;
        for (unsigned i = 0; i < count; ++i)
            textures.push_back(SharedPtr<Texture>(new LookupTexture(100 + i)));
        return textures;
    }
}

// Far more (layer, texture) pairs than the lookup table starts with, negative layers among them, drawn
// interleaved so that almost no call finds the previous call's action: every pair still gets exactly one
// action, in the order of its first call, holding all its quads; the next frame reuses the same actions.
TEST(SpriteBatchActionLookup, EveryLayerAndTexturePairHasOneActionInFirstUseOrder)
{
    PondleTest::GLCallCounter counter;
    onOwnRecord([] {
        const std::vector<SharedPtr<Texture>> textures = lookupTextures(40);
        const int layers = 16;
        SpriteBatch batch;
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            std::map<std::pair<int, unsigned>, int> quadsOfPair;
            std::map<int, std::vector<unsigned>> firstUse;
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            for (int i = 0; i < 3000; ++i)
            {
                const int layer = (i * 7) % layers - 3;
                const SharedPtr<Texture>& texture = textures[static_cast<std::size_t>((i * 13) % 40)];
                if (quadsOfPair[{layer, texture->getName()}]++ == 0)
                    firstUse[layer].push_back(texture->getName());
                batch.drawQuad(layer, texture, Vector2(static_cast<float>(i), 0.0f), 0.0f, Vector2(2.0f, 2.0f),
                               Color::White);
            }

            std::size_t actions = 0;
            for (const auto& layer : batch.getLayers())
            {
                std::vector<unsigned> order;
                for (const SpriteBatch::DrawAction* action : layer.second)
                {
                    order.push_back(action->texture);
                    EXPECT_EQ(action->layer, layer.first);
                    EXPECT_EQ(action->vertices.size(),
                              6u * static_cast<unsigned>(quadsOfPair[{layer.first, action->texture}]));
                    ++actions;
                }
                EXPECT_EQ(order, firstUse[layer.first]) << "layer " << layer.first;
            }
            EXPECT_EQ(actions, quadsOfPair.size());
            EXPECT_EQ(batch.getPool().size(), quadsOfPair.size());
            batch.flush();
        }
    });
}

// Text and depth-carrying vertex lists join the layer's first action of their texture, also in the immediate
// modes, where one layer may hold several actions of a texture.
TEST(SpriteBatchActionLookup, LayerLookupsFindTheFirstActionOfTheTexture)
{
    PondleTest::GLCallCounter counter;
    onOwnRecord([] {
        const std::vector<SharedPtr<Texture>> textures = lookupTextures(2);
        const Vector3 strip[3] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)};
        for (SpriteBatch::BatchMode mode : {SpriteBatch::BM_IMMEDIATE, SpriteBatch::BM_OPTIMAL})
        {
            SCOPED_TRACE(mode);
            SpriteBatch batch;
            batch.start(mode);
            for (unsigned i : {0u, 1u, 0u})
                batch.drawQuad(textures[i], Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), Color::White);
            batch.drawVertsWithDepth(0.0f, 0, textures[0], 3, false, strip, nullptr, nullptr);

            const std::vector<SpriteBatch::DrawAction*>& actions = batch.getLayers().at(0);
            if (mode == SpriteBatch::BM_IMMEDIATE)
            {
                ASSERT_EQ(actions.size(), 3u);
                EXPECT_EQ(actions[0]->vertices.size(), 9u);
                EXPECT_EQ(actions[2]->vertices.size(), 6u);
            }
            else
            {
                ASSERT_EQ(actions.size(), 2u);
                EXPECT_EQ(actions[0]->vertices.size(), 15u);
            }
            batch.flush();
        }
    });
}

TEST(SpriteBatchVertexList, GrowsKeepingItsVerticesAndItsStorageOnClear)
{
    SpriteBatchVertexList list;
    list.push_back(PositionTextureColorVert{1.0f, 2.0f, 0.0f, 0.5f, 0.25f, Color::Red});
    // Each push copies the list's own last vertex, across every growth of the storage.
    for (int i = 0; i < 1000; ++i)
        list.push_back(list.back());
    ASSERT_EQ(list.size(), 1001u);
    for (const PositionTextureColorVert& v : list)
    {
        EXPECT_EQ(v.x, 1.0f);
        EXPECT_EQ(v.color, Color::Red);
    }

    SpriteBatchVertexList other;
    other.appendAll(list);
    EXPECT_EQ(other.size(), 1001u);
    EXPECT_EQ(other[1000].v, 0.25f);

    const std::size_t capacity = list.capacity();
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), capacity);
    PositionTextureColorVert* slots = list.append(6);
    EXPECT_EQ(slots, list.data());
    EXPECT_EQ(list.size(), 6u);
}
