#include <Kelvane/Graphics/SpriteBatch.h>

#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::BitmapFont;
using Kelvane::Color;
using Kelvane::Rect;
using Kelvane::SharedPtr;
using Kelvane::SpriteBatch;
using Kelvane::Texture;
using Kelvane::Vector2;

namespace
{
    class PageTexture : public Texture
    {
    public:
        explicit PageTexture(unsigned name) : Texture("page", Kelvane::TT_Programmatic) { name_ = name; }
    };

    // A font built in code: line height 10, base 8; "A" 4 x 6 with offset (0, 1) and advance 5, "B" 2 x 6 with
    // offset (1, 1) and advance 3, both on page 0 (GL name 7); "C" like "A" on page 1 (GL name 8).
    struct TestFont
    {
        BitmapFont font;

        TestFont()
        {
            font.mLineHeight = 10.0f;
            font.mBase = 8.0f;
            font.mPageTextures.push_back(SharedPtr<Texture>(new PageTexture(7)));
            font.mPageTextures.push_back(SharedPtr<Texture>(new PageTexture(8)));
            add('A', Rect(0.0f, 0.0f, 0.5f, 0.5f), Vector2(4, 6), Vector2(0, 1), 5.0f, 0);
            add('B', Rect(0.5f, 0.0f, 0.5f, 0.5f), Vector2(2, 6), Vector2(1, 1), 3.0f, 0);
            add('C', Rect(0.0f, 0.5f, 0.5f, 0.5f), Vector2(4, 6), Vector2(0, 1), 5.0f, 1);
        }

        void add(unsigned id, Rect uv, Vector2 size, Vector2 offset, float advance, int page)
        {
            BitmapFont::GlyphInfo& glyph = font.mGlyphs[id];
            glyph.id = id;
            glyph.uvRect = uv;
            glyph.size = size;
            glyph.offset = offset;
            glyph.xAdvance = advance;
            glyph.page = page;
        }
    };

    struct Quad
    {
        float cx, cy, w, h;
    };

    // The glyph quads of an action, from their corner vertices A (-w, +h) and D (+w, -h).
    std::vector<Quad> quadsOf(const SpriteBatch::DrawAction& action)
    {
        std::vector<Quad> quads;
        for (std::size_t i = 0; i + 5 < action.vertices.size(); i += 6)
        {
            const auto& a = action.vertices[i];
            const auto& d = action.vertices[i + 5];
            quads.push_back(Quad{(a.x + d.x) / 2, (a.y + d.y) / 2, d.x - a.x, a.y - d.y});
        }
        return quads;
    }

    void expectQuads(const SpriteBatch::DrawAction& action, const std::vector<Quad>& expected)
    {
        const std::vector<Quad> quads = quadsOf(action);
        ASSERT_EQ(quads.size(), expected.size());
        for (std::size_t i = 0; i < quads.size(); ++i)
        {
            EXPECT_NEAR(quads[i].cx, expected[i].cx, 1e-4f) << "glyph " << i;
            EXPECT_NEAR(quads[i].cy, expected[i].cy, 1e-4f) << "glyph " << i;
            EXPECT_NEAR(quads[i].w, expected[i].w, 1e-4f) << "glyph " << i;
            EXPECT_NEAR(quads[i].h, expected[i].h, 1e-4f) << "glyph " << i;
        }
    }

    // The one action of the batch's only queued layer.
    const SpriteBatch::DrawAction& textAction(const SpriteBatch& batch)
    {
        for (const auto& layer : batch.getLayers())
            if (!layer.second.empty())
                return *layer.second.front();
        static const SpriteBatch::DrawAction none;
        ADD_FAILURE() << "nothing queued";
        return none;
    }

    // Queues with `draw`, checks with `check`, then closes the batch against stubbed GL.
    void inBatch(SpriteBatch::BatchMode mode, const std::function<void(SpriteBatch&)>& draw,
                 const std::function<void(const SpriteBatch&)>& check)
    {
        SpriteBatch batch;
        batch.start(mode);
        draw(batch);
        check(batch);
        PondleTest::GLCallCounter counter;
        std::thread([&] { batch.flush(); }).join();
    }
}

TEST(SpriteBatchText, LeftJustifiedLinesStepByTheLineHeight)
{
    TestFont f;
    inBatch(
        SpriteBatch::BM_OPTIMAL_LAYERED,
        [&](SpriteBatch& b) {
            b.drawString(&f.font, "AB\nA", Vector2(100, 50), 0.0f, 2.0f, Color::White, SpriteBatch::JUSTIFY_LEFT);
        },
        [&](const SpriteBatch& b) {
            // centre = pen + (offset + size / 2) x scale; the second line starts 10 x 2 lower at the same x.
            expectQuads(textAction(b), {{104, 58, 8, 12}, {114, 58, 4, 12}, {104, 78, 8, 12}});
            EXPECT_EQ(textAction(b).texture, 7u);
        });
}

TEST(SpriteBatchText, CentreAndRightJustification)
{
    TestFont f;
    // "AAA" is 15 wide, "A" 5.
    inBatch(
        SpriteBatch::BM_OPTIMAL,
        [&](SpriteBatch& b) {
            b.drawString(&f.font, "AAA\nA", Vector2(100, 50), 0.0f, 1.0f, Color::White, SpriteBatch::JUSTIFY_CENTER);
        },
        [&](const SpriteBatch& b) {
            expectQuads(textAction(b), {{94.5f, 54, 4, 6}, {99.5f, 54, 4, 6}, {104.5f, 54, 4, 6}, {99.5f, 64, 4, 6}});
        });
    inBatch(
        SpriteBatch::BM_OPTIMAL,
        [&](SpriteBatch& b) {
            b.drawString(&f.font, "AAA\nA", Vector2(100, 50), 0.0f, 1.0f, Color::White, SpriteBatch::JUSTIFY_RIGHT);
        },
        [&](const SpriteBatch& b) {
            // Both lines start at the position less the width of the longer one.
            expectQuads(textAction(b), {{87, 54, 4, 6}, {92, 54, 4, 6}, {97, 54, 4, 6}, {87, 64, 4, 6}});
        });
}

TEST(SpriteBatchText, GlyphsOfEachPageShareThatPagesAction)
{
    TestFont f;
    f.font.mBlendMode = Kelvane::VCBM_ADDITIVE;
    inBatch(
        SpriteBatch::BM_IMMEDIATE,
        [&](SpriteBatch& b) {
            b.drawString(&f.font, "ACA", Vector2(0, 0), 0.0f, 1.0f, Color::Red, SpriteBatch::JUSTIFY_LEFT);
        },
        [&](const SpriteBatch& b) {
            const auto& actions = b.getLayers().at(0);
            ASSERT_EQ(actions.size(), 2u);
            EXPECT_EQ(actions[0]->texture, 7u);
            EXPECT_EQ(actions[0]->vertices.size(), 12u);
            EXPECT_EQ(actions[1]->texture, 8u);
            EXPECT_EQ(actions[1]->vertices.size(), 6u);
            // The font's blend mode, the text's colour.
            EXPECT_EQ(actions[0]->sections[0].mode, Kelvane::VCBM_ADDITIVE);
            EXPECT_EQ(actions[1]->vertices[0].color, Color::Red);
        });
}

// An icon added to the font with addGlyphKey keeps its own colours in text of any colour, clipped or not, and
// fades with the text's opacity; the letters beside it take the text's colour.
TEST(SpriteBatchText, PictureGlyphsKeepTheirColoursAndTakeOnlyTheTextsOpacity)
{
    TestFont f;
    f.font.addGlyphKey(0x2708, Rect(0.0f, 0.0f, 8.0f, 8.0f), Vector2(8, 8), Vector2(0, 0), 9.0f,
                       SharedPtr<Texture>(new PageTexture(9)));
    EXPECT_TRUE(f.font.isPicturePage(2));
    EXPECT_FALSE(f.font.isPicturePage(0));
    const std::string text = "A\xE2\x9C\x88";
    for (bool clipped : {false, true})
        inBatch(
            SpriteBatch::BM_OPTIMAL_LAYERED,
            [&](SpriteBatch& b) {
                if (clipped)
                    b.drawStringClipped(0, &f.font, text, Vector2(0, 0), Rect(-50, -50, 200, 200), 0.0f, 1.0f,
                                        Color(0, 0, 0, 128), SpriteBatch::JUSTIFY_LEFT);
                else
                    b.drawString(0, &f.font, text, Vector2(0, 0), 0.0f, 1.0f, Color(0, 0, 0, 128),
                                 SpriteBatch::JUSTIFY_LEFT);
            },
            [&](const SpriteBatch& b) {
                const auto& actions = b.getLayers().at(0);
                ASSERT_EQ(actions.size(), 2u) << "clipped " << clipped;
                EXPECT_EQ(actions[0]->vertices[0].color, Color(0, 0, 0, 128)) << "the letter";
                EXPECT_EQ(actions[1]->texture, 9u);
                EXPECT_EQ(actions[1]->vertices[0].color, Color(128, 128, 128, 128)) << "the icon";
            });
}

TEST(SpriteBatchText, ClippedGlyphsShowOnlyTheirInsidePart)
{
    TestFont f;
    struct Case
    {
        const char* name;
        Vector2 pen;       // "A": left = pen.x, top = pen.y + 1, 4 x 6
        Quad quad;         // expected, w = 0 for no quad
        Rect uv;           // expected UV rectangle
    };
    const Rect clip(0, 10, 20, 90); // right edge 20 (cut at 19), bottom edge 100
    const Case cases[] = {
        {"inside", Vector2(5, 20), {7, 24, 4, 6}, Rect(0, 0, 0.5f, 0.5f)},
        // Half above the clip rectangle: the lower half, from the lower half of the UV rectangle.
        {"half above", Vector2(5, 6), {7, 11.5f, 4, 3}, Rect(0, 0.25f, 0.5f, 0.25f)},
        {"entirely above", Vector2(5, 2), {0, 0, 0, 0}, Rect()},
        // Reaching exactly 19 on the right stays whole; one further is cut there.
        {"right edge at R - 1", Vector2(15, 20), {17, 24, 4, 6}, Rect(0, 0, 0.5f, 0.5f)},
        {"cut at R - 1", Vector2(16, 20), {17.5f, 24, 3, 6}, Rect(0, 0, 0.375f, 0.5f)},
        {"cut at the left", Vector2(-1, 20), {1.5f, 24, 3, 6}, Rect(0.125f, 0, 0.375f, 0.5f)},
        // At the bottom the cut is exactly at the edge.
        {"bottom at B", Vector2(5, 93), {7, 97, 4, 6}, Rect(0, 0, 0.5f, 0.5f)},
        {"cut at B", Vector2(5, 95), {7, 98, 4, 4}, Rect(0, 0, 0.5f, 0.5f * 4 / 6)},
        {"entirely below", Vector2(5, 100), {0, 0, 0, 0}, Rect()},
        {"right of the clip", Vector2(30, 20), {0, 0, 0, 0}, Rect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        inBatch(
            SpriteBatch::BM_OPTIMAL_LAYERED,
            [&](SpriteBatch& b) {
                b.drawStringClipped(0, &f.font, "A", c.pen, clip, 0.0f, 1.0f, Color::White,
                                    SpriteBatch::JUSTIFY_LEFT);
            },
            [&](const SpriteBatch& b) {
                const auto& action = *b.getLayers().at(0).front();
                if (c.quad.w == 0)
                {
                    EXPECT_TRUE(action.vertices.empty());
                    return;
                }
                expectQuads(action, {c.quad});
                ASSERT_EQ(action.vertices.size(), 6u);
                EXPECT_NEAR(action.vertices[3].u, c.uv.x, 1e-5f);
                EXPECT_NEAR(action.vertices[3].v, c.uv.y, 1e-5f);
                EXPECT_NEAR(action.vertices[4].u, c.uv.x + c.uv.width, 1e-5f);
                EXPECT_NEAR(action.vertices[0].v, c.uv.y + c.uv.height, 1e-5f);
            });
    }
}

TEST(SpriteBatchText, ClippedLayoutStepsLinesByTheBaseAndJustifiesByTheWholeWidth)
{
    TestFont f;
    inBatch(
        SpriteBatch::BM_OPTIMAL_LAYERED,
        [&](SpriteBatch& b) {
            b.drawStringClipped(0, &f.font, "AB\nA", Vector2(50, 20), Rect(0, 0, 200, 200), 0.0f, 1.0f,
                                Color::White, SpriteBatch::JUSTIFY_CENTER);
        },
        [&](const SpriteBatch& b) {
            // Width 8: the layout starts at 46; the second line goes back to x 46, 8 (the base) lower.
            expectQuads(textAction(b), {{48, 24, 4, 6}, {53, 24, 2, 6}, {48, 32, 4, 6}});
        });
}

TEST(SpriteBatchText, MissingPagesAndUnknownCharacters)
{
    TestFont f;
    f.add('D', Rect(0, 0, 1, 1), Vector2(4, 6), Vector2(0, 0), 7.0f, 5); // page 5 has no texture
    f.add('?', Rect(0, 0, 1, 1), Vector2(2, 2), Vector2(0, 0), 1.0f, 0);
    inBatch(
        SpriteBatch::BM_OPTIMAL_LAYERED,
        [&](SpriteBatch& b) {
            b.drawString(0, &f.font, "DA\xC3\xA9", Vector2(0, 0), 0.0f, 1.0f, Color::White,
                         SpriteBatch::JUSTIFY_LEFT);
        },
        [&](const SpriteBatch& b) {
            // "D" is skipped but advances the pen; the unknown e-acute is drawn as "?".
            expectQuads(textAction(b), {{9, 4, 4, 6}, {13, 1, 2, 2}});
        });
}

using SpriteBatchTextDeathTest = testing::Test;

TEST_F(SpriteBatchTextDeathTest, TextIsNotDrawnInDepthMode)
{
    EXPECT_DEATH(
        {
            TestFont f;
            SpriteBatch batch;
            batch.start(SpriteBatch::BM_DEPTH);
            batch.drawString(&f.font, "A", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::JUSTIFY_LEFT);
        },
        "ERROR: draw has been called before a call to start");
}
