/*
 * Draws a simulation's fluids with OpenGL ES 1.1, straight to the screen or through a fluid target
 * composited over it. Each pass rewrites a fluid's vertices on the CPU, uploads them and draws
 * them as one strip, while mTargetBounds gathers the area covered. For liquids on targets, a
 * refraction grid built from particle density comes first, then the background it samples, the
 * fill, the refraction and the outline. Liquids and clouds share the fluid target, and
 * mFluidTargetDirty carries the pixels to clear from one use to the next. The simulation's drawing
 * members create the renderer on demand and forward to it.
 */
#include <Pondle/Fluids/FluidRenderer.h>

#include <algorithm>
#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/QuadHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Core/BatchDepth.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::GraphicsGL;
    using Kelvane::PositionTextureColorVert2D;
    using Kelvane::SpriteBatch;
    using Kelvane::Vector2;
    using Kelvane::gl;
    using namespace PondleConstants;

    // An angle in radians, shared by all renderers, so the wobble carries on where it was when a
    // renderer is replaced.
    float FluidRenderer::sRefractionPhase = 0.0f;

    namespace
    {
        // Drawing order within a pass: a later fluid is blended onto the earlier ones.
        const int LIQUIDS[] = {FT_Water, FT_Steam, FT_AcidWater};
        const int CLOUDS[] = {FT_Cloud, FT_CloudWater};
        constexpr int LIQUID_COUNT = 3;
        constexpr int CLOUD_COUNT = 2;

        constexpr GLsizei STRIDE = sizeof(PositionTextureColorVert2D);
        // Trail entries a teardrop reaches back over: longer where the fluids are drawn straight to the screen.
        constexpr int DIRECT_TRAIL_INDEX = 7;
        constexpr int TARGET_TRAIL_INDEX = 3;
        // How much of the texture rectangle the refraction wobble moves, and how density turns into brightness.
        constexpr float WOBBLE = 0.01f;
        constexpr float BRIGHTNESS_PER_DENSITY_SQUARED = 10.0f;
        // Texels of the fluid target composited round what its passes drew, for the linear filter's reach.
        constexpr float COMPOSITE_MARGIN_TEXELS = 2.0f;
        // Pixels a scissored clear or fill reaches round its box: rasterised edges stay within one.
        constexpr int SCISSOR_MARGIN_PIXELS = 1;

        // While a buffer is bound, GL reads the pointer argument of the vertex calls as a byte
        // offset into that buffer.
        const void* offsetPointer(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

        // A texture's picture as a texture rectangle.
        Kelvane::Rect pictureRect(const Kelvane::Texture& texture)
        {
            const Vector2& low = texture.getMinUV();
            const Vector2& high = texture.getMaxUV();
            return Kelvane::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
        }

        // Limits the bound target's clears and draws to a box of its pixels, grown to whole pixels plus a margin
        // and kept within the target (to nothing for a box that is not valid), and puts the caller's scissor back
        // after.
        class TargetScissor
        {
        public:
            // The caller's state is read before anything is changed, since the destructor needs it
            // to put things back.
            TargetScissor(const Kelvane::RenderTexture2D& target, const Kelvane::AABB& pixels)
            {
                gl().GetIntegerv(GL_SCISSOR_TEST, &mWasOn);
                gl().GetIntegerv(GL_SCISSOR_BOX, mPrevious);
                // Both ends are rounded outward and then clamped: on a target 100 wide, 10.4 to
                // 20.2 becomes 9 to 22, a width of 13. A box wholly outside, such as 120 to 130,
                // clamps to 100 at both ends and gets width 0, so a valid box cannot produce a
                // negative size, which GL rejects.
                const auto low = [](float p, int size) {
                    return std::min(size, std::max(0, static_cast<int>(std::floor(p)) - SCISSOR_MARGIN_PIXELS));
                };
                const auto high = [](float p, int size) {
                    return std::min(size, std::max(0, static_cast<int>(std::ceil(p)) + SCISSOR_MARGIN_PIXELS));
                };
                gl().Enable(GL_SCISSOR_TEST);
                if (!pixels.isValid())
                {
                    // With the test enabled, an empty scissor box stops clears as well as draws.
                    gl().Scissor(0, 0, 0, 0);
                    return;
                }
                const int width = static_cast<int>(target.getRealSize().x);
                const int height = static_cast<int>(target.getRealSize().y);
                const int x = low(pixels.min.x, width);
                const int y = low(pixels.min.y, height);
                gl().Scissor(x, y, high(pixels.max.x, width) - x, high(pixels.max.y, height) - y);
            }
            ~TargetScissor()
            {
                // The box is restored even if the test was off, because GL keeps it as separate
                // state that a later Enable would use.
                gl().Scissor(mPrevious[0], mPrevious[1], mPrevious[2], mPrevious[3]);
                if (!mWasOn)
                    gl().Disable(GL_SCISSOR_TEST);
            }
            // A copy would restore the saved scissor a second time, possibly over state set since.
            TargetScissor(const TargetScissor&) = delete;
            TargetScissor& operator=(const TargetScissor&) = delete;

        private:
            GLint mWasOn = 0;
            GLint mPrevious[4] = {};
        };

        // A target's whole picture, in its pixels.
        Kelvane::AABB wholeTarget(const Kelvane::RenderTexture2D& target)
        {
            return Kelvane::AABB(Vector2(0.0f, 0.0f), target.getRealSize());
        }

        // Where a world rectangle lands on a target whose picture spans the camera rectangle, in its pixels.
        Kelvane::AABB targetPixels(const Kelvane::RenderTexture2D& target, const Kelvane::AABB& world,
                                   const Vector2& cameraCentre, const Vector2& cameraSize)
        {
            // With the camera at 0, 0 and 20 by 10 in size, on a target of 200 by 100, the world
            // point 5, 0 lands on pixel 150, 50. There is no vertical flip, as pixel rows count
            // from the bottom. Neither camera size may be 0.
            const Vector2 bottomLeft = cameraCentre - cameraSize * 0.5f;
            const Vector2 scale(target.getRealSize().x / cameraSize.x, target.getRealSize().y / cameraSize.y);
            const auto pixel = [&](const Vector2& p) {
                return Vector2((p.x - bottomLeft.x) * scale.x, (p.y - bottomLeft.y) * scale.y);
            };
            return Kelvane::AABB(pixel(world.min), pixel(world.max));
        }

        // Clears the bound target to transparent within `pixels`; a box that is not valid clears nothing.
        void clearTargetPixels(const Kelvane::RenderTexture2D& target, const Kelvane::AABB& pixels)
        {
            if (!pixels.isValid())
                return;
            TargetScissor scissor(target, pixels);
            gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            gl().Clear(GL_COLOR_BUFFER_BIT);
        }

        Color brightness(float densitySum)
        {
            // The square keeps thin fluid dark: a sum of 0.3 gives 0.9, which truncates to 0,
            // while 2 gives 40 and 5 gives 250. The limit is tested on the float because
            // converting one too large for an int is undefined.
            const float value = BRIGHTNESS_PER_DENSITY_SQUARED * densitySum * densitySum;
            const int level = value >= 255.0f ? 255 : static_cast<int>(value);
            return Color(level, level, level, 0);
        }
    }

    // Needs a current GL context and particle sets that already have their capacity, as the vertex
    // buffers are sized from it here. The simulation is held by reference and must outlive the
    // renderer.
    FluidRenderer::FluidRenderer(FluidSimulation& simulation) : mSimulation(simulation)
    {
        mRefractionVertices.reserve(REFRACTION_VERTICES);
        // Six indices for each cell is the most the list can need, when every cell is bright.
        mRefractionIndices.reserve(REFRACTION_ROWS * REFRACTION_COLUMNS * 6);
        _setupRenderTextureBuffer();
        _initVertexBuffers();
    }

    // The buffers are deleted through GL, so the context that made them must still be current.
    FluidRenderer::~FluidRenderer()
    {
        _deleteVertexBuffers();
    }

    // Liquids need both targets, so one without a framebuffer sends all drawing, clouds included,
    // straight to the screen.
    bool FluidRenderer::usesRenderTargets() const
    {
        return mFluidTarget && mBackgroundTarget && mFluidTarget->getFramebuffer() != 0 &&
               mBackgroundTarget->getFramebuffer() != 0;
    }

    // The index names the tail's trail entry and half of it the middle's: 7 reaches entries 7 and
    // 3, and 3 reaches 3 and 1. It must stay below TRAIL_LENGTH.
    int FluidRenderer::_trailIndex() const
    {
        return mMemoryClass < RENDER_TARGET_MEMORY_CLASS ? DIRECT_TRAIL_INDEX : TARGET_TRAIL_INDEX;
    }

    // ---------------------------------------------------------------------------------------------------------
    // GL objects

    void FluidRenderer::_setupRenderTextureBuffer()
    {
        // Both targets are dropped first, so that each early return below leaves the renderer
        // drawing directly.
        mFluidTarget = Kelvane::SharedPtr<Kelvane::RenderTexture2D>();
        mBackgroundTarget = Kelvane::SharedPtr<Kelvane::RenderTexture2D>();
        mMemoryClass = Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass;
        if (mMemoryClass < RENDER_TARGET_MEMORY_CLASS)
            return;
        const int screenWidth = static_cast<int>(Kelvane::ScreenCoord::sScreenSize.x);
        const int screenHeight = static_cast<int>(Kelvane::ScreenCoord::sScreenSize.y);
        const bool fullSize = mMemoryClass >= FULL_SIZE_TARGET_MEMORY_CLASS;
        // A screen of 1280 by 720 gives a fluid target of 640 by 360 in the half-size class, and
        // the background target is half of that again, 320 by 180.
        const int width = fullSize ? screenWidth : static_cast<int>(static_cast<float>(screenWidth) * 0.5f);
        const int height = fullSize ? screenHeight : static_cast<int>(static_cast<float>(screenHeight) * 0.5f);
        // The background target halves these sizes with integer division, so a side of 1 would
        // become 0.
        if (width < 2 || height < 2)
        {
            Kelvane::Logger::printf("TRV", Kelvane::Logger::WARN,
                                    "FluidSimulation::setupRenderTexture() - screen of %d x %d has no room for "
                                    "render targets; drawing fluids directly\n",
                                    screenWidth, screenHeight);
            return;
        }
        Kelvane::Logger::printf("TRV", Kelvane::Logger::DEBUG,
                                "FluidSimulation::setupRenderTexture() - pre gl error check\n");
        GraphicsGL::checkForError("UNTAGGED", nullptr, nullptr);
        // Clamped, so that the composite's and the refraction's edges do not wrap around.
        const Kelvane::TextureSettings settings(Kelvane::TextureSettings::DEFAULT_FLAGS);
        mFluidTarget = Kelvane::createRenderTexture2D(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                      settings, Kelvane::TIMC_R4G4B4A4);
        mBackgroundTarget = Kelvane::createRenderTexture2D(static_cast<unsigned>(width / 2),
                                                           static_cast<unsigned>(height / 2), settings,
                                                           Kelvane::TIMC_R4G4B4A4);
        // A new target holds whatever its memory held: its first clear is whole.
        mFluidTargetDirty = wholeTarget(*mFluidTarget);
        // This is not fatal: the draw methods ask usesRenderTargets each time and take the direct
        // path.
        if (!usesRenderTargets())
            Kelvane::Logger::printf("TRV", Kelvane::Logger::ERROR,
                                    "FluidSimulation::setupRenderTexture() - no framebuffer; drawing fluids directly\n");
    }

    // Runs after construction and again for a new context. Each fluid gets a CPU array and a GL
    // buffer of the same size, enough for every slot of its pool: 500 slots make 5000 vertices.
    // The fill writes without a bounds check, so a pool must not grow after this.
    void FluidRenderer::_initVertexBuffers()
    {
        for (int type = 0; type < FT_Count; ++type)
        {
            DrawBuffer& b = mBuffers[type];
            const size_t capacity = static_cast<size_t>(mSimulation.getParticlesForFluid(type).mCapacity) *
                                    FluidParticleSet::VERTICES_PER_PARTICLE;
            b.vertices.assign(capacity, PositionTextureColorVert2D());
            b.count = 0;
            gl().GenBuffers(1, &b.buffer);
            gl().BindBuffer(GL_ARRAY_BUFFER, b.buffer);
            // Null data reserves the storage without filling it; the first pass sends the
            // vertices.
            gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * STRIDE), nullptr, GL_DYNAMIC_DRAW);
        }
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    }

    void FluidRenderer::_deleteVertexBuffers()
    {
        for (DrawBuffer& b : mBuffers)
        {
            if (b.buffer != 0)
                gl().DeleteBuffers(1, &b.buffer);
            // A name of 0 marks the buffer as gone, so a second call does nothing and the draw
            // skips it.
            b.buffer = 0;
        }
    }

    // Call it with the new context already current, because new GL objects are made at once.
    void FluidRenderer::recreateGraphicsContext()
    {
        // The targets must be told of the loss before the setup below lets go of them.
        if (mFluidTarget)
            mFluidTarget->invalidate();
        if (mBackgroundTarget)
            mBackgroundTarget->invalidate();
        _setupRenderTextureBuffer();
        // The old names died with their context: forget them rather than delete names a new context may reuse.
        for (DrawBuffer& b : mBuffers)
            b = DrawBuffer();
        _initVertexBuffers();
    }

    // ---------------------------------------------------------------------------------------------------------
    // Filling and drawing one fluid

    unsigned FluidRenderer::_fillVertBuffer(int type, float extraRadius, bool outline, bool teardrop)
    {
        // Writes only the CPU copy and returns the number of vertices; sending them to GL is left
        // to _updateDrawBufferSubData.
        DrawBuffer& b = mBuffers[type];
        const FluidParticleSet& set = mSimulation.getParticlesForFluid(type);
        unsigned count = 0;
        if (teardrop)
        {
            // Here `outline` is not consulted: an extraRadius above 0 is what selects the outline
            // colour.
            set.drawIntoVertBuffer(b.vertices.data(), count, _trailIndex(), extraRadius);
            return count;
        }
        const FluidDescription& description = mSimulation.getDescription(type);
        const Color& colour = outline ? description.mOutlineColor : description.mColor;
        // The same colour is passed for both ends, so density does not change the shade here; only
        // the deepening of a full cloud does.
        set.drawIntoVertBufferNoTearDrop(b.vertices.data(), count, colour, colour, description.mColorDensityMin,
                                         description.mColorDensityMax, extraRadius);
        return count;
    }

    void FluidRenderer::_updateDrawBufferSubData(int type, float extraRadius, bool outline, bool teardrop)
    {
        DrawBuffer& b = mBuffers[type];
        // An empty set skips the slot scan, and the count of 0 also makes the draw below return
        // early.
        b.count = mSimulation.getParticlesForFluid(type).mCount > 0
                      ? _fillVertBuffer(type, extraRadius, outline, teardrop)
                      : 0;
        if (b.buffer == 0)
            return;
        // Orphaning the storage first lets GL keep drawing last pass's vertices while these arrive; only the
        // vertices written are sent.
        gl().BindBuffer(GL_ARRAY_BUFFER, b.buffer);
        // The full capacity is requested each time, so the storage fits whatever the next pass
        // writes.
        gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * STRIDE), nullptr,
                        GL_DYNAMIC_DRAW);
        if (b.count > 0)
            gl().BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(b.count * STRIDE), b.vertices.data());
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // Draws into whichever framebuffer is bound, which on the direct path is the screen. It relies
    // on _updateDrawBufferSubData having filled the buffer and on the caller having chosen the
    // blend factors.
    void FluidRenderer::renderOffscreenTargets(int type)
    {
        const DrawBuffer& b = mBuffers[type];
        if (b.buffer == 0 || b.count == 0)
            return;
        const Kelvane::SharedPtr<Kelvane::Texture>& texture = mSimulation.getDescription(type).mTexture;
        const bool textured = texture && texture->getName() != Kelvane::Texture::NO_TEXTURE;
        GraphicsGL::setBlending(true);
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(textured);
        // Modulating multiplies the texture by the vertex colour; without a texture the vertex
        // colour stands alone.
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        if (textured)
            GraphicsGL::bindTexture(texture->getName());
        // GLES 1.1 has no vertex array objects here: the buffer's layout is given again for every draw.
        gl().BindBuffer(GL_ARRAY_BUFFER, b.buffer);
        // The offsets follow the vertex layout: two floats of position at 0, two of texture
        // coordinates at 8 and four colour bytes at 16. A change to the struct must be matched
        // here.
        gl().VertexPointer(2, GL_FLOAT, STRIDE, offsetPointer(0));
        GraphicsGL::enableVertexClientState();
        gl().TexCoordPointer(2, GL_FLOAT, STRIDE, offsetPointer(8));
        GraphicsGL::enableTextureClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, STRIDE, offsetPointer(16));
        GraphicsGL::enableColorClientState();
        {
            BatchDepth depth;
            // All particles of the fluid go out in one call, as their strips are joined by
            // degenerate triangles.
            gl().DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(b.count));
        }
        // Left bound, the buffer would make _drawRefractionGrid's client memory addresses be read
        // as offsets.
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // Fill and outline passes reuse the same buffers, so each fluid is filled and drawn before the
    // next pass overwrites its vertices.
    void FluidRenderer::_drawPass(const int* types, int typeCount, bool outline, bool teardrop)
    {
        for (int i = 0; i < typeCount; ++i)
        {
            const int type = types[i];
            // An extra radius of 0 is how the particle set recognises a fill.
            const float extraRadius = outline ? mSimulation.getDescription(type).mOutlineWidth : 0.0f;
            _updateDrawBufferSubData(type, extraRadius, outline, teardrop);
            const DrawBuffer& b = mBuffers[type];
            // Measured from the finished vertices, the bounds already include outline widths,
            // trails and bounces. They keep growing over the passes until _beginFluidTarget clears
            // them.
            for (unsigned v = 0; v < b.count; ++v)
                mTargetBounds.expandToInclude(Vector2(b.vertices[v].x, b.vertices[v].y));
            renderOffscreenTargets(type);
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Targets and refraction

    void FluidRenderer::_fillBackgroundTarget(SpriteBatch& batch, const Vector2& cameraCentre,
                                              const Vector2& cameraSize)
    {
        // Only the refraction's bright cells read the target: the rest of it is left as it was, and with no
        // bright cell nothing of it is filled.
        const Vector2& uvHigh = mBackgroundTarget->getMaxUV();
        // Texture coordinates become pixels through the picture's share of the texture: with
        // uvHigh.x at 0.5 and a width of 320, u = 0.25 is pixel 160.
        const Vector2& size = mBackgroundTarget->getRealSize();
        Kelvane::AABB sampled;
        // The wobble can move the sampled coordinates up to 0.01 past the picture's edges;
        // TargetScissor cuts the box back to the target.
        if (mRefractionSampled.isValid())
            sampled = Kelvane::AABB(
                Vector2(mRefractionSampled.min.x / uvHigh.x * size.x, mRefractionSampled.min.y / uvHigh.y * size.y),
                Vector2(mRefractionSampled.max.x / uvHigh.x * size.x, mRefractionSampled.max.y / uvHigh.y * size.y));
        mBackgroundTarget->bind();
        mBackgroundTarget->setViewport();
        {
            TargetScissor scissor(*mBackgroundTarget, sampled);
            gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            gl().Clear(GL_COLOR_BUFFER_BIT);
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            // Without a callback the sampled area stays black, and the refraction then adds
            // nothing to the fluid.
            if (mSimulation.mDrawBackgroundCallback)
            {
                // The parameters live on the stack, so the callback must not keep their address.
                BackgroundParameters parameters{&batch, cameraCentre, cameraSize};
                mSimulation.mDrawBackgroundCallback->invoke(&parameters);
            }
            // The flush has to come while the target is bound and the scissor is set, or sprites
            // still held by the batch would be drawn elsewhere.
            batch.flush();
        }
        mBackgroundTarget->unbind();
    }

    void FluidRenderer::_beginFluidTarget()
    {
        // Binding comes first, because the clear acts on the bound framebuffer.
        mFluidTarget->bind();
        mFluidTarget->setViewport();
        // Outside what was drawn on it since its last clear the target is still transparent.
        clearTargetPixels(*mFluidTarget, mFluidTargetDirty);
        // Reset only after the clear has used it; from here on it gathers what this use of the
        // target draws.
        mFluidTargetDirty.clear();
        mTargetBounds.clear();
    }

    void FluidRenderer::_markFluidTargetDrawn(const Kelvane::AABB& world, const Vector2& cameraCentre,
                                              const Vector2& cameraSize)
    {
        // Converted with the camera of this draw and stored as pixels, so the right area is
        // cleared later even if the camera has moved by then.
        if (world.isValid())
            mFluidTargetDirty.expandToInclude(targetPixels(*mFluidTarget, world, cameraCentre, cameraSize));
    }

    void FluidRenderer::_compositeFluidTarget(const Vector2& cameraCentre, const Vector2& cameraSize)
    {
        // Unbound before it is sampled, since GL leaves reading a texture that is being rendered
        // to undefined.
        mFluidTarget->unbind();
        // Recorded before the early return, so pixels drawn but not composited are still cleared
        // next time.
        _markFluidTargetDrawn(mTargetBounds, cameraCentre, cameraSize);
        Vector2 low;
        Vector2 high;
        if (!_drawnPartOfTarget(cameraCentre, cameraSize, low, high))
            return;
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        // The outline pass left blending by destination alpha, so ordinary blending by source
        // alpha is set again.
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The target's picture spans the camera rectangle, its rows bottom-up: the part drawn is the same
        // fraction of the picture, and a negative height turns it the right way up.
        const Kelvane::Rect picture = pictureRect(*mFluidTarget);
        const Vector2 bottomLeft = cameraCentre - cameraSize * 0.5f;
        // For a camera 20 wide with its left edge at -10, a part from 0 to 5 starts halfway across
        // the picture and takes a quarter of its width.
        const Kelvane::Rect part(picture.x + picture.width * (low.x - bottomLeft.x) / cameraSize.x,
                                 picture.y + picture.height * (low.y - bottomLeft.y) / cameraSize.y,
                                 picture.width * (high.x - low.x) / cameraSize.x,
                                 picture.height * (high.y - low.y) / cameraSize.y);
        Kelvane::QuadHelper::drawQuad(mFluidTarget->getName(), (low + high) * 0.5f, 0.0f,
                                      Vector2(high.x - low.x, low.y - high.y), part, GL_CLAMP_TO_EDGE,
                                      GL_CLAMP_TO_EDGE, Color::White, false);
    }

    bool FluidRenderer::_drawnPartOfTarget(const Vector2& cameraCentre, const Vector2& cameraSize, Vector2& low,
                                           Vector2& high) const
    {
        if (!mTargetBounds.isValid())
            return false;
        // Outside what the passes drew the target stays transparent, and compositing it changes nothing. The
        // part is widened to whole texels plus a margin for the filter, and kept within the camera rectangle.
        const Vector2 bottomLeft = cameraCentre - cameraSize * 0.5f;
        // The world size of one texel, counting only the picture's share of the texture: a camera
        // 20 wide over 256 texels, of which the picture spans 0.78125, gives 20 / 200 = 0.1.
        const Vector2 texel(cameraSize.x / static_cast<float>(mFluidTarget->getWidth()) /
                                (mFluidTarget->getMaxUV().x - mFluidTarget->getMinUV().x),
                            cameraSize.y / static_cast<float>(mFluidTarget->getHeight()) /
                                (mFluidTarget->getMaxUV().y - mFluidTarget->getMinUV().y));
        // With a step of 0.1, an offset of 1.23 snaps down to 1.0 as a low edge (12 - 2 texels)
        // and up to 1.5 as a high edge (13 + 2).
        const auto snap = [](float offset, float size, float step, float direction) {
            const float texels = direction < 0.0f ? std::floor(offset / step) - COMPOSITE_MARGIN_TEXELS
                                                  : std::ceil(offset / step) + COMPOSITE_MARGIN_TEXELS;
            return std::min(size, std::max(0.0f, texels * step));
        };
        low = bottomLeft + Vector2(snap(mTargetBounds.min.x - bottomLeft.x, cameraSize.x, texel.x, -1.0f),
                                   snap(mTargetBounds.min.y - bottomLeft.y, cameraSize.y, texel.y, -1.0f));
        high = bottomLeft + Vector2(snap(mTargetBounds.max.x - bottomLeft.x, cameraSize.x, texel.x, 1.0f),
                                    snap(mTargetBounds.max.y - bottomLeft.y, cameraSize.y, texel.y, 1.0f));
        // Bounds well off one side of the camera clamp both edges to the same value, leaving
        // nothing to composite.
        return high.x > low.x && high.y > low.y;
    }

    void FluidRenderer::_buildRefractionGrid(const Vector2& cameraCentre, const Vector2& cameraSize)
    {
        // While frozen, the last grid is kept with its index list, bounds and phase. The first one
        // is still built, as there is nothing to reuse.
        if (mSimulation.mRefractionFrozen && !mRefractionVertices.empty())
            return;
        mRefractionVertices.clear();
        const Vector2& uvHigh = mBackgroundTarget->getMaxUV();
        const float left = cameraCentre.x - cameraSize.x * 0.5f;
        // Rows run downward from the top, so dy and dv are negative and v starts at uvHigh.y, the
        // top of a picture stored bottom-up.
        const float top = cameraCentre.y + cameraSize.y * 0.5f;
        const float dx = cameraSize.x / static_cast<float>(REFRACTION_COLUMNS);
        const float dy = -cameraSize.y / static_cast<float>(REFRACTION_ROWS);
        const float du = uvHigh.x / static_cast<float>(REFRACTION_COLUMNS);
        const float dv = -uvHigh.y / static_cast<float>(REFRACTION_ROWS);
        const float sinPhase = std::sin(sRefractionPhase);
        const float cosPhase = std::cos(sRefractionPhase);
        const Grid& grid = mSimulation.getGrid();

        const auto vertex = [&](int column, int row) {
            // The sum splits the corners into three wobble patterns: 0 and 1 use cosine for u and
            // sine for v, 2 uses cosine for both, and 3 to 5 use sine for u and cosine for v. It
            // depends only on column and row, so a corner shared by two rows comes out the same in
            // both and no seam opens.
            const int m = (column + row) % 6;
            PositionTextureColorVert2D v;
            v.x = left + dx * static_cast<float>(column);
            v.y = top + dy * static_cast<float>(row);
            v.u = du * static_cast<float>(column) + WOBBLE * (m > 2 ? sinPhase : cosPhase);
            v.v = uvHigh.y + dv * static_cast<float>(row) + WOBBLE * (m > 1 ? cosPhase : sinPhase);
            // A corner's brightness comes from all particles listed in the simulation grid cell
            // under it.
            float density = 0.0f;
            for (const FluidParticle* particle : mSimulation.getParticleListForFluidCell(grid.getCellForPos(Vector2(v.x, v.y))))
                density += particle->mDensity;
            v.color = brightness(density);
            return v;
        };
        for (int row = 0; row < REFRACTION_ROWS; ++row)
        {
            // The first vertex of a row is doubled here and the last one after the column loop,
            // giving 2 * (REFRACTION_COLUMNS + 1) + 2 vertices per row. _listBrightRefractionCells
            // computes its indices from this layout.
            mRefractionVertices.push_back(vertex(0, row));
            for (int column = 0; column <= REFRACTION_COLUMNS; ++column)
            {
                mRefractionVertices.push_back(vertex(column, row));
                mRefractionVertices.push_back(vertex(column, row + 1));
            }
            mRefractionVertices.push_back(mRefractionVertices.back());
        }
        _listBrightRefractionCells();
        // Advances once per grid built, not by elapsed time, and stands still while the refraction
        // is frozen.
        sRefractionPhase += REFRACTION_PHASE_STEP;
    }

    void FluidRenderer::_listBrightRefractionCells()
    {
        // Added with GL_ONE, GL_ONE, a cell whose four corners are black adds nothing: only the others are drawn.
        const auto dark = [this](size_t i) {
            const Color& c = mRefractionVertices[i].color;
            return c.r == 0 && c.g == 0 && c.b == 0;
        };
        // The three results are rebuilt together: the indices to draw, the world area to mark as
        // drawn on the fluid target, and the texture area the background target must fill.
        mRefractionIndices.clear();
        mRefractionBounds.clear();
        mRefractionSampled.clear();
        // With 4 columns a row holds 12 vertices, so the cell in row 1, column 2 starts at 12 + 1
        // + 4 = 17 and its corners are 17 to 20.
        const size_t rowLength = 2 * (REFRACTION_COLUMNS + 1) + 2;
        for (size_t row = 0; row < REFRACTION_ROWS; ++row)
            for (size_t column = 0; column < REFRACTION_COLUMNS; ++column)
            {
                // The cell's corners in the row's strip: top left, bottom left, top right, bottom right.
                const size_t corner = row * rowLength + 1 + 2 * column;
                if (dark(corner) && dark(corner + 1) && dark(corner + 2) && dark(corner + 3))
                    continue;
                // Two triangles sharing the diagonal from bottom left to top right. The indices
                // are 16-bit, so the grid must not exceed 65536 vertices.
                for (size_t k : {corner, corner + 1, corner + 2, corner + 1, corner + 2, corner + 3})
                    mRefractionIndices.push_back(static_cast<GLushort>(k));
                for (size_t k = corner; k < corner + 4; ++k)
                {
                    const PositionTextureColorVert2D& v = mRefractionVertices[k];
                    mRefractionBounds.expandToInclude(Vector2(v.x, v.y));
                    mRefractionSampled.expandToInclude(Vector2(v.u, v.v));
                }
            }
    }

    void FluidRenderer::_drawRefractionGrid()
    {
        if (mRefractionIndices.empty())
            return;
        const PositionTextureColorVert2D* first = mRefractionVertices.data();
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        GraphicsGL::bindTexture(mBackgroundTarget->getName());
        // These are addresses in client memory, which works only while no array buffer is bound.
        // The vertices must stay unchanged until the draw call returns.
        gl().VertexPointer(2, GL_FLOAT, STRIDE, &first->x);
        GraphicsGL::enableVertexClientState();
        gl().TexCoordPointer(2, GL_FLOAT, STRIDE, &first->u);
        GraphicsGL::enableTextureClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, STRIDE, &first->color);
        GraphicsGL::enableColorClientState();
        BatchDepth depth;
        // The cells as the grid's strips would draw them, the same two triangles each.
        gl().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(mRefractionIndices.size()), GL_UNSIGNED_SHORT,
                          mRefractionIndices.data());
    }

    // ---------------------------------------------------------------------------------------------------------
    // Frames

    void FluidRenderer::_drawDecorations(SpriteBatch& batch, Kelvane::ParticleSet* first, Kelvane::ParticleSet* second)
    {
        // A source factor of GL_ONE adds the sprite colours unscaled, as premultiplied alpha
        // expects.
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& textures = mSimulation.getDecorationTextures();
        first->drawParticles(batch, textures, Color::White, 0);
        // Only the second set may be null; the first is used unchecked.
        if (second)
            second->drawParticles(batch, textures, Color::White, 0);
        batch.flush();
    }

    void FluidRenderer::draw(SpriteBatch& batch, const Vector2& cameraCentre, const Vector2& cameraSize)
    {
        if (!usesRenderTargets())
        {
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Drawn directly, the outline goes first, so that the fill covers its inside and
            // leaves just the rim.
            _drawPass(LIQUIDS, LIQUID_COUNT, true, true);
            _drawPass(LIQUIDS, LIQUID_COUNT, false, true);
        }
        else
        {
            // The grid comes first: its bright cells are all of the background target that is read.
            _buildRefractionGrid(cameraCentre, cameraSize);
            _fillBackgroundTarget(batch, cameraCentre, cameraSize);
            // The background target must be finished by now, because from here the fluid target is
            // the bound one.
            _beginFluidTarget();
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            _drawPass(LIQUIDS, LIQUID_COUNT, false, true);
            // The background seen through the liquid, brightened where it is dense; the target's alpha stays.
            GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
            gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            _drawRefractionGrid();
            // Its cells leave colour where the target stays transparent, which the next fill would blend with.
            _markFluidTargetDrawn(mRefractionBounds, cameraCentre, cameraSize);
            // Restored before the outline, which has to write alpha to show in the composite.
            // Clears obey the mask too, so leaving alpha off would spoil the next one.
            gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The outline shows only where the target is still transparent: behind the fill.
            GraphicsGL::setAlphaBlending(true, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
            // Where the target's alpha is 1 the outline gets weight 0 and the fill stands; where
            // it is 0 the outline is written in full.
            _drawPass(LIQUIDS, LIQUID_COUNT, true, true);
            _compositeFluidTarget(cameraCentre, cameraSize);
        }
        // Drawn after the composite, so the bubbles and acid decorations lie on top of the liquid
        // and not in its target.
        _drawDecorations(batch, &mSimulation.getBubbles(), &mSimulation.getAcidDecorations());
    }

    // Clouds follow the same two paths as the liquids, but as round shapes and without refraction,
    // so the background target is not filled.
    void FluidRenderer::drawClouds(SpriteBatch& batch, const Vector2& cameraCentre, const Vector2& cameraSize)
    {
        if (!usesRenderTargets())
        {
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            _drawPass(CLOUDS, CLOUD_COUNT, true, false);
            _drawPass(CLOUDS, CLOUD_COUNT, false, false);
        }
        else
        {
            // This clears what the liquids left on the shared target; draw has already composited
            // them by the time it returns.
            _beginFluidTarget();
            GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            _drawPass(CLOUDS, CLOUD_COUNT, false, false);
            GraphicsGL::setAlphaBlending(true, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
            _drawPass(CLOUDS, CLOUD_COUNT, true, false);
            _compositeFluidTarget(cameraCentre, cameraSize);
        }
        _drawDecorations(batch, &mSimulation.getCloudDecorations(), nullptr);
    }
}

namespace Pondle
{
    // The simulation's drawing members live beside the renderer they hand over to.

    FluidRenderer& FluidSimulation::getRenderer()
    {
        // Construction makes GL objects and reads the pool capacities, so the first call must come
        // with a current context and after the particle sets are initialised.
        if (!mRenderer)
            mRenderer = new FluidRenderer(*this);
        return *mRenderer;
    }

    void FluidSimulation::draw(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraCentre,
                               const Kelvane::Vector2& cameraSize)
    {
        getRenderer().draw(batch, cameraCentre, cameraSize);
    }

    void FluidSimulation::drawClouds(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraCentre,
                                     const Kelvane::Vector2& cameraSize)
    {
        getRenderer().drawClouds(batch, cameraCentre, cameraSize);
    }

    void FluidSimulation::recreateGraphicsContext()
    {
        // Without a renderer there is nothing to rebuild; the first draw will create one in the
        // new context.
        if (mRenderer)
            mRenderer->recreateGraphicsContext();
    }
}
