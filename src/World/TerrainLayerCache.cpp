/*
 * Decides frame by frame whether the layer is drawn afresh, drawn and captured, or replaced by its
 * captured pixels. use() runs first: it compares the frame's key with the previous one, stores it
 * in mLastKey and picks the answer. The caller then draws, draws and calls keep(), or calls
 * drawCopy(). Both of those take viewport and camera from mLastKey, so they belong to the frame
 * whose use() asked for them. keep() sets mHolds; a changed key or a lost context clears it.
 */
#include <Pondle/World/TerrainLayerCache.h>

#include <algorithm>
#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureSettings.h>

namespace Pondle
{
    using Kelvane::GraphicsGL;
    using Kelvane::Vector2;
    using Kelvane::gl;

    // The matrices are compared float by float without a tolerance, so even a tiny drift in the
    // projection counts as a new picture.
    bool TerrainLayerCache::Key::operator==(const Key& other) const
    {
        return cameraPosition == other.cameraPosition && parallaxOrigin == other.parallaxOrigin &&
               cameraSize == other.cameraSize && viewport[0] == other.viewport[0] &&
               viewport[1] == other.viewport[1] && viewport[2] == other.viewport[2] &&
               viewport[3] == other.viewport[3] && std::equal(projection, projection + 16, other.projection) &&
               std::equal(modelView, modelView + 16, other.modelView) && terrainRevision == other.terrainRevision &&
               textures == other.textures;
    }

    bool TerrainLayerCache::Key::cameraFillsViewport() const
    {
        // A hundredth of a pixel at the largest views: the nearest texel is still the one the pixel kept.
        constexpr float TOLERANCE = 1e-5f;
        // Transforms a corner with z = 0 and w = 1, which is why modelView's third column is
        // skipped and its fourth is added whole. One ndc value serves both axes, as the low corner
        // must reach (-1, -1) and the high one (1, 1); a mirrored view therefore fails.
        const auto landsOn = [this](const Vector2& corner, float ndc) {
            float eye[4];
            for (int row = 0; row < 4; ++row)
                eye[row] = modelView[row] * corner.x + modelView[4 + row] * corner.y + modelView[12 + row];
            float clip[4];
            for (int row = 0; row < 4; ++row)
                clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2] +
                            projection[12 + row] * eye[3];
            return clip[3] != 0.0f && std::fabs(clip[0] / clip[3] - ndc) <= TOLERANCE &&
                   std::fabs(clip[1] / clip[3] - ndc) <= TOLERANCE;
        };
        return landsOn(cameraPosition - cameraSize * 0.5f, -1.0f) && landsOn(cameraPosition + cameraSize * 0.5f, 1.0f);
    }

    TerrainLayerCache::Use TerrainLayerCache::use(const Key& key, bool eligible)
    {
        // Must be worked out before mLastKey is overwritten. For keys A, A, A, B on eligible
        // frames the answers are draw, draw and keep, copy, draw: B clears mHolds, even when the
        // frame then leaves early below.
        const bool repeated = mHaveLastKey && key == mLastKey;
        mHolds = mHolds && repeated;
        mLastKey = key;
        mHaveLastKey = true;
        // Into a render target (a screen transition, say) the layer is drawn as always.
        if (!eligible || !key.cameraFillsViewport() || !screenTakesExactCopies())
            return TLC_DrawDirectly;
        if (mHolds)
            return TLC_Copy;
        // The texture is only asked for once a key has repeated, so a moving camera or a changing
        // viewport allocates nothing.
        return repeated && _ensureTexture() ? TLC_DrawAndKeep : TLC_DrawDirectly;
    }

    bool TerrainLayerCache::screenTakesExactCopies()
    {
        if (GraphicsGL::getState().boundFramebuffer != 0)
            return false;
        // The zeros stay if a query fails, and the screen is then refused. An alpha size of 0
        // passes because there is no stored alpha to lose.
        GLint bits[4] = {};
        gl().GetIntegerv(GL_RED_BITS, &bits[0]);
        gl().GetIntegerv(GL_GREEN_BITS, &bits[1]);
        gl().GetIntegerv(GL_BLUE_BITS, &bits[2]);
        gl().GetIntegerv(GL_ALPHA_BITS, &bits[3]);
        return bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && (bits[3] == 8 || bits[3] == 0);
    }

    bool TerrainLayerCache::_ensureTexture()
    {
        const unsigned width = static_cast<unsigned>(mLastKey.viewport[2]);
        const unsigned height = static_cast<unsigned>(mLastKey.viewport[3]);
        if (width == 0 || height == 0)
            return false;
        const bool fits = mTexture && static_cast<unsigned>(mTexture->getRealSize().x) == width &&
                          static_cast<unsigned>(mTexture->getRealSize().y) == height;
        if (!fits)
        {
            // Nearest texels: the copy puts each texel's centre on the centre of the pixel it came from.
            Kelvane::TextureSettings settings(Kelvane::TextureSettings::DEFAULT_FLAGS);
            settings.minFilter = GL_NEAREST;
            settings.magFilter = GL_NEAREST;
            mTexture = Kelvane::createRenderTexture2D(width, height, settings, Kelvane::TIMC_R8G8B8A8);
        }
        // Checked for a reused texture as well as a new one: a storage format with fewer bits
        // would round the copied colours.
        return mTexture && mTexture->getName() != Kelvane::Texture::NO_TEXTURE &&
               mTexture->getStorageFormat() == GL_RGBA && mTexture->getStorageType() == GL_UNSIGNED_BYTE;
    }

    void TerrainLayerCache::keep()
    {
        // Has to run before anything else is drawn over the layer, or that would be captured too.
        // The viewport's lowest left pixel lands in texel (0, 0).
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::bindTexture(mTexture->getName());
        gl().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mLastKey.viewport[0], mLastKey.viewport[1],
                               mLastKey.viewport[2], mLastKey.viewport[3]);
        mHolds = true;
    }

    void TerrainLayerCache::drawCopy() const
    {
        const Vector2 low = mLastKey.cameraPosition - mLastKey.cameraSize * 0.5f;
        const Vector2 high = mLastKey.cameraPosition + mLastKey.cameraSize * 0.5f;
        const Vector2& uv = mTexture->getMaxUV();
        // The texture's rows run bottom-up from the viewport's lowest row, as the camera rectangle's do.
        const GLfloat positions[8] = {low.x, low.y, high.x, low.y, low.x, high.y, high.x, high.y};
        const GLfloat texels[8] = {0.0f, 0.0f, uv.x, 0.0f, 0.0f, uv.y, uv.x, uv.y};
        GraphicsGL::setBlending(false);
        gl().Disable(GL_DEPTH_TEST);
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        GraphicsGL::bindTexture(mTexture->getName());
        // With a buffer bound, GL would read the two local arrays' addresses as offsets into it.
        gl().BindBuffer(GL_ARRAY_BUFFER, 0);
        gl().VertexPointer(2, GL_FLOAT, 0, positions);
        GraphicsGL::enableVertexClientState();
        gl().TexCoordPointer(2, GL_FLOAT, 0, texels);
        GraphicsGL::enableTextureClientState();
        // White times the texel is the texel.
        GraphicsGL::disableColorClientState();
        gl().Color4ub(255, 255, 255, 255);
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        GraphicsGL::setBlending(true);
    }

    void TerrainLayerCache::contextLost()
    {
        // Invalidated before the pointer is released, so that the release does not delete a name
        // belonging to the new context. With no last key, two equal frames are needed again before
        // anything is kept.
        if (mTexture)
            mTexture->invalidate();
        mTexture = Kelvane::SharedPtr<Kelvane::RenderTexture2D>();
        mHolds = false;
        mHaveLastKey = false;
    }
}
