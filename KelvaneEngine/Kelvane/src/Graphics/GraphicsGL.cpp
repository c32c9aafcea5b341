/*
 * Remembers the GL state of each thread's context and passes a change on to GL when it differs
 * from the record. This works as long as the recorded state is changed through these methods: a
 * direct GL call would leave the record stale and a later change could be skipped.
 * contextMadeCurrent() has to follow a context switch, to bring record and context back into
 * agreement. Texture deletions are shared between threads through a counter that bindTexture()
 * checks. Extension flags, the texture size limit and error logging are kept here as well.
 */
#include <Kelvane/Graphics/GraphicsGL.h>

#include <atomic>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // Counts texture deletions on every thread. A record that sees the count move forgets its bound names:
        // GL hands a deleted name out again, and another context may still have the old texture bound.
        std::atomic<unsigned> gTextureDeletions{0};

        // Cannot be a name GL gives out, so the next bind of any name reaches GL.
        const GLuint UNKNOWN_TEXTURE = 0xFFFFFFFFu;

        std::atomic<int>& maxTextureSizeCache()
        {
            // Zero means not asked yet.
            static std::atomic<int> MAX_DIM_ALLOWED_FOR_TEX_2D{0};
            return MAX_DIM_ALLOWED_FOR_TEX_2D;
        }

        const char* errorName(GLenum code)
        {
            switch (code)
            {
            case 0x500: return "Invalid enum";
            case 0x501: return "Invalid value";
            case 0x502: return "Invalid operation";
            case 0x503: return "Stack overflow";
            case 0x504: return "Stack underflow";
            case 0x505: return "Out of memory";
            default: return "Unknown";
            }
        }

        void setCapability(GLenum cap, bool on)
        {
            // Goes straight to GL without touching the record, so callers update their field
            // themselves.
            if (on)
                gl().Enable(cap);
            else
                gl().Disable(cap);
        }

        void setClientState(GLenum array, bool on)
        {
            if (on)
                gl().EnableClientState(array);
            else
                gl().DisableClientState(array);
        }

        // Declared ahead because getExtensions() uses it before the definition further down.
        GraphicsGL::Extensions detectExtensions();

        // The active unit to the values a texture-unit record starts with.
        void resetActiveTextureUnit()
        {
            gl().Disable(GL_TEXTURE_2D);
            // The coordinate array belongs to the client-active unit and the other settings here
            // to the active one, so both selectors must point at the same unit before this is
            // called.
            gl().DisableClientState(GL_TEXTURE_COORD_ARRAY);
            gl().BindTexture(GL_TEXTURE_2D, 0);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }
    }

    GraphicsGL::State::State()
    {
        // Constructing a record issues GL calls, so the thread needs a current context by then.
        // They force the context to the values the record assumes instead of reading them back.
        gl().Disable(GL_BLEND);
        gl().BlendFunc(GL_ONE, GL_ZERO);
        gl().DisableClientState(GL_VERTEX_ARRAY);
        gl().DisableClientState(GL_NORMAL_ARRAY);
        gl().DisableClientState(GL_COLOR_ARRAY);
        gl().ActiveTexture(GL_TEXTURE0);
        gl().ClientActiveTexture(GL_TEXTURE0);
        gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Unit 0 to the values its record starts with; unit 1 is still at GL's defaults, which match its record.
        resetActiveTextureUnit();
        // The record starts with nothing bound, so deletions from before this point do not concern
        // it.
        seenTextureDeletions = gTextureDeletions.load();
    }

    GraphicsGL::State& GraphicsGL::getState()
    {
        // One record per thread: each thread of the engine has its own context current (the main one, or the
        // loading thread's shared one), and GL state such as bindings belongs to the context.
        thread_local State state;
        return state;
    }

    void GraphicsGL::contextMadeCurrent(const void* context)
    {
        State& state = getState();
        // The pointer serves purely as an identity. For the same context the record still holds,
        // and resetting would throw away valid state; null goes through the full reset.
        if (state.context == context && context != nullptr)
            return;
        // Building the temporary record resets the real context, and the assignment then replaces
        // the old record. The context field has to be set afterwards, or it would be overwritten.
        state = State();
        state.context = context;
        // A context used before may hold anything on unit 1 too; a fresh one is at the defaults already.
        gl().ActiveTexture(GL_TEXTURE1);
        gl().ClientActiveTexture(GL_TEXTURE1);
        resetActiveTextureUnit();
        // Back to unit 0, which the new record takes as the active one.
        gl().ActiveTexture(GL_TEXTURE0);
        gl().ClientActiveTexture(GL_TEXTURE0);
        // Viewport and framebuffer are read rather than reset, because the right values depend on
        // the surface and cannot be assumed.
        GLint viewport[4] = {0, 0, 0, 0};
        gl().GetIntegerv(GL_VIEWPORT, viewport);
        state.viewportX = viewport[0];
        state.viewportY = viewport[1];
        state.viewportWidth = viewport[2];
        state.viewportHeight = viewport[3];
        GLint framebuffer = 0;
        // Asked only where the framebuffer extension's entry points exist (an unknown name would leave a GL error).
        if (gl().BindFramebufferOES)
            gl().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
        state.boundFramebuffer = framebuffer;
    }

    void GraphicsGL::contextReleased()
    {
        // Makes the next contextMadeCurrent() do a full reset even for the same pointer, since the
        // context may be changed elsewhere in the meantime.
        getState().context = nullptr;
    }

    const GraphicsGL::Extensions& GraphicsGL::getExtensions()
    {
        // Detected once for the whole process, so the first call needs a current context. Without
        // one GL returns no string, nothing is detected, and that result stays.
        static const Extensions extensions = detectExtensions();
        return extensions;
    }

    namespace
    {
        GraphicsGL::Extensions detectExtensions()
        {
            GraphicsGL::Extensions extensions;
            const GLubyte* text = gl().GetString(GL_EXTENSIONS);
            const std::string all = text ? reinterpret_cast<const char*>(text) : "";
            // Whole names are compared, so a longer extension name that merely contains one of
            // these does not match.
            for (const std::string& name : StringHelper::split(all, ' '))
            {
                Logger::printf("Kelvane", Logger::DEBUG, "%s\n", name.c_str());
                if (name == "GL_OES_mapbuffer")
                {
                    extensions.mappedBuffers = true;
                    Logger::printf("Kelvane", Logger::DEBUG, "got mapped buffers.\n");
                }
                if (name == "GL_OES_framebuffer_object")
                {
                    extensions.renderToTexture = true;
                    Logger::printf("Kelvane", Logger::DEBUG, "got RTT support.\n");
                }
            }
            return extensions;
        }
    }

    void GraphicsGL::setBlending(bool on)
    {
        State& state = getState();
        if (state.blendingEnabled == on)
            return;
        state.blendingEnabled = on;
        setCapability(GL_BLEND, on);
    }

    void GraphicsGL::setAlphaBlending(bool on, GLenum src, GLenum dst)
    {
        setBlending(on);
        // Switching off leaves the factors alone, in GL and in the record. Switching on again with
        // the same pair then costs one Enable and no BlendFunc.
        if (!on)
            return;
        State& state = getState();
        if (state.blendSourceFactor == src && state.blendDestinationFactor == dst)
            return;
        state.blendSourceFactor = src;
        state.blendDestinationFactor = dst;
        gl().BlendFunc(src, dst);
    }

    void GraphicsGL::setActiveTexture(int unit)
    {
        State& state = getState();
        // The unit indexes the record's texture entries without a range check, and the resets here
        // cover units 0 and 1.
        if (state.activeTextureUnit == unit)
            return;
        state.activeTextureUnit = unit;
        // Server and client selectors move together, so one recorded number describes both.
        gl().ActiveTexture(GL_TEXTURE0 + unit);
        gl().ClientActiveTexture(GL_TEXTURE0 + unit);
    }

    void GraphicsGL::setTextureEnabled(bool on)
    {
        // Texturing is a setting of the unit, so the record is looked up by the active unit and
        // the other unit keeps its own value.
        State::Texture& unit = getState().textures[getState().activeTextureUnit];
        if (unit.texturingEnabled == on)
            return;
        unit.texturingEnabled = on;
        setCapability(GL_TEXTURE_2D, on);
    }

    void GraphicsGL::bindTexture(GLuint name)
    {
        State& state = getState();
        const unsigned deletions = gTextureDeletions.load(std::memory_order_relaxed);
        // Suppose this thread has name 5 bound while another deletes it and GL gives 5 to a new
        // texture. The record would still say 5 and the bind would be skipped, leaving the old
        // texture in use. The moved counter turns the record into the unknown name first, so the
        // bind goes through. This must happen before the comparison below.
        if (state.seenTextureDeletions != deletions)
        {
            state.seenTextureDeletions = deletions;
            state.textures[0].boundTexture = UNKNOWN_TEXTURE;
            // Both units are forgotten, because the counter does not say which name was deleted.
            state.textures[1].boundTexture = UNKNOWN_TEXTURE;
        }
        State::Texture& unit = state.textures[state.activeTextureUnit];
        if (unit.boundTexture == name)
            return;
        unit.boundTexture = name;
        gl().BindTexture(GL_TEXTURE_2D, name);
    }

    void GraphicsGL::enableTextureClientState()
    {
        State::Texture& unit = getState().textures[getState().activeTextureUnit];
        // The array is tracked per unit, unlike the vertex and colour arrays, which have one flag
        // for the context.
        if (unit.textureCoordArrayEnabled)
            return;
        unit.textureCoordArrayEnabled = true;
        setClientState(GL_TEXTURE_COORD_ARRAY, true);
    }

    void GraphicsGL::disableTextureClientState()
    {
        State::Texture& unit = getState().textures[getState().activeTextureUnit];
        if (!unit.textureCoordArrayEnabled)
            return;
        unit.textureCoordArrayEnabled = false;
        setClientState(GL_TEXTURE_COORD_ARRAY, false);
    }

    void GraphicsGL::enableVertexClientState()
    {
        State& state = getState();
        // While an array is enabled, a draw reads from its pointer, so a valid pointer has to be
        // set before the next draw.
        if (state.vertexArrayEnabled)
            return;
        state.vertexArrayEnabled = true;
        setClientState(GL_VERTEX_ARRAY, true);
    }

    void GraphicsGL::disableVertexClientState()
    {
        State& state = getState();
        if (!state.vertexArrayEnabled)
            return;
        state.vertexArrayEnabled = false;
        setClientState(GL_VERTEX_ARRAY, false);
    }

    void GraphicsGL::enableColorClientState()
    {
        State& state = getState();
        if (state.colorArrayEnabled)
            return;
        state.colorArrayEnabled = true;
        setClientState(GL_COLOR_ARRAY, true);
    }

    void GraphicsGL::disableColorClientState()
    {
        State& state = getState();
        if (!state.colorArrayEnabled)
            return;
        state.colorArrayEnabled = false;
        setClientState(GL_COLOR_ARRAY, false);
    }

    void GraphicsGL::setTextureEnvironmentMode(VertexColorBlendMode mode)
    {
        State::Texture& unit = getState().textures[getState().activeTextureUnit];
        if (unit.textureEnvironmentMode == mode)
            return;
        unit.textureEnvironmentMode = mode;
        // Additive mode adds vertex and texture colour, capped at 1, and multiplies the alphas.
        // Vertex red 0.5 with texture red 0.75 gives 1.0, where modulating gives 0.375; alpha 0.5
        // with 0.75 gives 0.375 in both modes. Any other mode value ends up as plain modulation.
        if (mode == VCBM_ADDITIVE)
        {
            gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            // Alpha needs its own function: added alphas would make transparent parts of the
            // texture as opaque as the vertex colour.
            gl().TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_TEXTURE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
        }
        else
        {
            // The combine settings stay as they were: they only count under GL_COMBINE.
            gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }
    }

    void GraphicsGL::setViewport(int x, int y, int w, int h)
    {
        State& state = getState();
        // One differing value is enough to send the whole rectangle.
        if (state.viewportX == x && state.viewportY == y && state.viewportWidth == w && state.viewportHeight == h)
            return;
        state.viewportX = x;
        state.viewportY = y;
        state.viewportWidth = w;
        state.viewportHeight = h;
        gl().Viewport(x, y, w, h);
        Logger::printf("Kelvane", Logger::VERBOSE, "viewport %d,%d %d,%d\n", x, y, w, h);
    }

    void GraphicsGL::bindFramebuffer(int fb)
    {
        State& state = getState();
        if (state.boundFramebuffer == fb)
            return;
        state.boundFramebuffer = fb;
        // Needs the framebuffer extension's entry point. Without the extension, callers must stay
        // with the framebuffer already recorded.
        gl().BindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(fb));
    }

    void GraphicsGL::deleteTexture(GLuint name)
    {
        State& state = getState();
        gl().DeleteTextures(1, &name);
        // GL unbinds a deleted texture from the current context; the record follows. Other threads' records
        // learn of it through the counter at their next bind.
        for (State::Texture& unit : state.textures)
        {
            // Without this the record would claim a binding that GL has dropped, and a new texture
            // given the same name would not be bound.
            if (unit.boundTexture == name)
                unit.boundTexture = 0;
        }
        // Counted after the deletion. If it were counted before, another thread could take in the
        // new count and then record the old texture under this name again. This thread's next bind
        // sees the change too and goes to GL once more than strictly needed.
        gTextureDeletions.fetch_add(1);
    }

    int GraphicsGL::getDeviceMaxTexSize()
    {
        std::atomic<int>& cache = maxTextureSizeCache();
        // If GL writes nothing, the size stays 0 and the next call asks again. Two threads
        // arriving together may both ask, which does no more than store the answer twice.
        if (cache.load() <= 0)
        {
            GLint size = 0;
            gl().GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            cache.store(size);
            PlatformManager::getInstancePtr()->mDeviceMaxTextureSize = size;
        }
        return cache.load();
    }

    void GraphicsGL::forgetDeviceMaxTexSize()
    {
        // Both copies go back to zero, so the next getDeviceMaxTexSize() asks the context that is
        // current then.
        maxTextureSizeCache().store(0);
        PlatformManager::getInstancePtr()->mDeviceMaxTextureSize = 0;
    }

    GLenum GraphicsGL::checkForError(const char* tag, void* object, const char* extra)
    {
        // Reading an error also clears it, so a second check does not report the same one. The
        // object is just printed as an address, and tag must not be null because it goes to %s.
        const GLenum code = gl().GetError();
        if (code == GL_NO_ERROR)
            return 0;
        const std::string separator = std::string(90, '#') + "\n";
        Logger::printf("Kelvane", Logger::DEBUG, "%s", separator.c_str());
        // A null extra takes the shorter format, as it cannot be passed to %s.
        if (extra)
            Logger::printf("Kelvane", Logger::DEBUG, "OpenGL error( %s[ %p ] ): %s [%x]\n\t%s", tag, object,
                           errorName(code), code, extra);
        else
            Logger::printf("Kelvane", Logger::DEBUG, "OpenGL error( %s[ %p ] ): %s [%x]", tag, object,
                           errorName(code), code);
        Logger::printf("Kelvane", Logger::DEBUG, "%s", separator.c_str());
        return code;
    }

    void GraphicsGL::clearErrorStack()
    {
        Logger::printf("GraphicsGL::ClearErrorStack", Logger::DEBUG, "\t--->\n");
        // GL can hold several error flags and returns one per call, so this repeats until none is
        // left. Errors from earlier calls are logged on the way and do not get blamed on the next
        // tagged check.
        while (checkForError("UNTAGGED", nullptr, nullptr) != 0)
        {
        }
        Logger::printf("GraphicsGL::ClearErrorStack", Logger::DEBUG, "\t<---\n");
    }
}
