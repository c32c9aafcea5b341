/*
 * Checks render textures against GL itself: their storage, what is drawn into them, and the state
 * left behind. Drawing follows a fixed order: bind, set the viewport, set a projection, draw, read
 * back, unbind. Unbinding must bring back the framebuffer, viewport and matrices that were current
 * at the bind, also when one render texture is bound inside another. Bindings and viewports are
 * queried from GL as well as from the state cache, since the two could disagree. A replaced GL
 * dispatch table forces framebuffer failures, and a call counter watches settings and deletions.
 */
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>

#include <functional>
#include <string>

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include "LogCapture.h"
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;
using PondleTest::GLCallCounter;
using PondleTest::loggedDuring;
using PondleTest::sameColor;

namespace
{
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    int occurrences(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    struct Matrices
    {
        GLfloat projection[16];
        GLfloat modelView[16];
    };

    // Reads by matrix name, so neither the result nor GL's current matrix mode depends on which
    // matrix is selected.
    Matrices currentMatrices()
    {
        Matrices matrices;
        gl().GetFloatv(GL_PROJECTION_MATRIX, matrices.projection);
        gl().GetFloatv(GL_MODELVIEW_MATRIX, matrices.modelView);
        return matrices;
    }

    void expectSameMatrices(const Matrices& expected, const Matrices& actual)
    {
        // The checks are not fatal, so one run reports every element that differs, each with its
        // index.
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_FLOAT_EQ(expected.projection[i], actual.projection[i]) << "projection element " << i;
            EXPECT_FLOAT_EQ(expected.modelView[i], actual.modelView[i]) << "model-view element " << i;
        }
    }

    // What GL itself says is bound, not what the state cache believes.
    GLint glFramebufferBinding()
    {
        // Starts at a value no framebuffer has. If the query wrote nothing, the result could not
        // be taken for 0, the screen's framebuffer.
        GLint binding = -1;
        gl().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &binding);
        return binding;
    }

    void expectGLViewport(int x, int y, int w, int h)
    {
        GLint viewport[4] = {-1, -1, -1, -1};
        gl().GetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(x, viewport[0]);
        EXPECT_EQ(y, viewport[1]);
        EXPECT_EQ(w, viewport[2]);
        EXPECT_EQ(h, viewport[3]);
    }

    // A pixel of the bound framebuffer, counted from its bottom-left corner as GL does.
    Color framebufferPixel(int x, int y)
    {
        // GL writes four bytes, red, green, blue and alpha, straight over the object, so this
        // relies on Color being laid out in just that way.
        Color pixel;
        gl().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        return pixel;
    }

    // Sets a projection in pixels of the render texture's requested area, y growing upward from its bottom.
    void projectOnto(const RenderTexture2D& target)
    {
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        // Uses the requested size, not the storage size: for a 300x200 target one unit is one
        // pixel once setViewport has been called, whereas 512x256 would shrink the drawing.
        gl().Orthof(0.0f, target.getRealSize().x, 0.0f, target.getRealSize().y, -1.0f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
    }

    // The storage formats a render texture was created with; fails every framebuffer in 16-bit storage, or all.
    struct FailingFramebuffers
    {
        // Static because the dispatch table holds plain function pointers, which carry no object.
        // Two instances alive at once would overwrite each other's choice.
        static bool sFailAll;
        static GLenum sLastType;

        static void texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                               GLint border, GLenum format, GLenum type, const void* pixels)
        {
            // Remembered for checkStatus, which is given only the target and could not otherwise
            // tell which storage the framebuffer has.
            sLastType = type;
            GLDispatch::real().TexImage2D(target, level, internalformat, width, height, border, format, type,
                                          pixels);
        }

        static GLenum checkStatus(GLenum target)
        {
            // With sFailAll off, 5_6_5 storage is reported incomplete, while a second attempt with
            // unsigned bytes gets GL's real answer.
            if (sFailAll || sLastType != GL_UNSIGNED_BYTE)
                return GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES;
            return GLDispatch::real().CheckFramebufferStatusOES(target);
        }

        // Starts from a copy of the real table, so every call except the two replaced below goes
        // to GL as usual.
        explicit FailingFramebuffers(bool failAll) : mTable(GLDispatch::real())
        {
            sFailAll = failAll;
            mTable.TexImage2D = &texImage2D;
            mTable.CheckFramebufferStatusOES = &checkStatus;
            GLDispatch::install(mTable);
        }
        // Puts the real table back when the scope ends, so later GL calls no longer pass through
        // the two replacements.
        ~FailingFramebuffers() { GLDispatch::install(GLDispatch::real()); }

        GLDispatch mTable;
    };
    bool FailingFramebuffers::sFailAll = false;
    GLenum FailingFramebuffers::sLastType = 0;
}

class RenderTexture2DTest : public PondleTest::GLTestFixture
{
};

TEST_F(RenderTexture2DTest, StorageIsPowerOfTwoAndTheViewportCoversTheRequestedArea)
{
    // Neither side is a power of two: 300 is stored as 512 and 200 as 256.
    SharedPtr<RenderTexture2D> target = createRenderTexture2D(300, 200, TIMC_R8G8B8A8);
    EXPECT_EQ("Render_To_Texture2D", target->getFileName());
    EXPECT_EQ(TT_Render, target->getType());
    // Width and height are those of the storage here, while a programmatic texture reports the
    // requested size. The requested 300x200 comes from getRealSize.
    EXPECT_EQ(512u, target->getWidth());
    EXPECT_EQ(256u, target->getHeight());
    // 300 / 512 = 0.5859375 and 200 / 256 = 0.78125, the share of the storage that is drawn into.
    EXPECT_FLOAT_EQ(0.5859375f, target->getMaxUV().x);
    EXPECT_FLOAT_EQ(0.78125f, target->getMaxUV().y);
    EXPECT_FLOAT_EQ(0.0f, target->getMinUV().x);
    EXPECT_FLOAT_EQ(0.0f, target->getMinUV().y);
    EXPECT_FLOAT_EQ(300.0f, target->getRealSize().x);
    EXPECT_FLOAT_EQ(200.0f, target->getRealSize().y);
    EXPECT_NE(0u, target->getFramebuffer());
    EXPECT_NE(Texture::NO_TEXTURE, target->getName());
    EXPECT_EQ(static_cast<unsigned>(GL_RGBA), target->getStorageFormat());
    EXPECT_EQ(static_cast<unsigned>(GL_UNSIGNED_BYTE), target->getStorageType());
    // Creating it leaves the screen's framebuffer bound.
    EXPECT_EQ(0, GraphicsGL::getState().boundFramebuffer);
    EXPECT_EQ(0, glFramebufferBinding());

    target->setViewport();
    // The cached state and GL's own viewport are both checked, since a cache that had drifted
    // could hide a call that never reached GL.
    const GraphicsGL::State& state = GraphicsGL::getState();
    EXPECT_EQ(0, state.viewportX);
    EXPECT_EQ(0, state.viewportY);
    EXPECT_EQ(300, state.viewportWidth);
    EXPECT_EQ(200, state.viewportHeight);
    expectGLViewport(0, 0, 300, 200);
}

TEST_F(RenderTexture2DTest, DrawnPixelsReadBackAndThePreviousStateReturns)
{
    SharedPtr<RenderTexture2D> target = createRenderTexture2D(300, 200, TIMC_R8G8B8A8);
    SharedPtr<Texture> red = createProgrammaticSolidColorTexture2D("red", 1, 1, Color::Red, TIMC_R8G8B8A8);
    SharedPtr<Texture> green = createProgrammaticSolidColorTexture2D("green", 1, 1, Color::Green, TIMC_R8G8B8A8);

    // Something other than the defaults, so that a restore to defaults would show.
    GraphicsGL::setViewport(10, 20, 200, 300);
    gl().MatrixMode(GL_MODELVIEW);
    gl().Translatef(3.0f, 4.0f, 0.0f);
    gl().Scalef(2.0f, 2.0f, 1.0f);
    // Taken before the bind, as this is what unbind has to bring back; projectOnto replaces both
    // matrices in between.
    const Matrices before = currentMatrices();

    target->bind();
    EXPECT_EQ(static_cast<int>(target->getFramebuffer()), glFramebufferBinding());
    // Comes after the bind: a viewport set earlier would count as part of the state to return to.
    target->setViewport();
    projectOnto(*target);
    clear(Color::Blue);
    // Red over the lower-left quarter, green over the upper-right one, in the texture's own pixels.
    drawTexture(red->getName(), 0, 0, 150, 100, 0, 0, 1, 1);
    // Covers x 150 to 299 and y 100 to 199, so it meets the red square only at a corner. Pixels
    // (149, 99) and (150, 100) below lie on either side of that corner and would show a shift of a
    // single pixel.
    drawTexture(green->getName(), 150, 100, 150, 100, 0, 0, 1, 1);
    gl().Finish();
    EXPECT_TRUE(sameColor(Color::Red, framebufferPixel(0, 0)));
    EXPECT_TRUE(sameColor(Color::Red, framebufferPixel(149, 99)));
    EXPECT_TRUE(sameColor(Color::Green, framebufferPixel(150, 100)));
    EXPECT_TRUE(sameColor(Color::Green, framebufferPixel(299, 199)));
    EXPECT_TRUE(sameColor(Color::Blue, framebufferPixel(200, 50)));
    EXPECT_TRUE(sameColor(Color::Blue, framebufferPixel(50, 150)));
    // The reads above need the target still bound, because ReadPixels takes from the current
    // framebuffer.
    target->unbind();

    EXPECT_EQ(0, GraphicsGL::getState().boundFramebuffer);
    EXPECT_EQ(0, glFramebufferBinding());
    const GraphicsGL::State& state = GraphicsGL::getState();
    EXPECT_EQ(10, state.viewportX);
    EXPECT_EQ(20, state.viewportY);
    EXPECT_EQ(200, state.viewportWidth);
    EXPECT_EQ(300, state.viewportHeight);
    expectGLViewport(10, 20, 200, 300);
    expectSameMatrices(before, currentMatrices());
    // The selected matrix matters as well: the LoadIdentity further down acts on whichever one is
    // current.
    GLint mode = 0;
    gl().GetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);

    // Drawn like any texture: its requested area, flipped so that its bottom row lands at the bottom.
    GraphicsGL::setViewport(0, 0, WIDTH, HEIGHT);
    // Drops the translation and scaling that unbind has just restored, which would otherwise move
    // the quad away from the pixels checked.
    gl().LoadIdentity();
    clear(Color(0, 0, 0, 0));
    // The V coordinate runs from its maximum at the top to 0 at the bottom. Red, at the lower left
    // of the texture, therefore shows at (10, 190), near the bottom of the 200 pixel high quad.
    // The pixel at x = 305 lies beyond its 300 pixel width and stays clear.
    drawTexture(target->getName(), 0, 0, 300, 200, 0, target->getMaxUV().y, target->getMaxUV().x, 0);
    EXPECT_TRUE(sameColor(Color::Red, pixelAt(10, 190)));
    EXPECT_TRUE(sameColor(Color::Green, pixelAt(290, 10)));
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(290, 190)));
    EXPECT_TRUE(sameColor(Color::Blue, pixelAt(10, 10)));
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), pixelAt(305, 100)));
}

TEST_F(RenderTexture2DTest, UnbindingReturnsToTheRenderTextureBoundBefore)
{
    SharedPtr<RenderTexture2D> outer = createRenderTexture2D(64, 32, TIMC_R8G8B8A8);
    SharedPtr<RenderTexture2D> inner = createRenderTexture2D(16, 16, TIMC_R8G8B8A8);

    outer->bind();
    outer->setViewport();
    inner->bind();
    inner->setViewport();
    // If the clear went to the outer texture instead, its pixel (5, 5) would be green, being
    // inside both sizes.
    clear(Color::Green);
    // Unbinding goes in the reverse order of binding: the inner one returns to the outer one, and
    // only the outer one returns to the screen.
    inner->unbind();

    EXPECT_EQ(static_cast<int>(outer->getFramebuffer()), glFramebufferBinding());
    expectGLViewport(0, 0, 64, 32);
    // The inner clear did not reach the outer texture.
    EXPECT_TRUE(sameColor(Color(0, 0, 0, 0), framebufferPixel(5, 5)));
    outer->unbind();
    EXPECT_EQ(0, glFramebufferBinding());
    expectGLViewport(0, 0, WIDTH, HEIGHT);
}

TEST_F(RenderTexture2DTest, SettingsReachTheTextureAndTheColourSpaceIsTaken)
{
    TextureSettings settings(0); // nearest, repeat
    SharedPtr<RenderTexture2D> target = createRenderTexture2D(8, 8, settings, TIMC_R5G6B5);
    // The settings were made without a colour space; the one given as an argument must end up in
    // them, and the storage must follow it.
    EXPECT_EQ(TIMC_R5G6B5, target->getSettings().colorspace);
    EXPECT_EQ(static_cast<unsigned>(GL_RGB), target->getStorageFormat());
    EXPECT_EQ(static_cast<unsigned>(GL_UNSIGNED_SHORT_5_6_5), target->getStorageType());

    // Started after creation, so parameters set while the texture was made are not counted; each
    // exact call below must come from _applySettings.
    GLCallCounter counter(GLCallCounter::Forward);
    target->_applySettings();
    EXPECT_EQ(1, counter.countExactly(GLCallCounter::format("TexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                                            GL_NEAREST)));
    EXPECT_EQ(1, counter.countExactly(GLCallCounter::format("TexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                                                            GL_REPEAT)));
    EXPECT_EQ(1, counter.countExactly(GLCallCounter::format("TexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                                                            GL_REPEAT)));
}

TEST_F(RenderTexture2DTest, AColourSpaceGLCannotRenderToFallsBackToR8G8B8A8Once)
{
    const std::string fallbackLog = loggedDuring([] {
        // Declared before the target and so destroyed after it: the replaced table stays installed
        // for the target's whole life and is gone when the lambda returns.
        FailingFramebuffers failing(false);
        SharedPtr<RenderTexture2D> target = createRenderTexture2D(32, 32, TIMC_R5G6B5);
        EXPECT_EQ(static_cast<unsigned>(GL_RGBA), target->getStorageFormat());
        EXPECT_EQ(static_cast<unsigned>(GL_UNSIGNED_BYTE), target->getStorageType());
    });
    // 8cd6 is GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES in hexadecimal, the status checkStatus
    // returns. One message means the 5_6_5 attempt failed and the R8G8B8A8 one did not.
    EXPECT_EQ(1, occurrences(fallbackLog, "failed to make complete framebuffer object 8cd6"));

    const std::string giveUpLog = loggedDuring([] {
        FailingFramebuffers failing(true);
        // Already in the fallback format, so there is nothing further to try: one message, no
        // endless retry, and the framebuffer name is still kept.
        SharedPtr<RenderTexture2D> target = createRenderTexture2D(32, 32, TIMC_R8G8B8A8);
        EXPECT_NE(0u, target->getFramebuffer());
    });
    EXPECT_EQ(1, occurrences(giveUpLog, "failed to make complete framebuffer object"));
}

TEST_F(RenderTexture2DTest, DestructionDeletesItsGLObjectsUnlessInvalidated)
{
    SharedPtr<RenderTexture2D> target = createRenderTexture2D(16, 16, TIMC_R8G8B8A8);
    SharedPtr<RenderTexture2D> forgotten = createRenderTexture2D(16, 16, TIMC_R8G8B8A8);
    // Both names are saved because invalidate resets them without deleting what they stand for.
    const unsigned lostFramebuffer = forgotten->getFramebuffer();
    const unsigned lostTexture = forgotten->getName();

    GLCallCounter counter(GLCallCounter::Forward);
    target.reset();
    EXPECT_EQ(1, counter.count("DeleteFramebuffersOES"));
    EXPECT_EQ(1, counter.count("DeleteTextures"));

    // Forgets the deletions made for the first target, so the zeros below speak for the
    // invalidated one alone.
    counter.clear();
    forgotten->invalidate();
    EXPECT_EQ(0u, forgotten->getFramebuffer());
    EXPECT_EQ(Texture::NO_TEXTURE, forgotten->getName());
    forgotten.reset();
    EXPECT_EQ(0, counter.count("DeleteFramebuffersOES"));
    EXPECT_EQ(0, counter.count("DeleteTextures"));

    // The context is still here in this test: give back what the invalidated texture left behind.
    gl().DeleteFramebuffersOES(1, &lostFramebuffer);
    GraphicsGL::deleteTexture(lostTexture);
}
