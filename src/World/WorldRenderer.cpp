#include <Pondle/World/WorldRenderer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <GLES/gl.h>

#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Fluids/FluidRenderer.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Core/BatchDepth.h>
#include <Pondle/World/CloudTracker.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/World.h>
#include <Pondle/World/Terrain.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::GraphicsGL;
    using Kelvane::Rect;
    using Kelvane::SharedPtr;
    using Kelvane::SpriteBatch;
    using Kelvane::Texture;
    using Kelvane::Vector2;
    using Kelvane::gl;
    using namespace PondleConstants;

    namespace
    {
        // Where the layers sit, as eye-space depths under the camera's projection (near 0.1, far 1): the terrain
        // at -0.75, the background behind it at -0.95, and every later layer a little nearer than the last. The
        // steps add up to 0.79 from the background to the front objects (the object layers' steps stay on), so
        // the terrain sits deep enough that the seeds, fans, sprays and smoke stay behind the near plane.
        constexpr float TERRAIN_DEPTH = -0.75f;
        constexpr float BACKGROUND_STEP = -0.2f;
        constexpr float OBJECT_BACKGROUND_STEP = 0.05f;
        constexpr float MIST_STEP = 0.03f;
        constexpr float LAYER_STEP = 0.05f;
        constexpr float DECORATION_STEP = 0.1f;
        constexpr float EFFECT_STEP = 0.01f;
        constexpr float OBJECT_LAYER_STEP = 0.1f;
        constexpr float OBJECT_STEP = 0.00001f;

        // The background is left out behind squares of this many cells that the terrain hides, judged with a
        // margin of cells round them.
        constexpr int BACKGROUND_TILE_CELLS = 8;
        constexpr int BACKGROUND_TILE_MARGIN = 2;

        constexpr float OBJECT_LINE_WIDTH = 0.2f;
        constexpr float BACKGROUND_PARALLAX = 0.7f;
        constexpr int DRAW_LAYERS = 3;
        constexpr int EFFECT_LAYER = 1;
        constexpr int SPRAY_LAYER = 3;
        constexpr int DECORATION_LAYER = 3;

        // Every texture-unit set-up the terrain uses, as fixed-function combiner settings.
        struct Combiner
        {
            GLint rgb;
            GLint rgbSource0, rgbOperand0, rgbSource1, rgbOperand1;
            GLint alpha;
            GLint alphaSource0, alphaSource1;
        };

        // RGB: the constant colour; alpha: unit 0 keeps the vertex's, unit 1 multiplies in its texture's.
        const Combiner CONSTANT_ON_UNIT_0 = {GL_REPLACE, GL_CONSTANT, GL_SRC_COLOR, GL_CONSTANT, GL_SRC_COLOR,
                                             GL_REPLACE, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR};
        const Combiner CONSTANT_ON_UNIT_1 = {GL_REPLACE, GL_CONSTANT, GL_SRC_COLOR, GL_CONSTANT, GL_SRC_COLOR,
                                             GL_MODULATE, GL_PREVIOUS, GL_TEXTURE};
        // Dirt outline: brighter where the silhouette is dark, over the dirt colour, then the outline texture.
        const Combiner DIRT_OUTLINE_UNIT_0 = {GL_ADD, GL_TEXTURE, GL_ONE_MINUS_SRC_COLOR, GL_CONSTANT, GL_SRC_COLOR,
                                              GL_REPLACE, GL_PREVIOUS, GL_PREVIOUS};
        const Combiner OUTLINE_TEXTURE_TIMES_PREVIOUS = {GL_MODULATE, GL_PREVIOUS, GL_SRC_COLOR, GL_TEXTURE,
                                                         GL_SRC_COLOR, GL_REPLACE, GL_PREVIOUS, GL_PREVIOUS};
        // Rock and ice outlines: the outline texture's own colour and alpha.
        const Combiner OUTLINE_TEXTURE_ONLY = {GL_REPLACE, GL_TEXTURE, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_COLOR,
                                               GL_REPLACE, GL_TEXTURE, GL_TEXTURE};
        // Fills: the vertex colour raised where the silhouette is dark (dirt) or light (rock).
        const Combiner DIRT_FILL_UNIT_0 = {GL_ADD, GL_PRIMARY_COLOR, GL_SRC_COLOR, GL_TEXTURE, GL_ONE_MINUS_SRC_COLOR,
                                           GL_REPLACE, GL_PREVIOUS, GL_PREVIOUS};
        const Combiner ROCK_FILL_UNIT_0 = {GL_ADD, GL_PRIMARY_COLOR, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_COLOR,
                                           GL_REPLACE, GL_PREVIOUS, GL_PREVIOUS};
        // Where the silhouette raises the colour all the way to white, the shaded pictures on unit 1 alone, unit 0
        // off: the outline's colour with the vertex's alpha, the fill's colour with the vertex's alpha times its
        // own, as the two units give there.
        const Combiner PLAIN_OUTLINE_ON_UNIT_1 = {GL_REPLACE, GL_TEXTURE, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_COLOR,
                                                  GL_REPLACE, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR};
        const Combiner PLAIN_FILL_ON_UNIT_1 = {GL_REPLACE, GL_TEXTURE, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_COLOR,
                                               GL_MODULATE, GL_PRIMARY_COLOR, GL_TEXTURE};

        GLuint nameOf(const SharedPtr<Texture>& texture)
        {
            return texture && texture->getName() != Texture::NO_TEXTURE ? texture->getName() : 0;
        }

        // Texturing on `unit` with `texture`, or off when there is none.
        void useTexture(int unit, GLuint texture)
        {
            GraphicsGL::setActiveTexture(unit);
            GraphicsGL::setTextureEnabled(texture != 0);
            if (texture != 0)
                GraphicsGL::bindTexture(texture);
        }

        // Sets the combiner straight through GL. The state cache knows only its two modes, so the caller gives
        // GL and the cache plain modulation back with restoreModulate once the terrain is drawn.
        void setCombiner(int unit, const Combiner& c)
        {
            GraphicsGL::setActiveTexture(unit);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, c.rgb);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, c.rgbSource0);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, c.rgbOperand0);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, c.rgbSource1);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, c.rgbOperand1);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, c.alpha);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, c.alphaSource0);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, c.alphaSource1);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
        }

        void setModulate(int unit)
        {
            GraphicsGL::setActiveTexture(unit);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }

        void setConstantColour(int unit, const Color& colour)
        {
            const GLfloat c[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
            GraphicsGL::setActiveTexture(unit);
            gl().TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
        }

        // Plain modulation on both units, in GL and in the state cache's record; unit 1 off with its coordinate
        // array (which points into a terrain buffer) disabled, unit 0 active.
        void restoreModulate()
        {
            for (int unit = 1; unit >= 0; --unit)
            {
                setModulate(unit);
                GraphicsGL::getState().textures[unit].textureEnvironmentMode = Kelvane::VCBM_MODULATE;
            }
            GraphicsGL::setActiveTexture(1);
            GraphicsGL::setTextureEnabled(false);
            GraphicsGL::disableTextureClientState();
            GraphicsGL::setActiveTexture(0);
        }

        void translateDepth(float z) { gl().Translatef(0.0f, 0.0f, z); }

        // The window of a background texture that a camera shows: `k` texture units of the picture per world
        // unit times `scale`, centred on the picture's centre plus the camera's offset at 0.7 of its speed.
        Rect backgroundWindow(const Texture& texture, float k, float scale, const Vector2& offset,
                              const Vector2& cameraSize)
        {
            const Vector2& low = texture.getMinUV();
            const Vector2& high = texture.getMaxUV();
            const Vector2 half(k * scale * cameraSize.x * 0.5f, -k * scale * cameraSize.y * 0.5f);
            const Vector2 centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
            return Rect(k * scale * offset.x * BACKGROUND_PARALLAX + centre.x - half.x,
                        -BACKGROUND_PARALLAX * k * scale * offset.y + centre.y - half.y, 2.0f * half.x, 2.0f * half.y);
        }

        void drawStrip(const VBOData& entry, int capacity)
        {
            Terrain::bindMaterialBuffer(entry);
            {
                BatchDepth depth;
                gl().DrawArrays(GL_TRIANGLE_STRIP, 0, std::min(entry.vertexCount, capacity));
            }
            Terrain::unbindMaterialBuffer();
        }

        // Whether the shading of the vertices that read `window` of the silhouette leaves their picture on unit 1
        // as it is: dirt adds the inverse of the silhouette and rock the silhouette itself to the vertex colour,
        // saturating, so over plain black (dirt) or plain white (rock) the sum is white whatever the vertex colour.
        bool plainUnderSilhouette(const SilhouetteCoverage& silhouette, int material, const Kelvane::AABB& window)
        {
            const SilhouetteCoverage::Shade saturating = material == MT_Dirt ? SilhouetteCoverage::SC_Dark
                                                                             : SilhouetteCoverage::SC_Lit;
            return silhouette.shadeOf(window) == saturating;
        }

        // Draws the strip of `entry` (dirt or rock, at most `capacity` vertices) in runs of its pieces that the
        // silhouette leaves plain, or not, each run one draw after setUp(plain). A piece draws the triangles
        // that start on its vertices, so the runs draw the strip's own triangles in its order.
        template <typename SetUp>
        void drawStripByShade(const VBOData& entry, int capacity, const SilhouetteCoverage& silhouette,
                              int material, const SetUp& setUp)
        {
            const int count = std::min(entry.vertexCount, capacity);
            const std::vector<Kelvane::AABB>& windows = entry.silhouetteWindows;
            const int pieces = static_cast<int>(windows.size());
            const auto plainAt = [&](int piece) {
                return plainUnderSilhouette(silhouette, material, windows[static_cast<size_t>(piece)]);
            };
            Terrain::bindMaterialBuffer(entry);
            {
                BatchDepth depth;
                // Each piece is judged once: the one that ends a run starts the next.
                bool plain = pieces > 0 && plainAt(0);
                for (int first = 0; first < pieces;)
                {
                    int last = first + 1;
                    bool nextPlain = plain;
                    while (last < pieces && (nextPlain = plainAt(last)) == plain)
                        ++last;
                    setUp(plain);
                    const int begin = first * VBOData::PIECE_VERTICES;
                    const int end = std::min(count, last * VBOData::PIECE_VERTICES + 2);
                    gl().DrawArrays(GL_TRIANGLE_STRIP, begin, end - begin);
                    first = last;
                    plain = nextPlain;
                }
            }
            Terrain::unbindMaterialBuffer();
        }

        // The buffer entry of `material` in `buffers`, null when there is none or it holds nothing.
        const VBOData* drawableEntry(const MaterialBuffers& buffers, int material)
        {
            const auto found = buffers.find(material);
            return found != buffers.end() && found->second.vertexCount > 0 ? &found->second : nullptr;
        }
    }

    WorldRenderer::WorldRenderer(World& world) : mWorld(world)
    {
        mBackgroundHandler = Kelvane::CreateMemberCallbackPtr(*this, &WorldRenderer::_drawVudadBG);
    }

    // ---------------------------------------------------------------------------------------------------------
    // The frame

    void WorldRenderer::draw(SpriteBatch& batch, Vector2 cameraPosition, Vector2 parallaxOrigin, Vector2 cameraSize,
                             int modes)
    {
        // The level's layers choose their own blending; what draws after the level keeps the blending it had.
        const GraphicsGL::State& state = GraphicsGL::getState();
        const bool callerBlending = state.blendingEnabled;
        const GLenum callerSource = state.blendSourceFactor;
        const GLenum callerDestination = state.blendDestinationFactor;
        mWorld.mDirtDrawn = false;
        _lendBackgroundHandler();
        if (mWorld.terrain().mRockRenderTextureDirty)
        {
            _renderRockRTT();
            mWorld.terrain().mRockRenderTextureDirty = false;
            batch.setCameraProjectionMatrix(cameraPosition, cameraSize);
        }
        FluidSimulation* fluids = mWorld.getFluidSimulation();
        const bool terrain = (modes & World::DM_Terrain) != 0;
        const bool drawFluids = (modes & World::DM_Fluids) != 0 && fluids;
        const bool objects = (modes & World::DM_Objects) != 0;

        batch.flush();
        gl().MatrixMode(GL_MODELVIEW);
        gl().PushMatrix();
        gl().Enable(GL_DEPTH_TEST);
        gl().DepthFunc(GL_LEQUAL);
        // The batch pushes its own geometry to VISIBLE_DEPTH, and BatchDepth does the same for the buffers: the
        // first offset makes up for it, so that every layer lands at its depth.
        translateDepth(TERRAIN_DEPTH - SpriteBatch::VISIBLE_DEPTH);

        _drawTerrainAndBackground(batch, cameraPosition, parallaxOrigin, cameraSize, terrain);

        translateDepth(OBJECT_BACKGROUND_STEP);
        if (objects)
            _drawObjectBackgrounds(batch, mWorld.mEditorMode, -1);

        if (mWorld.effects().mMistSet)
        {
            translateDepth(MIST_STEP);
            _drawEffects(batch, mWorld.effects().mMistSet, EFFECT_LAYER);
        }

        translateDepth(LAYER_STEP);
        if (drawFluids)
            fluids->draw(batch, cameraPosition, cameraSize);

        _drawObjectBackgrounds(batch, false, IT_Plant);

        translateDepth(DECORATION_STEP);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        _drawGridSprites(batch);
        batch.flush();

        translateDepth(EFFECT_STEP);
        _drawEffects(batch, mWorld.effects().mGeneralSet, EFFECT_LAYER);
        translateDepth(LAYER_STEP);

        if (objects)
            _drawObjects(batch);

        translateDepth(LAYER_STEP);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        if (WindSimulation* wind = mWorld.weather().getWindSimulation())
            wind->draw(batch, cameraPosition, cameraSize);
        batch.flush();

        translateDepth(LAYER_STEP);
        if (drawFluids && mWorld.weather().getCloudTracker().mActiveCount != 0)
            fluids->drawClouds(batch, cameraPosition, cameraSize);

        translateDepth(LAYER_STEP);
        _drawEffects(batch, mWorld.effects().mSpraySet, SPRAY_LAYER);

        translateDepth(LAYER_STEP);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        if (objects)
            _drawFrontObjects(batch);
        batch.flush();

        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        const Effects& effects = mWorld.effects();
        for (Kelvane::ParticleSet* set : {effects.mSmokeSet, effects.mSpareSets[0], effects.mSpareSets[1]})
            if (set)
                set->drawParticles(batch, effects.textures(), Color::White, SPRAY_LAYER);
        batch.flush();

        gl().Disable(GL_DEPTH_TEST);
        gl().MatrixMode(GL_MODELVIEW);
        gl().PopMatrix();
        // The factors too, whether or not blending is on: the batch's flush blends with them.
        GraphicsGL::setAlphaBlending(true, callerSource, callerDestination);
        GraphicsGL::setBlending(callerBlending);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    }

    void WorldRenderer::_drawTerrainAndBackground(SpriteBatch& batch, const Vector2& cameraPosition,
                                                  const Vector2& parallaxOrigin, const Vector2& cameraSize,
                                                  bool terrain)
    {
        _describeTerrainLayer(mTerrainLayerKey, cameraPosition, parallaxOrigin, cameraSize);
        const TerrainLayerCache::Use use = mTerrainCache.use(mTerrainLayerKey, terrain && _layerCacheable());
        if (use == TerrainLayerCache::TLC_Copy)
        {
            {
                BatchDepth depth;
                mTerrainCache.drawCopy();
            }
            // The layers behind the terrain are still hidden by its depth: the terrain again, depth only. The
            // background's depth hides nothing, as every later layer lies in front of it.
            gl().Enable(GL_DEPTH_TEST);
            gl().ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            _drawTerrain(batch, cameraPosition, cameraSize);
            gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            translateDepth(BACKGROUND_STEP);
            return;
        }
        if (terrain)
            _drawTerrain(batch, cameraPosition, cameraSize);
        translateDepth(BACKGROUND_STEP);
        _drawBackground(batch, cameraPosition, parallaxOrigin, cameraSize, terrain);
        if (use == TerrainLayerCache::TLC_DrawAndKeep)
            mTerrainCache.keep();
    }

    void WorldRenderer::_drawTerrain(SpriteBatch& batch, const Vector2& cameraPosition, const Vector2& cameraSize)
    {
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        _drawGrid(batch, cameraPosition, cameraSize);
        batch.flush();
        GraphicsGL::checkForError("UNTAGGED", nullptr, nullptr);
    }

    void WorldRenderer::_describeTerrainLayer(TerrainLayerCache::Key& key, const Vector2& cameraPosition,
                                              const Vector2& parallaxOrigin, const Vector2& cameraSize) const
    {
        key.cameraPosition = cameraPosition;
        key.parallaxOrigin = parallaxOrigin;
        key.cameraSize = cameraSize;
        const GraphicsGL::State& state = GraphicsGL::getState();
        key.viewport[0] = state.viewportX;
        key.viewport[1] = state.viewportY;
        key.viewport[2] = state.viewportWidth;
        key.viewport[3] = state.viewportHeight;
        gl().GetFloatv(GL_PROJECTION_MATRIX, key.projection);
        gl().GetFloatv(GL_MODELVIEW_MATRIX, key.modelView);
        key.terrainRevision = mWorld.terrain().mTerrainRevision;
        // Filled in place, so that after the first frame the list reuses its storage.
        key.textures.assign(1, nameOf(mWorld.mBackgroundTexture));
        for (const SharedPtr<Texture>& texture : mWorld.terrain().mMaterialTextures)
            key.textures.push_back(nameOf(texture));
        for (const SharedPtr<Texture>& texture : mWorld.terrain().mOutlineTextures)
            key.textures.push_back(nameOf(texture));
    }

    bool WorldRenderer::_layerCacheable() const
    {
        // The ceiling blends over what lies under it, which on the screen is the frame before.
        return mWorld.drawCoversCamera() && !mWorld.mEditorMode && !_drawsRockCeiling() &&
               mWorld.terrain().getBlockGrid() &&
               mWorld.terrain().getFillBuffers() && mWorld.getMaterialGrid() && mWorld.getGrid() &&
               Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass >=
                   FluidRenderer::FULL_SIZE_TARGET_MEMORY_CLASS;
    }

    void WorldRenderer::contextLost() { mTerrainCache.contextLost(); }

    void WorldRenderer::_lendBackgroundHandler()
    {
        FluidSimulation* fluids = mWorld.getFluidSimulation();
        if (fluids && !fluids->mDrawBackgroundCallback)
            fluids->mDrawBackgroundCallback = mBackgroundHandler;
    }

    void WorldRenderer::_drawEffects(SpriteBatch& batch, Kelvane::ParticleSet* set, int layer)
    {
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        if (set)
            set->drawParticles(batch, mWorld.effects().textures(), Color::White, layer);
        batch.flush();
    }

    void WorldRenderer::_drawBackground(SpriteBatch& batch, const Vector2& cameraPosition,
                                        const Vector2& parallaxOrigin, const Vector2& cameraSize, bool behindTerrain)
    {
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        if (const SharedPtr<Texture>& texture = mWorld.mBackgroundTexture)
        {
            const float k = texture->getMaxUV().y - texture->getMinUV().y;
            const Rect window = backgroundWindow(*texture, k, mWorld.mWaterBackgroundScale,
                                                 cameraPosition - parallaxOrigin, cameraSize);
            const Vector2 low = cameraPosition - cameraSize * 0.5f;
            // A part of the camera rectangle shows the same part of the window, so the pieces join seamlessly.
            const auto drawPart = [&](const Vector2& from, const Vector2& to) {
                const Rect part(window.x + window.width * (from.x - low.x) / cameraSize.x,
                                window.y + window.height * (from.y - low.y) / cameraSize.y,
                                window.width * (to.x - from.x) / cameraSize.x,
                                window.height * (to.y - from.y) / cameraSize.y);
                batch.drawQuad(0, texture, (from + to) * 0.5f, 0.0f, to - from, part, Color::White);
            };
            if (behindTerrain && mWorld.getGrid() && mWorld.getMaterialGrid())
                _forEachUncoveredRun(cameraPosition, cameraSize, drawPart);
            else
                drawPart(low, low + cameraSize);
        }
        batch.flush();
    }

    bool WorldRenderer::_drawsFill(int material) const
    {
        return (material == MT_Dirt || material == MT_Rock || material == MT_Ice) &&
               mWorld.terrain().mMaterialTextures.size() >= static_cast<size_t>(material);
    }

    bool WorldRenderer::_tileIsCovered(int column, int row) const
    {
        // The fill is opaque, and a cell's fill reaches its edges wherever its neighbours are filled too: only
        // smoothing and erosion at the material's edges leave gaps, and they stay within the margin.
        const IndexGrid<World::MaterialInfo>& cells = *mWorld.getMaterialGrid();
        for (int y = row - BACKGROUND_TILE_MARGIN; y < row + BACKGROUND_TILE_CELLS + BACKGROUND_TILE_MARGIN; ++y)
            for (int x = column - BACKGROUND_TILE_MARGIN; x < column + BACKGROUND_TILE_CELLS + BACKGROUND_TILE_MARGIN;
                 ++x)
            {
                if (x < 0 || y < 0 || x >= cells.getColumns() || y >= cells.getRows() ||
                    !_drawsFill(cells.at(x, y).material))
                    return false;
            }
        return true;
    }

    template <typename DrawPart>
    void WorldRenderer::_forEachUncoveredRun(const Vector2& cameraPosition, const Vector2& cameraSize,
                                             const DrawPart& drawPart) const
    {
        const Grid& grid = *mWorld.getGrid();
        const float cellWidth = grid.getAbsCellWidth();
        const float cellHeight = grid.getAbsCellHeight();
        // Cell (0, 0) has its top left corner at the grid's origin; rows run down.
        const Vector2 origin = grid.getOrigin();
        const Vector2 low = cameraPosition - cameraSize * 0.5f;
        const Vector2 high = cameraPosition + cameraSize * 0.5f;
        const int tile = BACKGROUND_TILE_CELLS;
        const auto tileOf = [tile](float cells) { return static_cast<int>(std::floor(cells / static_cast<float>(tile))); };
        const int firstColumn = tileOf((low.x - origin.x) / cellWidth);
        const int lastColumn = tileOf((high.x - origin.x) / cellWidth);
        const int firstRow = tileOf((origin.y - high.y) / cellHeight);
        const int lastRow = tileOf((origin.y - low.y) / cellHeight);
        for (int row = firstRow; row <= lastRow; ++row)
        {
            const float top = std::min(high.y, origin.y - static_cast<float>(row * tile) * cellHeight);
            const float bottom = std::max(low.y, origin.y - static_cast<float>((row + 1) * tile) * cellHeight);
            int column = firstColumn;
            while (column <= lastColumn)
            {
                const int start = column;
                while (column <= lastColumn && !_tileIsCovered(column * tile, row * tile))
                    ++column;
                if (column == start)
                {
                    ++column;
                    continue;
                }
                const float left = std::max(low.x, origin.x + static_cast<float>(start * tile) * cellWidth);
                const float right = std::min(high.x, origin.x + static_cast<float>(column * tile) * cellWidth);
                if (right > left && top > bottom)
                    drawPart(Vector2(left, bottom), Vector2(right, top));
            }
        }
    }

    void WorldRenderer::_drawVudadBG(void* parameters)
    {
        const auto* p = static_cast<const FluidRenderer::BackgroundParameters*>(parameters);
        if (const SharedPtr<Texture>& texture = mWorld.mWaterBackgroundTexture)
        {
            const float k = texture->getMaxUV().x - texture->getMinUV().x;
            const Rect window = backgroundWindow(*texture, k, mWorld.mWaterBackgroundScale, p->cameraCentre,
                                                 p->cameraSize);
            p->batch->drawQuad(0, texture, p->cameraCentre, 0.0f, p->cameraSize, window, Color::White);
        }
        for (int layer = 0; layer < DRAW_LAYERS; ++layer)
            for (InteractiveObject* object : mWorld.levelObjects().mObjects)
                if (object->mInteractiveType != IT_WindDecayZone)
                    object->drawBackground(p->batch, static_cast<InteractiveObject::DrawLayer>(layer), false,
                                           OBJECT_LINE_WIDTH);
    }

    void WorldRenderer::_drawObjectBackgrounds(SpriteBatch& batch, bool withDecayZones, int onlyType)
    {
        for (int layer = 0; layer < DRAW_LAYERS; ++layer)
        {
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            for (InteractiveObject* object : mWorld.levelObjects().mObjects)
            {
                const int type = object->mInteractiveType;
                if (onlyType >= 0 ? type != onlyType : type == IT_WindDecayZone && !withDecayZones)
                    continue;
                object->drawBackground(&batch, static_cast<InteractiveObject::DrawLayer>(layer), false,
                                       OBJECT_LINE_WIDTH);
            }
            batch.flush();
        }
    }

    void WorldRenderer::_drawObjects(SpriteBatch& batch)
    {
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (int layer = 0; layer < DRAW_LAYERS; ++layer)
        {
            translateDepth(OBJECT_LAYER_STEP);
            gl().PushMatrix();
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            for (InteractiveObject* object : mWorld.levelObjects().mObjects)
            {
                if (object->mInteractiveType == IT_WindGenerator)
                    continue;
                translateDepth(OBJECT_STEP);
                if (object->mInteractiveType != IT_Star)
                    object->draw(&batch, static_cast<InteractiveObject::DrawLayer>(layer), false, OBJECT_LINE_WIDTH);
            }
            batch.flush();
            gl().PopMatrix();
        }
    }

    void WorldRenderer::_drawFrontObjects(SpriteBatch& batch)
    {
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (InteractiveObject* object : mWorld.levelObjects().mObjects)
        {
            if (object->mInteractiveType == IT_WindGenerator)
            {
                translateDepth(OBJECT_STEP);
                object->draw(&batch, InteractiveObject::DL_Mid, false, OBJECT_LINE_WIDTH);
            }
            else if (object->mInteractiveType == IT_Star)
                object->draw(&batch, InteractiveObject::DL_Front, false, OBJECT_LINE_WIDTH);
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Terrain

    void WorldRenderer::visibleBlocks(const Vector2& cameraPosition, const Vector2& cameraSize, GridCell& firstBlock,
                                      GridCell& lastBlock)
    {
        const Grid& blocks = *mWorld.terrain().getBlockGrid();
        firstBlock = blocks.getCellForPos(cameraPosition + Vector2(-cameraSize.x * 0.5f, cameraSize.y * 0.5f));
        lastBlock = blocks.getCellForPos(cameraPosition + Vector2(cameraSize.x * 0.5f, -cameraSize.y * 0.5f));
    }

    void WorldRenderer::_renderRockRTT()
    {
        mSilhouette.clear();
        const SharedPtr<Kelvane::RenderTexture2D> target = mWorld.terrain().getRockRenderTexture();
        if (!target || target->getFramebuffer() == 0 || !mWorld.terrain().getBlockGrid())
            return;
        // The terrain's shading changes with the silhouette.
        ++mWorld.terrain().mTerrainRevision;
        target->bind();
        target->setViewport();
        gl().ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ZERO);
        // Unit 0 needs a complete texture for its combiner to run at all; which one does not matter.
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& materials = mWorld.terrain().mMaterialTextures;
        useTexture(0, materials.size() >= 2 ? nameOf(materials[ROCK_MATERIAL_TEXTURE_INDEX]) : 0);
        GraphicsGL::setTextureEnabled(true);

        const Kelvane::AABB& bounds = mWorld.getLevelBounds();
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        gl().Orthof(bounds.min.x, bounds.max.x, bounds.min.y, bounds.max.y, 0.1f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
        gl().Translatef(0.0f, 0.0f, -0.11f);

        setCombiner(0, CONSTANT_ON_UNIT_0);
        setConstantColour(0, Color::White);
        setCombiner(1, CONSTANT_ON_UNIT_1);
        setConstantColour(1, Color::White);
        if (mWorld.terrain().mMaterialTextures.size() >= 2)
        {
            const Grid& blocks = *mWorld.terrain().getBlockGrid();
            const GridCell last(blocks.getColumns() - 1, blocks.getRows() - 1);
            _drawGridMaterialOutline(MT_Rock, GridCell(0, 0), last, false);
            _drawGridMaterialFill(MT_Rock, GridCell(0, 0), last, false);
            _readSilhouette(*target);
        }

        Terrain::unbindMaterialBuffer();
        restoreModulate();
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        target->unbind();
    }

    void WorldRenderer::_readSilhouette(const Kelvane::RenderTexture2D& target)
    {
        const int width = static_cast<int>(target.getWidth());
        const int height = static_cast<int>(target.getHeight());
        // Grey, neither black nor white, stays wherever the read leaves the texels as they were.
        std::vector<Color> texels(static_cast<size_t>(width) * static_cast<size_t>(height), Color(128, 128, 128, 255));
        gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        mSilhouette.assign(texels, width, height);
    }

    void WorldRenderer::_drawGrid(SpriteBatch& batch, const Vector2& cameraPosition, const Vector2& cameraSize)
    {
        if (!mWorld.terrain().getBlockGrid() || !mWorld.terrain().getFillBuffers())
            return;
        GraphicsGL::setBlending(false);
        GridCell first;
        GridCell last;
        visibleBlocks(cameraPosition, cameraSize, first, last);
        for (int material : {MT_Dirt, MT_Rock, MT_Ice})
        {
            if (!_drawsFill(material))
                continue;
            GraphicsGL::setTextureEnabled(true);
            _drawGridMaterialOutline(material, first, last, true);
            GraphicsGL::setTextureEnabled(true);
            _drawGridMaterialFill(material, first, last, true);
        }
        Terrain::unbindMaterialBuffer();
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _drawRockCeiling(batch);
    }

    void WorldRenderer::_drawGridMaterialOutline(int material, const GridCell& firstBlock, const GridCell& lastBlock,
                                                 bool shaded)
    {
        const IndexGrid<MaterialBuffers>& buffers = *mWorld.terrain().getOutlineBuffers();
        const GLuint rock = nameOf(mWorld.terrain().getRockRenderTexture());
        const GLuint outline = material >= 1 && material <= 3 ? nameOf(mWorld.terrain().mOutlineTextures[material]) : 0;
        for (int by = firstBlock.y; by <= lastBlock.y; ++by)
            for (int bx = firstBlock.x; bx <= lastBlock.x; ++bx)
            {
                const VBOData* entry = drawableEntry(buffers.at(bx, by), material);
                if (!entry)
                    continue;
                if (shaded && material == MT_Dirt)
                {
                    drawStripByShade(*entry, MATERIAL_EDGE_MAX_VERTS, mSilhouette, material, [&](bool plain) {
                        useTexture(0, plain ? 0 : rock);
                        if (!plain)
                        {
                            setCombiner(0, DIRT_OUTLINE_UNIT_0);
                            setConstantColour(0, mWorld.terrain().mMaterialColors[MT_Dirt]);
                        }
                        useTexture(1, outline);
                        setCombiner(1, plain ? PLAIN_OUTLINE_ON_UNIT_1 : OUTLINE_TEXTURE_TIMES_PREVIOUS);
                    });
                    continue;
                }
                if (shaded)
                {
                    useTexture(0, 0);
                    useTexture(1, outline);
                    setCombiner(1, OUTLINE_TEXTURE_ONLY);
                }
                drawStrip(*entry, MATERIAL_EDGE_MAX_VERTS);
            }
    }

    void WorldRenderer::_drawGridMaterialFill(int material, const GridCell& firstBlock, const GridCell& lastBlock,
                                              bool shaded)
    {
        const IndexGrid<MaterialBuffers>& buffers = *mWorld.terrain().getFillBuffers();
        const GLuint rock = nameOf(mWorld.terrain().getRockRenderTexture());
        const GLuint own = nameOf(mWorld.terrain().mMaterialTextures[static_cast<size_t>(material - 1)]);
        for (int by = firstBlock.y; by <= lastBlock.y; ++by)
            for (int bx = firstBlock.x; bx <= lastBlock.x; ++bx)
            {
                const VBOData* entry = drawableEntry(buffers.at(bx, by), material);
                if (!entry)
                    continue;
                if (!shaded)
                    useTexture(1, own);
                else if (material == MT_Ice)
                {
                    useTexture(0, own);
                    setModulate(0);
                    useTexture(1, 0);
                }
                else
                {
                    mWorld.mDirtDrawn = mWorld.mDirtDrawn || material == MT_Dirt;
                    drawStripByShade(*entry, MATERIAL_FILL_MAX_VERTS, mSilhouette, material, [&](bool plain) {
                        useTexture(0, plain ? 0 : rock);
                        if (!plain)
                            setCombiner(0, material == MT_Dirt ? DIRT_FILL_UNIT_0 : ROCK_FILL_UNIT_0);
                        useTexture(1, own);
                        if (plain)
                            setCombiner(1, PLAIN_FILL_ON_UNIT_1);
                        else
                            setModulate(1);
                    });
                    continue;
                }
                drawStrip(*entry, MATERIAL_FILL_MAX_VERTS);
            }
        restoreModulate();
    }

    bool WorldRenderer::_drawsRockCeiling() const
    {
        // A ceiling at or below the level's top (none set yet) leaves nothing to close.
        return mWorld.mTopEdge && !mWorld.mEditorMode && mWorld.terrain().mMaterialTextures.size() >= 2 &&
               mWorld.terrain().mMaterialTextures[ROCK_MATERIAL_TEXTURE_INDEX] &&
               mWorld.mCeilingHeight > mWorld.getLevelBounds().max.y;
    }

    void WorldRenderer::_drawRockCeiling(SpriteBatch& batch)
    {
        if (!_drawsRockCeiling())
            return;
        const SharedPtr<Texture>& rock = mWorld.terrain().mMaterialTextures[ROCK_MATERIAL_TEXTURE_INDEX];
        const Kelvane::AABB& bounds = mWorld.getLevelBounds();
        const float width = bounds.max.x - bounds.min.x;
        const float gap = mWorld.mCeilingHeight - bounds.max.y;
        // The rock fill's mapping of world space, continued above the level's top edge.
        const Vector2& low = rock->getMinUV();
        const Vector2& high = rock->getMaxUV();
        const Rect uv(low.x, low.y, (high.x - low.x) * width * mWorld.terrain().mMaterialTextureScale[0],
                      (high.y - low.y) * gap * mWorld.terrain().mMaterialTextureScale[1]);
        batch.drawQuad(rock, Vector2((bounds.min.x + bounds.max.x) * 0.5f, bounds.max.y + gap * 0.5f), 0.0f,
                       Vector2(width, gap), uv, Color::White);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Decorations

    Color WorldRenderer::haloColour(float glowPhase)
    {
        const int b = 256 - static_cast<int>(glowPhase * 10.239997f + 217.6f);
        const int g = std::min(255, std::max(0, b));
        return Color(255 + static_cast<int>(static_cast<float>(g - 255) * 0.9f),
                     167 + static_cast<int>(static_cast<float>(g - 167) * 0.9f), static_cast<int>(static_cast<float>(g) * 0.9f),
                     g);
    }

    void WorldRenderer::_drawGridSprites(SpriteBatch& batch)
    {
        const auto frameOf = [](const std::vector<SharedPtr<Texture>>& list, int frame) -> const SharedPtr<Texture>* {
            return frame >= 0 && static_cast<size_t>(frame) < list.size() ? &list[static_cast<size_t>(frame)] : nullptr;
        };
        for (const auto& entry : mWorld.terrain().mAlgaeDots)
        {
            const World::AlgaeDot& dot = entry.second;
            if (const SharedPtr<Texture>* texture = frameOf(mWorld.decorations().algaeTextures(), dot.frame))
                batch.drawQuad(DECORATION_LAYER, *texture, dot.position, dot.angle, dot.scale, Color::White);
        }
        for (const auto& entry : mWorld.terrain().mCoalDots)
        {
            const World::CoalDot& dot = entry.second;
            if (const SharedPtr<Texture>* texture = frameOf(mWorld.decorations().coalTextures(), dot.frame))
                batch.drawQuad(DECORATION_LAYER, *texture, dot.position, dot.angle, dot.scale, dot.colour);
        }
        const SharedPtr<Texture>* halo = frameOf(mWorld.effects().textures(), HALO_TEXTURE);
        if (!halo)
            return;
        for (const auto& entry : mWorld.terrain().mCoalDots)
        {
            const World::CoalDot& dot = entry.second;
            if (dot.halo)
                batch.drawQuad(DECORATION_LAYER, *halo, dot.position - Vector2(0.0f, 0.75f * dot.scale.y), dot.angle,
                               dot.scale * 3.0f, haloColour(dot.glowPhase));
        }
    }
}

namespace Pondle
{
    // The world's drawing members live beside the renderer they hand over to.

    bool World::drawCoversCamera() const
    {
        // The background draws whenever the level has one (see WorldRenderer::_drawBackground).
        return mBackgroundTexture.get() != nullptr;
    }

    WorldRenderer& World::getRenderer()
    {
        if (!mRenderer)
            mRenderer = new WorldRenderer(*this);
        return *mRenderer;
    }

    void World::draw(Kelvane::SpriteBatch* batch, Vector2 cameraPosition, Vector2 parallaxOrigin, Vector2 cameraSize,
                     int modes)
    {
        getRenderer().draw(*batch, cameraPosition, parallaxOrigin, cameraSize, modes);
    }
}
