#include <Kelvane/Graphics/SpriteBatch.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <GLES/gl.h>

#include <Kelvane/Graphics/DrawRecord.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        const char* const START_TWICE = "ERROR: start has been called before calling flush after the last call to start";
        const char* const FLUSH_CLOSED = "ERROR: flush has been called before a call to start";
        const char* const DRAW_CLOSED = "ERROR: draw has been called before a call to start";

        const float DEPTH_EPSILON = 1e-5f;
        // Depth of quads and lines in BM_DEPTH: behind (after) the depth lists that skeleton actors draw.
        const float QUAD_DEPTH = 100.0f;
        const float S = 0.70710677f;

        bool isOpen(int mode) { return mode >= SpriteBatch::BM_IMMEDIATE && mode <= SpriteBatch::BM_DEPTH; }

        GLuint textureName(const SharedPtr<Texture>& texture) { return texture ? texture->getName() : 0; }

        // The texture's own image area: from its minimum to its maximum UV; the unit square without a texture.
        Rect textureUVRect(const Texture* texture)
        {
            if (!texture)
                return Rect::UnitRect;
            const Vector2 minUV = texture->getMinUV();
            const Vector2 maxUV = texture->getMaxUV();
            return Rect(minUV, maxUV - minUV);
        }

        // The angle's cosine and sine. Most quads are not turned: cos 0 and sin 0 are exactly 1 and the angle itself
        // (which keeps the sign of a negative zero), so they skip the library call.
        inline void cosSin(float angle, float& c, float& s)
        {
            if (angle == 0.0f)
            {
                c = 1.0f;
                s = angle;
                return;
            }
            c = std::cos(angle);
            s = std::sin(angle);
        }

        PositionTextureColorVert vertex(float x, float y, float u, float v, const Color& colour)
        {
            return PositionTextureColorVert{x, y, 0.0f, u, v, colour};
        }

        // Four float lanes (and two). Every shuffle below takes two lanes of its first operand and two of its
        // second, one SSE instruction each; colours ride in lanes as bit patterns that only moves touch.
        using Lanes = float __attribute__((vector_size(16)));
        using Pair = float __attribute__((vector_size(8)));

        float colourBits(const Color& colour)
        {
            float out;
            std::memcpy(&out, &colour, sizeof out);
            return out;
        }

        // The six vertices A, A, B, C, D, D of a quad, written in place. With half extents (w, h) and the angle's
        // cosine c and sine s, the corner (x, y) lands at centre + (x c - y s, x s + y c): A = (-w, +h) with
        // (ua, vb), B = (+w, +h) with (ub, vb), C = (-w, -h) with (ua, va), D = (+w, -h) with (ub, va). The
        // doubled first and last corners join consecutive quads of one action into one strip through degenerate
        // triangles. `top` holds (vb, colour of A, vb, colour of B), `bottom` (va, colour of C, va, colour of D).
        // The corners are built in registers, four lanes at a time, and never read back from the fresh storage.
        // Each coordinate is rounded as the scalar sums centre.x - w c - h s and so on round it: the signs sit in
        // the half extents, and adding a negated product gives exactly the difference.
        inline void writeQuad(PositionTextureColorVert* out, float ua, float ub, const Lanes& top,
                              const Lanes& bottom, const Vector2& centre, float c, float s, const Vector2& size)
        {
            const Lanes cs{c, s, c, s};
            const Lanes sc = __builtin_shufflevector(cs, cs, 1, 0, 5, 4);
            const Lanes halfWidths = Lanes{size.x, size.x, size.x, size.x} * Lanes{-0.5f, -0.5f, 0.5f, 0.5f};
            const Lanes halfHeights = Lanes{size.y, size.y, size.y, size.y} * Lanes{-0.5f, 0.5f, -0.5f, 0.5f};
            // (x - w c, y - w s, x + w c, y + w s): where the left and right edges cross the middle line.
            const Lanes edges = Lanes{centre.x, centre.y, centre.x, centre.y} + halfWidths * cs;
            const Lanes up = halfHeights * sc; // (-h s, h c, -h s, h c)
            const Lanes ab = edges + up;
            const Lanes cd = edges - up;
            const Lanes zu{0.0f, ua, 0.0f, ub}; // z and u of A and C; of B and D

            // Each vertex is two stores: its position, then z, u, v and colour.
            const Lanes tails[4] = {
                __builtin_shufflevector(zu, top, 0, 1, 4, 5),    // A
                __builtin_shufflevector(zu, top, 2, 3, 6, 7),    // B
                __builtin_shufflevector(zu, bottom, 0, 1, 4, 5), // C
                __builtin_shufflevector(zu, bottom, 2, 3, 6, 7)  // D
            };
            const Pair heads[4] = {__builtin_shufflevector(ab, ab, 0, 1), __builtin_shufflevector(ab, ab, 2, 3),
                                   __builtin_shufflevector(cd, cd, 0, 1), __builtin_shufflevector(cd, cd, 2, 3)};
            static const int CORNER_OF_VERTEX[6] = {0, 0, 1, 2, 3, 3};
            for (int i = 0; i < 6; ++i)
            {
                char* vertex = reinterpret_cast<char*>(out + i);
                std::memcpy(vertex, &heads[CORNER_OF_VERTEX[i]], sizeof(Pair));
                std::memcpy(vertex + sizeof(Pair), &tails[CORNER_OF_VERTEX[i]], sizeof(Lanes));
            }
        }

        // writeQuad for a UV rectangle and one colour on every corner.
        inline void writeQuad(PositionTextureColorVert* out, const Rect& uvRect, const Vector2& centre, float c,
                              float s, const Vector2& size, const Color& colour)
        {
            const float bits = colourBits(colour);
            const float vb = uvRect.y + uvRect.height;
            const Lanes top{vb, bits, vb, bits};
            const Lanes bottom{uvRect.y, bits, uvRect.y, bits};
            writeQuad(out, uvRect.x, uvRect.x + uvRect.width, top, bottom, centre, c, s, size);
        }

        // writeQuad for a UV rectangle and the corner colours of A, B, C and D.
        inline void writeQuad(PositionTextureColorVert* out, const Rect& uvRect, const Vector2& centre, float c,
                              float s, const Vector2& size, const Color* colours)
        {
            const float vb = uvRect.y + uvRect.height;
            const Lanes top{vb, colourBits(colours[0]), vb, colourBits(colours[1])};
            const Lanes bottom{uvRect.y, colourBits(colours[2]), uvRect.y, colourBits(colours[3])};
            writeQuad(out, uvRect.x, uvRect.x + uvRect.width, top, bottom, centre, c, s, size);
        }

        // The circle direction for angle theta: angle 0 points to -y, angles grow towards +x.
        PositionTextureColorVert circlePoint(const Rect& uvCircle, const Vector2& centre, float radius, float theta,
                                             const Color& colour)
        {
            const float dx = std::sin(theta);
            const float dy = -std::cos(theta);
            return vertex(centre.x + radius * dx, centre.y + radius * dy, uvCircle.x + uvCircle.width * dx,
                          uvCircle.y + uvCircle.height * dy, colour);
        }
    }

    const Vector2 SpriteBatch::mTeardropOffsets[8] = {Vector2(0.0f, 1.0f),  Vector2(-S, S),  Vector2(S, S),
                                                      Vector2(-1.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(-S, -S),
                                                      Vector2(S, -S),       Vector2(0.0f, -1.0f)};
    const Vector2 SpriteBatch::mTeardropUVs[8] = {
        Vector2(0.5f, 1.0f),           Vector2(0.5f - 0.5f * S, 0.5f + 0.5f * S),
        Vector2(0.5f + 0.5f * S, 0.5f + 0.5f * S), Vector2(0.0f, 0.5f),
        Vector2(1.0f, 0.5f),           Vector2(0.5f - 0.5f * S, 0.5f - 0.5f * S),
        Vector2(0.5f + 0.5f * S, 0.5f - 0.5f * S), Vector2(0.5f, 0.0f)};

    SpriteBatch::SpriteBatch()
        : mMode(BM_NONE), mLayerCounter(0), mCurrentLayer(0), mLastLayer(-1), mLastTexture(~0u), mLastDepth(0.0f),
          mLastAction(nullptr)
    {
    }

    SpriteBatch::~SpriteBatch()
    {
        for (DrawAction* action : mPool)
            delete action;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Protocol

    void SpriteBatch::_misuse(const char* text, const char* function)
    {
        Logger::printf("Kelvane", Logger::FATAL, "%s\n", text);
        assertionFailed("batch protocol", text, __FILE__, __LINE__, function);
    }

    void SpriteBatch::_requireModes(bool accepted, const char* function) const
    {
        if (!accepted)
            _misuse(DRAW_CLOSED, function);
    }

    void SpriteBatch::start(BatchMode mode)
    {
        if (mMode != BM_NONE)
            _misuse(START_TWICE, __func__);
        mMode = mode;
        mLayerCounter = 0;
    }

    void SpriteBatch::flush()
    {
        if (!isOpen(mMode))
            _misuse(FLUSH_CLOSED, __func__);
        if (mRecord)
        {
            _recordMatrices();
            _flushActions();
            _reset();
            return;
        }

        // Flat geometry has z = 0, in front of the projections' near plane: draw it pushed back to VISIBLE_DEPTH
        // through the model-view matrix, and give the caller's matrix mode and model-view back afterwards.
        GLint matrixMode = 0;
        gl().GetIntegerv(GL_MATRIX_MODE, &matrixMode);
        gl().MatrixMode(GL_MODELVIEW);
        gl().PushMatrix();
        gl().Translatef(0.0f, 0.0f, VISIBLE_DEPTH);
        _flushActions();
        gl().MatrixMode(GL_MODELVIEW);
        gl().PopMatrix();
        if (matrixMode != 0 && matrixMode != GL_MODELVIEW)
            gl().MatrixMode(static_cast<GLenum>(matrixMode));

        _reset();
    }

    void SpriteBatch::_flushActions()
    {
        switch (mMode)
        {
        case BM_IMMEDIATE:
        case BM_IMMEDIATE_LAYERED:
            for (auto& layer : mLayers)
                _flushRuns(layer.second);
            break;
        case BM_OPTIMAL_LAYERED:
        case BM_OPTIMAL:
            for (auto& layer : mLayers)
            {
                for (DrawAction* action : layer.second)
                {
                    Logger::printf("Kelvane", Logger::VERBOSE, "numVerts in DA: %d blends sections: %d\n",
                                   static_cast<int>(action->vertices.size()), static_cast<int>(action->sections.size()));
                    _flushToGL(action->texture, action->vertices, action->sections, action->drawMode);
                }
            }
            break;
        default: // BM_DEPTH
            _flushRuns(mDepthList);
            break;
        }
    }

    void SpriteBatch::_reset()
    {
        mMode = BM_NONE;
        mLayerCounter = 0;
        mCurrentLayer = 0;
        // The layer entries stay, emptied, so that their storage is reused by the next frame.
        for (auto& layer : mLayers)
            layer.second.clear();
        mActionIndex.clear();
        mDepthList.clear();
        mLastLayer = -1;
        mLastTexture = ~0u;
        mLastDepth = 0.0f;
        mLastAction = nullptr;
        mFreeList.clear();
        for (std::size_t i = mPool.size(); i-- > 0;)
            mFreeList.push_back(static_cast<std::uint16_t>(i));
    }

    // ---------------------------------------------------------------------------------------------------------
    // Layers and actions

    int SpriteBatch::_takeLayer()
    {
        if (mMode == BM_IMMEDIATE_LAYERED || mMode == BM_OPTIMAL_LAYERED || mMode == BM_DEPTH)
            mCurrentLayer = mLayerCounter++;
        return mCurrentLayer;
    }

    int SpriteBatch::_takeLayer(int layer)
    {
        if (mMode == BM_IMMEDIATE_LAYERED || mMode == BM_OPTIMAL_LAYERED || mMode == BM_DEPTH)
        {
            mCurrentLayer = layer;
            if (mLayerCounter < layer + 1)
                mLayerCounter = layer + 1;
        }
        return mCurrentLayer;
    }

    void SpriteBatch::_appendToLayer(DrawAction* action)
    {
        mLayers[action->layer].push_back(action);
        mActionIndex.insert(action->layer, action->texture, action->drawMode, action);
    }

    SpriteBatch::DrawAction* SpriteBatch::_newLayerAction(int layer, GLuint texture, DrawMode drawMode)
    {
        DrawAction* action = _getDrawAction();
        action->texture = texture;
        action->drawMode = drawMode;
        action->layer = layer;
        _appendToLayer(action);
        return action;
    }

    inline SpriteBatch::DrawAction* SpriteBatch::_layerAction(int layer, GLuint texture, DrawMode drawMode)
    {
        // The index holds the first action of the layer with this texture and draw mode: the one a search of
        // the layer's list from the front would find.
        DrawAction* found = mActionIndex.find(layer, texture, drawMode);
        if (!found)
            found = _newLayerAction(layer, texture, drawMode);
        mLastTexture = texture;
        mLastLayer = layer;
        mLastAction = found;
        return found;
    }

    SpriteBatch::DrawAction* SpriteBatch::_getDrawActionForTextureOnLayer(int layer, GLuint texture,
                                                                          DrawMode drawMode)
    {
        return _layerAction(layer, texture, drawMode);
    }

    inline SpriteBatch::DrawAction* SpriteBatch::_actionForCall(GLuint texture, float depth)
    {
        // The optimal modes first: nearly every frame is drawn in one of them, and after a pair's first call the
        // index knows its action.
        if (mMode == BM_OPTIMAL_LAYERED || mMode == BM_OPTIMAL)
        {
            if (DrawAction* found = mActionIndex.find(mCurrentLayer, texture, DRAWMODE_STRIP))
                return found;
        }
        return _newActionForCall(texture, depth);
    }

    // Kept out of the quad calls, so that their common path holds no call but the sine and cosine.
    [[gnu::noinline]] SpriteBatch::DrawAction* SpriteBatch::_newActionForCall(GLuint texture, float depth)
    {
        if (mMode == BM_OPTIMAL_LAYERED || mMode == BM_OPTIMAL)
            return _layerAction(mCurrentLayer, texture, DRAWMODE_STRIP);
        if (mMode == BM_DEPTH)
            return _getDrawActionForTextureAtDepth(depth, texture, DRAWMODE_STRIP);
        DrawAction* action = _getDrawAction();
        action->texture = texture;
        action->layer = mCurrentLayer;
        _appendToLayer(action);
        return action;
    }

    SpriteBatch::DrawAction* SpriteBatch::_getDrawAction()
    {
        if (!mFreeList.empty())
        {
            DrawAction* action = mPool[mFreeList.back()];
            mFreeList.pop_back();
            action->vertices.clear();
            action->sections.clear();
            action->texture = 0;
            action->layer = 0;
            action->depth = 0.0f;
            action->drawMode = DRAWMODE_STRIP;
            return action;
        }
        // Past 65,536 actions the 16-bit free list would hand one action out twice in a frame.
        KELVANE_ASSERT_MSG(mPool.size() < MAX_ACTIONS, "a sprite batch holds at most 65536 draw actions");
        DrawAction* action = new DrawAction();
        mPool.push_back(action);
        return action;
    }

    SpriteBatch::DrawAction* SpriteBatch::_getDrawActionForTextureAtDepth(float depth, GLuint texture,
                                                                          DrawMode drawMode)
    {
        if (mLastAction && texture == mLastTexture && mCurrentLayer == mLastLayer &&
            std::fabs(depth - mLastDepth) < DEPTH_EPSILON)
            return mLastAction;

        mLastLayer = mCurrentLayer;
        mLastDepth = depth;
        DrawAction* action = _getDrawAction();
        action->texture = texture;
        action->layer = mCurrentLayer;
        action->depth = depth;
        action->drawMode = drawMode;
        mLastTexture = texture;
        mLastAction = action;

        auto place = mDepthList.begin();
        for (; place != mDepthList.end(); ++place)
        {
            const DrawAction& other = **place;
            const bool sameDepth = std::fabs(depth - other.depth) < DEPTH_EPSILON;
            if ((!sameDepth && depth < other.depth) || (sameDepth && action->layer < other.layer))
                break;
        }
        mDepthList.insert(place, action);
        return action;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Vertices

    void SpriteBatch::_addToSection(std::vector<BlendSection>& sections, VertexColorBlendMode mode, unsigned count)
    {
        if (sections.empty() || sections.back().mode != mode)
            sections.push_back(BlendSection{mode, 0});
        sections.back().vertexCount += count;
    }

    void SpriteBatch::_addQuadToBatchUVRect(SpriteBatchVertexList& vertices, std::vector<BlendSection>& sections,
                                            const Rect& uvRect, const Vector2& centre, float cosAngle,
                                            float sinAngle, const Vector2& size, const Color& colour,
                                            VertexColorBlendMode mode)
    {
        _addToSection(sections, mode, 6);
        writeQuad(vertices.append(6), uvRect, centre, cosAngle, sinAngle, size, colour);
    }

    void SpriteBatch::_addQuadToBatchUVRect(SpriteBatchVertexList& vertices, std::vector<BlendSection>& sections,
                                            const Rect& uvRect, const Vector2& centre, float cosAngle,
                                            float sinAngle, const Vector2& size, const Color* colours,
                                            VertexColorBlendMode mode)
    {
        _addToSection(sections, mode, 6);
        writeQuad(vertices.append(6), uvRect, centre, cosAngle, sinAngle, size, colours);
    }

    void SpriteBatch::_addCircleToBatchUVRect(SpriteBatchVertexList& vertices,
                                              std::vector<BlendSection>& sections, const Rect& uvCircle,
                                              const Vector2& centre, float radius, const Color& colour, int segments,
                                              VertexColorBlendMode mode)
    {
        if (segments < 1)
            return;
        // One closed strip zigzagging across the polygon: P0, P(n-1), P1, P(n-2), P2, ... with the first and the
        // last point doubled, like a quad, so that the disc joins the action's other strips through degenerate
        // triangles. The section counts exactly what is appended.
        const int n = segments;
        const float step = MathConstants::TWO_PI / static_cast<float>(n);
        const unsigned first = static_cast<unsigned>(vertices.size());
        vertices.push_back(circlePoint(uvCircle, centre, radius, 0.0f, colour));
        vertices.push_back(vertices.back());
        for (int i = 1, j = n - 1; i <= j; ++i, --j)
        {
            vertices.push_back(circlePoint(uvCircle, centre, radius, step * static_cast<float>(j), colour));
            if (i != j)
                vertices.push_back(circlePoint(uvCircle, centre, radius, step * static_cast<float>(i), colour));
        }
        vertices.push_back(vertices.back());
        _addToSection(sections, mode, static_cast<unsigned>(vertices.size()) - first);
    }

    void SpriteBatch::_addCircleToBatchUVRect(SpriteBatchVertexList& vertices,
                                              std::vector<BlendSection>& sections, const Rect& uvCircle,
                                              const Vector2& centre, float radius, const Color& colour, int segments,
                                              float sweep, VertexColorBlendMode mode)
    {
        if (segments < 1)
            return;
        _addToSection(sections, mode, static_cast<unsigned>(segments) + 2);
        vertices.push_back(vertex(centre.x, centre.y, uvCircle.x, uvCircle.y, colour));
        const float stepDegrees = sweep * 360.0f / static_cast<float>(segments);
        for (int i = 0; i <= segments; ++i)
        {
            const float radians = static_cast<float>(i) * stepDegrees * MathConstants::DEG_TO_RAD;
            vertices.push_back(circlePoint(uvCircle, centre, radius, radians, colour));
        }
    }

    void SpriteBatch::_appendVerts(DrawAction& action, unsigned count, bool joinEnds, const Vector2* positions,
                                   const Vector3* positions3, const Vector2* uvs, const Color* colours,
                                   VertexColorBlendMode mode)
    {
        if (count == 0)
            return;
        _addToSection(action.sections, mode, count + (joinEnds ? 2 : 0));
        PositionTextureColorVert* out = action.vertices.append(count + (joinEnds ? 2 : 0));
        auto make = [&](unsigned i) {
            PositionTextureColorVert v{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, colours ? colours[i] : Color::White};
            if (positions3)
            {
                v.x = positions3[i].x;
                v.y = positions3[i].y;
                v.z = positions3[i].z;
            }
            else
            {
                v.x = positions[i].x;
                v.y = positions[i].y;
            }
            if (uvs)
            {
                v.u = uvs[i].x;
                v.v = uvs[i].y;
            }
            return v;
        };
        if (joinEnds)
            *out++ = make(0);
        for (unsigned i = 0; i < count; ++i)
            *out++ = make(i);
        if (joinEnds)
            *out = make(count - 1);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Draw calls

    inline void SpriteBatch::_queueQuad(const Texture* texture, const Rect* uvRect, const Vector2& centre,
                                        float angle, const Vector2& size, const Color& colour,
                                        VertexColorBlendMode mode)
    {
        DrawAction* action = _actionForCall(texture ? texture->getName() : 0, QUAD_DEPTH);
        _addToSection(action->sections, mode, 6);
        PositionTextureColorVert* out = action->vertices.append(6);
        float c;
        float s;
        cosSin(angle, c, s);
        // The texture coordinates are read after the sine and cosine, so that none is kept on the stack across
        // the library call.
        writeQuad(out, uvRect ? *uvRect : textureUVRect(texture), centre, c, s, size, colour);
        // A frame interleaves quads over many actions, more write streams than the hardware prefetcher follows:
        // ask for the lines of this action's next quad now, long before it is written.
        const char* next = reinterpret_cast<const char*>(out + 6);
        __builtin_prefetch(next, 1);
        __builtin_prefetch(next + 64, 1);
        __builtin_prefetch(next + 128, 1);
    }

    void SpriteBatch::drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                               const Vector2& size, const Color& colour, VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode), __func__);
        _takeLayer();
        _queueQuad(texture.get(), nullptr, centre, angle, size, colour, mode);
    }

    void SpriteBatch::drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                               const Vector2& size, const Color& colour, VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode), __func__);
        _takeLayer(layer);
        _queueQuad(texture.get(), nullptr, centre, angle, size, colour, mode);
    }

    void SpriteBatch::drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                               const Vector2& size, const Rect& uvRect, const Color& colour, VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode), __func__);
        _takeLayer();
        _queueQuad(texture.get(), &uvRect, centre, angle, size, colour, mode);
    }

    void SpriteBatch::drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                               const Vector2& size, const Rect& uvRect, const Color& colour, VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode), __func__);
        _takeLayer(layer);
        _queueQuad(texture.get(), &uvRect, centre, angle, size, colour, mode);
    }

    void SpriteBatch::drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                               const Vector2& size, const Rect& uvRect, const Color* colours, VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode) && mMode != BM_DEPTH, __func__);
        _takeLayer();
        DrawAction* action = _actionForCall(textureName(texture), QUAD_DEPTH);
        float c;
        float s;
        cosSin(angle, c, s);
        _addQuadToBatchUVRect(action->vertices, action->sections, uvRect, centre, c, s, size, colours, mode);
    }

    void SpriteBatch::drawQuadColored(const Vector2& centre, float angle, const Vector2& size, const Color& colour)
    {
        _requireModes(isOpen(mMode), __func__);
        _takeLayer();
        _queueQuad(nullptr, nullptr, centre, angle, size, colour, VCBM_MODULATE);
    }

    void SpriteBatch::drawQuadColored(int layer, const Vector2& centre, float angle, const Vector2& size,
                                      const Color& colour)
    {
        _requireModes(isOpen(mMode), __func__);
        _takeLayer(layer);
        _queueQuad(nullptr, nullptr, centre, angle, size, colour, VCBM_MODULATE);
    }

    void SpriteBatch::drawLineColored(int layer, const Vector2& from, const Vector2& to, float width,
                                      const Color& colour)
    {
        const Vector2 d = to - from;
        const float angle = static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)));
        drawQuadColored(layer, from + d * 0.5f, angle, Vector2(d.length(), width), colour);
    }

    void SpriteBatch::drawCircle(const SharedPtr<Texture>& texture, const Vector2& centre, float radius,
                                 const Rect& uvCircle, const Color& colour, int segments, VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode) && mMode != BM_DEPTH, __func__);
        _takeLayer();
        DrawAction* action = _actionForCall(textureName(texture), 0.0f);
        _addCircleToBatchUVRect(action->vertices, action->sections, uvCircle, centre, radius, colour, segments, mode);
    }

    void SpriteBatch::drawSweptCircle(const SharedPtr<Texture>& texture, const Vector2& centre, float radius,
                                      const Rect& uvRect, const Color& colour, int segments, float sweep,
                                      VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode) && mMode != BM_DEPTH, __func__);
        _takeLayer();
        // A fan holds one sector only, so every swept circle gets a fan action of its own, also in the optimal
        // modes; strips of the layer never share it. It is not recorded as the last action.
        DrawAction* action = _getDrawAction();
        action->texture = textureName(texture);
        action->layer = mCurrentLayer;
        action->drawMode = DRAWMODE_FAN;
        _appendToLayer(action);
        const Rect uvCircle(uvRect.x + uvRect.width * 0.5f, uvRect.y + uvRect.height * 0.5f, uvRect.width * 0.5f,
                            uvRect.height * 0.5f);
        _addCircleToBatchUVRect(action->vertices, action->sections, uvCircle, centre, radius, colour, segments, sweep,
                                mode);
    }

    void SpriteBatch::drawCircleColored(const Vector2& centre, float radius, const Color& colour)
    {
        _requireModes(isOpen(mMode) && mMode != BM_DEPTH, __func__);
        _takeLayer();
        DrawAction* action = _actionForCall(0, 0.0f);
        _addCircleToBatchUVRect(action->vertices, action->sections, Rect(0.5f, 0.5f, 0.5f, 0.5f), centre, radius,
                                colour, 8, VCBM_MODULATE);
    }

    void SpriteBatch::drawTri(const SharedPtr<Texture>& texture, const Vector2* positions, const Vector2* uvs,
                              const Color* colours, VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode) && mMode != BM_DEPTH, __func__);
        _takeLayer();
        DrawAction* action = _actionForCall(textureName(texture), 0.0f);
        _appendVerts(*action, 3, true, positions, nullptr, uvs, colours, mode);
    }

    void SpriteBatch::drawVerts(const SharedPtr<Texture>& texture, unsigned count, bool joinEnds,
                                const Vector2* positions, const Vector2* uvs, const Color* colours,
                                VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode) && mMode != BM_DEPTH, __func__);
        _takeLayer();
        DrawAction* action = _actionForCall(textureName(texture), 0.0f);
        _appendVerts(*action, count, joinEnds, positions, nullptr, uvs, colours, mode);
    }

    void SpriteBatch::drawVerts(int layer, const SharedPtr<Texture>& texture, unsigned count, bool joinEnds,
                                const Vector2* positions, const Vector2* uvs, const Color* colours,
                                VertexColorBlendMode mode)
    {
        _requireModes(isOpen(mMode) && mMode != BM_DEPTH, __func__);
        _takeLayer(layer);
        DrawAction* action = _actionForCall(textureName(texture), 0.0f);
        _appendVerts(*action, count, joinEnds, positions, nullptr, uvs, colours, mode);
    }

    void SpriteBatch::drawVertsWithDepth(float depth, int layer, const SharedPtr<Texture>& texture, unsigned count,
                                         bool joinEnds, const Vector3* positions, const Vector2* uvs,
                                         const Color* colours, VertexColorBlendMode mode)
    {
        mCurrentLayer = layer;
        const GLuint name = textureName(texture);
        DrawAction* action = mMode == BM_DEPTH ? _getDrawActionForTextureAtDepth(depth, name, DRAWMODE_STRIP)
                                               : _getDrawActionForTextureOnLayer(layer, name, DRAWMODE_STRIP);
        _appendVerts(*action, count, joinEnds, nullptr, positions, uvs, colours, mode);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Flush

    bool SpriteBatch::_canMerge(const DrawAction& run, const DrawAction& next)
    {
        // A fan holds exactly one sector; strips join through their doubled end vertices.
        return run.texture == next.texture && run.drawMode == DRAWMODE_STRIP && next.drawMode == DRAWMODE_STRIP;
    }

    void SpriteBatch::_mergeInto(DrawAction& run, const DrawAction& next)
    {
        run.vertices.appendAll(next.vertices);
        for (const BlendSection& section : next.sections)
            _addToSection(run.sections, section.mode, section.vertexCount);
    }

    void SpriteBatch::_flushRuns(const std::vector<DrawAction*>& actions)
    {
        DrawAction* run = nullptr;
        for (DrawAction* action : actions)
        {
            if (run && _canMerge(*run, *action))
            {
                _mergeInto(*run, *action);
                continue;
            }
            if (run)
                _flushToGL(run->texture, run->vertices, run->sections, run->drawMode);
            run = action;
        }
        if (run)
            _flushToGL(run->texture, run->vertices, run->sections, run->drawMode);
    }

    void SpriteBatch::_flushToGL(GLuint texture, const SpriteBatchVertexList& vertices,
                                 const std::vector<BlendSection>& sections, DrawMode drawMode)
    {
        if (vertices.empty())
            return;
        if (mRecord)
        {
            _recordDraw(texture, vertices, sections, drawMode);
            return;
        }
        Logger::printf("Kelvane", Logger::VERBOSE, "Drawing with texture name: %d\n", static_cast<int>(texture));

        GraphicsGL::setBlending(true);
        const GraphicsGL::State& state = GraphicsGL::getState();
        const GLenum source = state.blendSourceFactor;
        const GLenum destination = state.blendDestinationFactor;

        const unsigned char* first = reinterpret_cast<const unsigned char*>(vertices.data());
        if (texture != 0)
        {
            GraphicsGL::setTextureEnabled(true);
            GraphicsGL::bindTexture(texture);
            gl().TexCoordPointer(2, GL_FLOAT, sizeof(PositionTextureColorVert), first + 12);
            GraphicsGL::enableTextureClientState();
        }
        else
        {
            GraphicsGL::setTextureEnabled(false);
            GraphicsGL::bindTexture(0);
            GraphicsGL::disableTextureClientState();
        }
        gl().VertexPointer(2, GL_FLOAT, sizeof(PositionTextureColorVert), first);
        GraphicsGL::enableVertexClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PositionTextureColorVert), first + 20);
        GraphicsGL::enableColorClientState();

        const GLenum primitive = drawMode == DRAWMODE_FAN ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP;
        GLint start = 0;
        for (const BlendSection& section : sections)
        {
            GraphicsGL::setTextureEnvironmentMode(section.mode);
            if (section.mode == VCBM_ADDITIVE)
                GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            else
                GraphicsGL::setAlphaBlending(true, source, destination);
            gl().DrawArrays(primitive, start, static_cast<GLsizei>(section.vertexCount));
            start += static_cast<GLint>(section.vertexCount);
        }

        GraphicsGL::setTextureEnvironmentMode(VCBM_MODULATE);
        GraphicsGL::setAlphaBlending(true, source, destination);
    }

    void SpriteBatch::_recordDraw(GLuint texture, const SpriteBatchVertexList& vertices,
                                  const std::vector<BlendSection>& sections, DrawMode drawMode)
    {
        const GraphicsGL::State& state = GraphicsGL::getState();
        mRecord->add(texture);
        mRecord->add(drawMode);
        mRecord->add(state.blendSourceFactor);
        mRecord->add(state.blendDestinationFactor);
        for (const BlendSection& section : sections)
        {
            mRecord->add(section.mode);
            mRecord->add(section.vertexCount);
        }
        mRecord->add(vertices.data(), vertices.size() * sizeof *vertices.data());
    }

    void SpriteBatch::_recordMatrices()
    {
        GLfloat matrices[32] = {};
        gl().GetFloatv(GL_PROJECTION_MATRIX, matrices);
        gl().GetFloatv(GL_MODELVIEW_MATRIX, matrices + 16);
        mRecord->add(matrices, sizeof matrices);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Projections

    void SpriteBatch::setDefaultProjectionMatrix()
    {
        const Vector2& screen = ScreenCoord::sScreenSize;
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        gl().Orthof(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
    }

    void SpriteBatch::setCameraProjectionMatrix(Vector2& centre, Vector2& size)
    {
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        gl().Orthof(centre.x - size.x / 2.0f, centre.x + size.x / 2.0f, centre.y - size.y / 2.0f,
                    centre.y + size.y / 2.0f, 0.1f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
    }
}
