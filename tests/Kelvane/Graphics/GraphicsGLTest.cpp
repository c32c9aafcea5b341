/*
 * Checks which GL calls GraphicsGL sends and what its cached State holds, with a GLCallCounter
 * recording the calls as text. Each test creates the counter, then runs its body on a new thread
 * through onFreshRecord, so no test sees the record another one left. Building a record sends GL
 * calls of its own, so a test that counts what a setter sends first lets the record be built and
 * then clears the counter.
 */
#include <Kelvane/Graphics/GraphicsGL.h>

#include <functional>
#include <string>
#include <thread>

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include "LogCapture.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::GraphicsGL;
using PondleTest::GLCallCounter;
using PondleTest::loggedDuring;

namespace
{
    // The state record is per thread: a fresh thread gives a fresh record, built against the stubbed GL.
    void onFreshRecord(const std::function<void()>& body)
    {
        // The join follows at once, so the body may capture the caller's locals by reference. An
        // ASSERT_ inside the body would return from the body alone, not from the test.
        std::thread thread(body);
        thread.join();
    }

    template <typename... A>
    std::string call(const char* name, A... args)
    {
        // Casting every argument to long long gives enums and ints one type, so the text doesn't
        // depend on how a constant is declared. A float would lose its fraction here, which is why
        // the Color4f expectation calls format directly.
        return GLCallCounter::format(name, static_cast<long long>(args)...);
    }
}

TEST(GraphicsGL, BuildingTheRecordResetsGLInOrder)
{
    GLCallCounter counter;
    // Asking for the state is enough to build the record; no setter is needed.
    onFreshRecord([] { GraphicsGL::getState(); });
    // The whole list is compared, so an extra call fails as much as a missing one. Unit 0 is
    // selected before the texturing, coordinate array, binding and environment calls because those
    // act on the active unit.
    const std::vector<std::string> expected = {
        call("Disable", GL_BLEND),
        call("BlendFunc", GL_ONE, GL_ZERO),
        call("DisableClientState", GL_VERTEX_ARRAY),
        call("DisableClientState", GL_NORMAL_ARRAY),
        call("DisableClientState", GL_COLOR_ARRAY),
        call("ActiveTexture", GL_TEXTURE0),
        call("ClientActiveTexture", GL_TEXTURE0),
        GLCallCounter::format("Color4f", 1.0f, 1.0f, 1.0f, 1.0f),
        call("Disable", GL_TEXTURE_2D),
        call("DisableClientState", GL_TEXTURE_COORD_ARRAY),
        call("BindTexture", GL_TEXTURE_2D, 0),
        call("TexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE),
    };
    EXPECT_EQ(counter.calls(), expected);
}

TEST(GraphicsGL, AFreshRecordHoldsGLsDefaultsForAFreshContext)
{
    GLCallCounter counter;
    onFreshRecord([] {
        const GraphicsGL::State& state = GraphicsGL::getState();
        EXPECT_FALSE(state.blendingEnabled);
        EXPECT_EQ(state.blendSourceFactor, static_cast<GLenum>(GL_ONE));
        EXPECT_EQ(state.blendDestinationFactor, static_cast<GLenum>(GL_ZERO));
        EXPECT_FALSE(state.vertexArrayEnabled);
        EXPECT_FALSE(state.colorArrayEnabled);
        EXPECT_EQ(state.activeTextureUnit, 0);
        for (const GraphicsGL::State::Texture& unit : state.textures)
        {
            EXPECT_FALSE(unit.texturingEnabled);
            EXPECT_FALSE(unit.textureCoordArrayEnabled);
            EXPECT_EQ(unit.boundTexture, 0u);
            EXPECT_EQ(unit.textureEnvironmentMode, Kelvane::VCBM_MODULATE);
        }
        // The field is compared as a signed number: 0 is the default framebuffer, and -1 is
        // written elsewhere to match no real name.
        EXPECT_EQ(state.boundFramebuffer, 0);
    });
}

// The engine's context code reports every context it makes current; the record follows the context.
TEST(GraphicsGL, ContextSwitchesStartTheRecordAgain)
{
    GLCallCounter counter;
    // Starting again queries GL as well as resetting it, so the stub needs an answer for the
    // framebuffer binding.
    counter.setInteger(GL_FRAMEBUFFER_BINDING_OES, 0);
    onFreshRecord([&] {
        // Only the addresses matter: they identify two contexts, and both locals live through the
        // whole body, so the addresses stay distinct.
        int first = 0;
        int second = 0;
        GraphicsGL::contextMadeCurrent(&first);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GraphicsGL::setActiveTexture(1);
        GraphicsGL::bindTexture(9);
        GraphicsGL::enableVertexClientState();

        struct Step
        {
            const char* what;
            std::function<void()> act;
            bool startsAgain;
        };
        // The order matters, since each step starts from the context the one before left current:
        // first, second, first, then first again after a release. The last step shows that a
        // release makes even the same pointer count as a new context.
        const Step steps[] = {
            {"the same context again", [&] { GraphicsGL::contextMadeCurrent(&first); }, false},
            {"another context", [&] { GraphicsGL::contextMadeCurrent(&second); }, true},
            {"the first one back", [&] { GraphicsGL::contextMadeCurrent(&first); }, true},
            {"the same one after a release",
             [&] {
                 GraphicsGL::contextReleased();
                 GraphicsGL::contextMadeCurrent(&first);
             },
             true},
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.what);
            // Every step starts from a record that differs from the defaults, so a restart shows
            // in the fields. The counter is cleared afterwards, leaving just the step's own calls
            // to be checked.
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            GraphicsGL::setActiveTexture(1);
            GraphicsGL::bindTexture(9);
            counter.clear();
            step.act();
            const GraphicsGL::State& state = GraphicsGL::getState();
            if (!step.startsAgain)
            {
                EXPECT_TRUE(counter.calls().empty());
                EXPECT_TRUE(state.blendingEnabled);
                EXPECT_EQ(state.textures[1].boundTexture, 9u);
                continue;
            }
            EXPECT_FALSE(state.blendingEnabled);
            EXPECT_EQ(state.blendSourceFactor, static_cast<GLenum>(GL_ONE));
            EXPECT_EQ(state.activeTextureUnit, 0);
            EXPECT_EQ(state.textures[1].boundTexture, 0u);
            // GL is put into the record's state on both units, and the next setters reach it again.
            EXPECT_EQ(counter.countExactly(call("Disable", GL_BLEND)), 1);
            // Unlike the first build on a thread, which touches unit 0 alone, a restart visits
            // unit 1 too. That gives two binds of texture 0, one per unit.
            EXPECT_EQ(counter.countExactly(call("ActiveTexture", GL_TEXTURE1)), 1);
            EXPECT_EQ(counter.countExactly(call("BindTexture", GL_TEXTURE_2D, 0)), 2);
            // rfind with position 0 can match only at the start, so a result of 0 means "begins
            // with". The restart therefore ends with a query, after its resets.
            EXPECT_EQ(counter.calls().back().rfind("GetIntegerv", 0), 0u);
            counter.clear();
            // The vertex array was already enabled before this step, by the setup above the loop
            // or by the previous restart. The call reaches GL only because the restarted record
            // holds it as off.
            GraphicsGL::enableVertexClientState();
            EXPECT_EQ(counter.countExactly(call("EnableClientState", GL_VERTEX_ARRAY)), 1);
        }
    });
}

TEST(GraphicsGL, AlphaBlendingReachesGLOnlyOnChange)
{
    GLCallCounter counter;
    onFreshRecord([&] {
        GraphicsGL::getState();
        // Without this, the reset's own Disable of GL_BLEND would be counted too, and the check
        // for exactly one further down would see two.
        counter.clear();
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(counter.countExactly(call("Enable", GL_BLEND)), 1);
        EXPECT_EQ(counter.countExactly(call("BlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)), 1);

        // Disabling keeps the cached factors, so enabling again with them needs no glBlendFunc.
        GraphicsGL::setAlphaBlending(false, GL_ONE, GL_ONE);
        EXPECT_EQ(counter.countExactly(call("Disable", GL_BLEND)), 1);
        // The GL_ONE pair passed along with false is ignored: it is neither cached nor sent.
        EXPECT_EQ(GraphicsGL::getState().blendSourceFactor, static_cast<GLenum>(GL_SRC_ALPHA));
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(counter.count("BlendFunc"), 1);
        EXPECT_EQ(counter.count("Enable"), 2);

        // Blending is already on, so new factors send a BlendFunc and no further Enable. The
        // counts run on from the clear at the top, so Enable stays at 2.
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
        EXPECT_EQ(counter.countExactly(call("BlendFunc", GL_ONE, GL_ONE)), 1);
        EXPECT_EQ(counter.count("Enable"), 2);
    });
}

TEST(GraphicsGL, TextureBindingsAreCachedPerUnit)
{
    GLCallCounter counter;
    onFreshRecord([&] {
        GraphicsGL::getState();
        counter.clear();
        GraphicsGL::bindTexture(7);
        GraphicsGL::bindTexture(7);
        GraphicsGL::setActiveTexture(1);
        GraphicsGL::setActiveTexture(1);
        GraphicsGL::bindTexture(7);
        // Five setter calls leave four GL calls. Both repeats vanish, one change of unit sends the
        // server and the client selector, and the last bind of 7 goes through because unit 1 has a
        // binding of its own.
        const std::vector<std::string> expected = {
            call("BindTexture", GL_TEXTURE_2D, 7),
            call("ActiveTexture", GL_TEXTURE1),
            call("ClientActiveTexture", GL_TEXTURE1),
            call("BindTexture", GL_TEXTURE_2D, 7),
        };
        EXPECT_EQ(counter.calls(), expected);

        // Texturing and coordinate arrays are per unit too.
        counter.clear();
        // Unit 1 is still active from the steps above, so these two calls act on it before the
        // switch to unit 0. The totals of 2 are one for each unit; the repeats on unit 0 send
        // nothing.
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::enableTextureClientState();
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::enableTextureClientState();
        GraphicsGL::enableTextureClientState();
        EXPECT_EQ(counter.countExactly(call("Enable", GL_TEXTURE_2D)), 2);
        EXPECT_EQ(counter.countExactly(call("EnableClientState", GL_TEXTURE_COORD_ARRAY)), 2);
    });
}

TEST(GraphicsGL, MemoryWarningResetForcesTheNextBindsThrough)
{
    GLCallCounter counter;
    onFreshRecord([&] {
        GraphicsGL::setActiveTexture(1);
        GraphicsGL::bindTexture(5);
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::bindTexture(9);
        // What the texture manager writes on a memory warning.
        GraphicsGL::State& state = GraphicsGL::getState();
        // getState returns a reference to the live record, so these writes change what the setters
        // compare against without sending anything to GL.
        state.textures[0].boundTexture = 0;
        state.textures[1].boundTexture = 0;
        state.activeTextureUnit = 0;
        counter.clear();
        // The record already says 0, so this bind is skipped. Texture 9 was the last one bound on
        // unit 0, yet it is sent again because the record no longer says so.
        GraphicsGL::bindTexture(0);
        EXPECT_EQ(counter.count("BindTexture"), 0);
        GraphicsGL::bindTexture(9);
        EXPECT_EQ(counter.countExactly(call("BindTexture", GL_TEXTURE_2D, 9)), 1);
    });
}

TEST(GraphicsGL, DeletingATextureForgetsItsBinding)
{
    GLCallCounter counter;
    onFreshRecord([&] {
        GraphicsGL::bindTexture(3);
        GraphicsGL::deleteTexture(3);
        counter.clear();
        // GL may hand name 3 to the next texture; binding it must reach GL.
        GraphicsGL::bindTexture(3);
        EXPECT_EQ(counter.countExactly(call("BindTexture", GL_TEXTURE_2D, 3)), 1);
        GraphicsGL::bindTexture(3);
        EXPECT_EQ(counter.count("BindTexture"), 1);
    });
    // A deletion on another thread makes this thread's record bind again too.
    onFreshRecord([&] {
        GraphicsGL::bindTexture(4);
        // The deleted name 11 has nothing to do with texture 4, so the rebind doesn't depend on
        // the names matching. Joining at once puts the deletion before the bind below.
        std::thread([] { GraphicsGL::deleteTexture(11); }).join();
        counter.clear();
        GraphicsGL::bindTexture(4);
        EXPECT_EQ(counter.count("BindTexture"), 1);
    });
}

TEST(GraphicsGL, ClientStatesFramebufferAndViewport)
{
    GLCallCounter counter;
    onFreshRecord([&] {
        GraphicsGL::getState();
        counter.clear();
        GraphicsGL::enableVertexClientState();
        GraphicsGL::enableVertexClientState();
        GraphicsGL::enableColorClientState();
        GraphicsGL::disableColorClientState();
        GraphicsGL::disableColorClientState();
        // The two are one for the vertex array and one for the colour array; the repeated vertex
        // call is dropped.
        EXPECT_EQ(counter.count("EnableClientState"), 2);
        EXPECT_EQ(counter.countExactly(call("DisableClientState", GL_COLOR_ARRAY)), 1);

        GraphicsGL::bindFramebuffer(0);
        EXPECT_EQ(counter.count("BindFramebufferOES"), 0);
        GraphicsGL::bindFramebuffer(2);
        // The shell's write on suspension makes the next bind of the same framebuffer reach GL.
        GraphicsGL::getState().boundFramebuffer = -1;
        GraphicsGL::bindFramebuffer(2);
        // One for the first bind of 2 and one for the bind after -1 was written. The bind of 0
        // sent nothing because a fresh record already holds 0.
        EXPECT_EQ(counter.countExactly(call("BindFramebufferOES", GL_FRAMEBUFFER_OES, 2)), 2);

        // The viewport is logged only when it changes, so the log shows the cache at work as well
        // as the call count: the second, equal call leaves the log empty.
        const std::string first = loggedDuring([] { GraphicsGL::setViewport(1, 2, 30, 40); });
        EXPECT_NE(first.find("[Kelvane] VERBOSE:viewport 1,2 30,40\n"), std::string::npos);
        const std::string second = loggedDuring([] { GraphicsGL::setViewport(1, 2, 30, 40); });
        EXPECT_EQ(second, "");
        EXPECT_EQ(counter.count("Viewport"), 1);
    });
}

TEST(GraphicsGL, TextureEnvironmentModes)
{
    GLCallCounter counter;
    onFreshRecord([&] {
        GraphicsGL::getState();
        counter.clear();
        // A fresh record is already in modulate mode, so nothing is sent.
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        EXPECT_TRUE(counter.calls().empty());

        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_ADDITIVE);
        // Additive mode sets up the combiner: RGB is primary colour plus texture, while alpha is
        // still their product. The order of the calls is checked too.
        const std::vector<std::string> additive = {
            call("TexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE),
            call("TexEnvi", GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD),
            call("TexEnvi", GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR),
            call("TexEnvi", GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE),
            call("TexEnvi", GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR),
            call("TexEnvi", GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR),
            call("TexEnvi", GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE),
            call("TexEnvi", GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PRIMARY_COLOR),
            call("TexEnvi", GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_TEXTURE),
            call("TexEnvi", GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA),
            call("TexEnvi", GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA),
        };
        EXPECT_EQ(counter.calls(), additive);
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_ADDITIVE);
        // The size is still 11, so setting the same mode again sent nothing.
        EXPECT_EQ(counter.calls().size(), additive.size());

        counter.clear();
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        // Going back takes a single call, because GL ignores the combiner settings while the mode
        // isn't GL_COMBINE.
        EXPECT_EQ(counter.calls(), std::vector<std::string>{call("TexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)});
    });
}

TEST(GraphicsGL, ErrorHelpers)
{
    GLCallCounter counter;
    onFreshRecord([&] {
        EXPECT_EQ(loggedDuring([] { EXPECT_EQ(GraphicsGL::checkForError("tag", nullptr, nullptr), 0u); }), "");

        counter.pushError(GL_INVALID_ENUM);
        std::string text;
        // The code is both returned and logged, in hexadecimal: 0x500 appears as [500]. The null
        // second argument appears as (nil).
        text = loggedDuring([] { EXPECT_EQ(GraphicsGL::checkForError("draw", nullptr, "while drawing"), 0x500u); });
        const std::string separator = "[Kelvane] DEBUG:" + std::string(90, '#') + "\n";
        EXPECT_EQ(text, separator + "[Kelvane] DEBUG:OpenGL error( draw[ (nil) ] ): Invalid enum [500]\n\twhile drawing" +
                            separator);

        // The two marker lines are logged even when there is no error to clear.
        EXPECT_EQ(loggedDuring([] { GraphicsGL::clearErrorStack(); }),
                  "[GraphicsGL::ClearErrorStack] DEBUG:\t--->\n[GraphicsGL::ClearErrorStack] DEBUG:\t<---\n");

        // One clearErrorStack call must drain both errors. A code without a known name is logged
        // as Unknown with its hexadecimal value, and the final check finds nothing left.
        counter.pushError(GL_OUT_OF_MEMORY);
        counter.pushError(0x1234);
        text = loggedDuring([] { GraphicsGL::clearErrorStack(); });
        EXPECT_NE(text.find("OpenGL error( UNTAGGED[ (nil) ] ): Out of memory [505]"), std::string::npos);
        EXPECT_NE(text.find("OpenGL error( UNTAGGED[ (nil) ] ): Unknown [1234]"), std::string::npos);
        EXPECT_EQ(GraphicsGL::checkForError("after", nullptr, nullptr), 0u);
    });
}
