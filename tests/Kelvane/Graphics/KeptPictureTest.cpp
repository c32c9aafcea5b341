// A kept picture asks to be drawn again exactly when what its sprite batch would send GL changes, and while it
// finds out, nothing is drawn.

#include <Kelvane/Graphics/KeptPicture.h>

#include <functional>
#include <string>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::Color;
using Kelvane::SpriteBatch;
using Kelvane::Vector2;

namespace
{
    // A texture with a GL name of its own choosing; nothing of it reaches GL.
    class NamedTexture : public Kelvane::Texture
    {
    public:
        explicit NamedTexture(unsigned name) : Kelvane::Texture("named", Kelvane::TT_Programmatic) { name_ = name; }
    };

    // What a picture is drawn from: a projection, the blend factors, and two quads through the batch, the
    // second one through a flush of its own.
    struct Scene
    {
        // These defaults are the unchanged picture; each case below alters one field of a copy.
        float projectionWidth = 320.0f;
        GLenum blendSource = GL_ONE;
        Vector2 centre{40.0f, 40.0f};
        Color colour{255, 255, 255, 255};
        unsigned texture = 7;
    };

    class KeptPictureTest : public PondleTest::GLTestFixture
    {
    protected:
        void queue(SpriteBatch& batch, const Scene& scene)
        {
            // Orthof multiplies the current matrix, so the identity is loaded first; otherwise a
            // second call would compound the projection and look like a change.
            Kelvane::gl().MatrixMode(GL_PROJECTION);
            Kelvane::gl().LoadIdentity();
            Kelvane::gl().Orthof(0.0f, scene.projectionWidth, 480.0f, 0.0f, 0.1f, 1.0f);
            Kelvane::gl().MatrixMode(GL_MODELVIEW);
            Kelvane::gl().LoadIdentity();
            Kelvane::GraphicsGL::setAlphaBlending(true, scene.blendSource, GL_ONE_MINUS_SRC_ALPHA);
            // Each call makes a new texture object with the scene's GL name. Queuing the same
            // scene twice must still count as the same picture, so the comparison can't rest on
            // the object's address.
            const Kelvane::SharedPtr<Kelvane::Texture> texture(new NamedTexture(scene.texture));
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            batch.drawQuad(texture, scene.centre, 0.0f, Vector2(20.0f, 20.0f), scene.colour);
            batch.flush();
            // Starting again in another mode gives the picture a second flush, so what is kept has
            // to span more than one.
            batch.start(SpriteBatch::BM_DEPTH);
            batch.drawQuadColored(Vector2(100.0f, 100.0f), 0.0f, Vector2(10.0f, 10.0f), Color(0, 0, 255, 255));
            batch.flush();
        }

        bool needsDrawing(Kelvane::KeptPicture& picture, const Scene& scene)
        {
            // The picture calls back into queue, whose flushes on mBatch are what it examines in
            // place of drawing them.
            return picture.needsDrawing(mBatch, [&] { queue(mBatch, scene); });
        }

        SpriteBatch mBatch;
    };
}

TEST_F(KeptPictureTest, EveryChangeOfWhatWouldBeDrawnAsksForADrawAndNothingElseDoes)
{
    struct Case
    {
        const char* change;
        std::function<void(Scene&)> apply;
    };
    // The steps are small on purpose of the check: half a point of movement, or alpha going from
    // 255 to 254, must already ask for a draw.
    const Case cases[] = {
        {"a quad moved", [](Scene& s) { s.centre.x += 0.5f; }},
        {"another colour", [](Scene& s) { s.colour.a = 254; }},
        {"another texture", [](Scene& s) { s.texture = 8; }},
        {"other blend factors", [](Scene& s) { s.blendSource = GL_SRC_ALPHA; }},
        {"another projection", [](Scene& s) { s.projectionWidth = 640.0f; }},
    };
    for (const Case& c : cases)
    {
        // A new picture for each case, so the first question always finds nothing kept.
        Kelvane::KeptPicture picture;
        Scene scene;
        EXPECT_TRUE(needsDrawing(picture, scene)) << "nothing kept yet";
        EXPECT_FALSE(needsDrawing(picture, scene)) << c.change << ": the same picture again";
        Scene changed = scene;
        c.apply(changed);
        EXPECT_TRUE(needsDrawing(picture, changed)) << c.change;
        EXPECT_FALSE(needsDrawing(picture, changed)) << c.change << ", kept";
        // Only the latest picture is kept, so returning to the earlier scene counts as a change.
        EXPECT_TRUE(needsDrawing(picture, scene)) << c.change << ", undone";
        // The scene is the one just kept, so only forgetting it can make the next answer true.
        picture.forget();
        EXPECT_TRUE(needsDrawing(picture, scene)) << c.change << ", forgotten";
    }
}

TEST_F(KeptPictureTest, FindingOutDrawsNothingAndTheBatchDrawsAgainAfterwards)
{
    Kelvane::KeptPicture picture;
    PondleTest::GLCallCounter calls(PondleTest::GLCallCounter::Forward);
    // The answer is not needed here; the call is made for the GL calls it causes.
    needsDrawing(picture, Scene());
    EXPECT_EQ(0, calls.count("DrawArrays") + calls.count("DrawElements") + calls.count("Clear"));
    calls.clear();
    queue(mBatch, Scene());
    // One draw for each of the two flushes in queue, which shows that the batch is back to drawing
    // normally.
    EXPECT_EQ(2, calls.count("DrawArrays")) << "the batch draws once the picture has found out";
}
