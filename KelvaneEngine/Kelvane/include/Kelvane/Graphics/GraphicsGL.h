#pragma once

#include <Kelvane/Graphics/GLTypes.h>

namespace Kelvane
{
    /// How a vertex colour meets the texture colour; every batched draw call takes one.
    enum VertexColorBlendMode : int
    {
        VCBM_MODULATE = 0, ///< fragment = texture colour x vertex colour
        VCBM_ADDITIVE = 1  ///< RGB = vertex RGB + texture RGB, alpha = vertex alpha x texture alpha
    };

    /// Static facade over the fixed-function GL state the engine touches. Every setter compares with a cached
    /// record of what GL was last told and calls GL only on a difference. GL calls go through `gl()`.
    class GraphicsGL
    {
    public:
        /// The cached GL state. Its fields are open: some callers write them directly to force the next call
        /// through (the texture manager's memory warning, the shell on suspension).
        struct State
        {
            struct Texture
            {
                bool texturingEnabled = false;
                bool textureCoordArrayEnabled = false;
                GLuint boundTexture = 0;
                VertexColorBlendMode textureEnvironmentMode = VCBM_MODULATE;
            };

            bool vertexArrayEnabled = false;
            bool colorArrayEnabled = false;
            bool blendingEnabled = false;
            // GL's own defaults (GL_ONE, GL_ZERO): the flush turns blending on with the cached factors, so a
            // record that started from (GL_ZERO, GL_ZERO) would draw everything transparent black until some
            // caller chose factors.
            GLenum blendSourceFactor = 1;
            GLenum blendDestinationFactor = 0;
            int activeTextureUnit = 0;
            Texture textures[2];
            int viewportX = 0;
            int viewportY = 0;
            int viewportWidth = 0;
            int viewportHeight = 0;
            int boundFramebuffer = 0;

            /// Puts GL into the state the fresh record describes (needs a current context).
            State();

            /// Where the texture-deletion counter stood when this record last checked it.
            unsigned seenTextureDeletions = 0;
            /// The context the record describes, as the engine's context code names it; null when not known.
            const void* context = nullptr;
        };

        struct Extensions
        {
            bool mappedBuffers = false;   ///< "GL_OES_mapbuffer"
            bool renderToTexture = false; ///< "GL_OES_framebuffer_object"
        };

        /// The state record of the calling thread's context, built (resetting GL) on first use.
        static State& getState();
        /// For the engine's context code, right after it made `context` current on the calling thread: when the
        /// thread's record describes another context (or none), the record starts again from GL's defaults, GL is
        /// put into them on both texture units, and the viewport and framebuffer are read back from GL.
        static void contextMadeCurrent(const void* context);
        /// For the engine's context code when the calling thread gives its context up: the record no longer
        /// knows what GL holds, so the next contextMadeCurrent starts it again.
        static void contextReleased();

        /// The extension record, detected (and each extension logged) on first use; needs a current context.
        static const Extensions& getExtensions();

        /// glEnable / glDisable(GL_BLEND) on a change.
        static void setBlending(bool on);
        /// setBlending(on), then, only when on, glBlendFunc(src, dst) if either factor differs.
        static void setAlphaBlending(bool on, GLenum src, GLenum dst);
        /// Selects texture unit 0 or 1 for server and client state.
        static void setActiveTexture(int unit);
        /// GL_TEXTURE_2D on the active unit.
        static void setTextureEnabled(bool on);
        /// Binds `name` to GL_TEXTURE_2D on the active unit.
        static void bindTexture(GLuint name);
        static void enableTextureClientState();
        static void disableTextureClientState();
        static void enableVertexClientState();
        static void disableVertexClientState();
        static void enableColorClientState();
        static void disableColorClientState();
        /// The texture environment of the active unit (eleven glTexEnvi calls to switch to VCBM_ADDITIVE).
        static void setTextureEnvironmentMode(VertexColorBlendMode mode);
        /// glViewport in pixels, logged at VERBOSE, on a change.
        static void setViewport(int x, int y, int w, int h);
        /// glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb) on a change.
        static void bindFramebuffer(int fb);

        /// Deletes a GL texture and forgets it wherever a state record has it bound, so that a new texture
        /// that GL gives the same name is bound again. Use this rather than glDeleteTextures.
        static void deleteTexture(GLuint name);

        /// GL_MAX_TEXTURE_SIZE in pixels, asked of GL while the cached value is 0 or below (needs a context);
        /// an answer from GL is also written to PlatformManager::mDeviceMaxTextureSize.
        static int getDeviceMaxTexSize();
        /// Sets the cached GL_MAX_TEXTURE_SIZE (and the platform manager's copy) back to 0, so the next query
        /// asks GL again (after a context change).
        static void forgetDeviceMaxTexSize();

        /// Logs a pending GL error with `tag`, `object` and `extra` (may be null); returns the code, 0 for none.
        static GLenum checkForError(const char* tag, void* object, const char* extra);
        /// Logs and drops every pending GL error.
        static void clearErrorStack();
    };
}
