#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/Vector3.h>
#include <Kelvane/Graphics/SpriteBatchActionIndex.h>
#include <Kelvane/Graphics/SpriteBatchVertexList.h>

namespace Kelvane
{
    class Texture;
    class BitmapFont;
    class DrawRecord;

    /// The renderer through which all 2-D drawing goes. Open it with start(mode), queue draw calls, flush():
    /// draw calls only append vertices to pooled draw actions (one per GL draw call); the mode decides how calls
    /// share actions and in which order the actions draw; the flush sends them to GL through GraphicsGL.
    /// Angles are radians; positions are in the units of the projection in use.
    class SpriteBatch
    {
    public:
        enum BatchMode : int
        {
            BM_NONE = 0,              ///< no batch open
            BM_IMMEDIATE = 1,         ///< current layer, one action per call
            BM_IMMEDIATE_LAYERED = 2, ///< a layer per call (or the given one), one action per call
            BM_OPTIMAL_LAYERED = 3,   ///< a layer per call (or the given one), one action per (texture, draw mode)
            BM_OPTIMAL = 4,           ///< current layer, one action per (texture, draw mode)
            BM_DEPTH = 5              ///< ordered by depth, then layer, then call
        };

        enum DrawMode : int
        {
            DRAWMODE_STRIP = 1, ///< triangle strip (every call but the swept circle)
            DRAWMODE_FAN = 2    ///< triangle fan (swept circles)
        };

        enum Justification : int
        {
            JUSTIFY_CENTER = 0,
            JUSTIFY_RIGHT = 1,
            JUSTIFY_LEFT = 2 ///< also any other value
        };

        /// A run of consecutive vertices of one action drawn with one texture-environment setting.
        struct BlendSection
        {
            VertexColorBlendMode mode;
            unsigned vertexCount;
        };

        /// One future GL draw call.
        struct DrawAction
        {
            GLuint texture = 0; ///< 0 = untextured
            int layer = 0;
            float depth = 0.0f; ///< depth mode only
            SpriteBatchVertexList vertices;
            std::vector<BlendSection> sections; ///< their counts add up to the vertex count
            DrawMode drawMode = DRAWMODE_STRIP;
        };

        /// The eye-space z at which the flush and the immediate helpers place the batch's flat geometry. The
        /// projections put their near plane at +0.1 (cameras +0.05) and the far plane at 1 or more, so geometry at
        /// z = 0 would lie in front of the near plane and a strict GL clips it away; -0.5 lies inside every range.
        static constexpr float VISIBLE_DEPTH = -0.5f;

        /// Most actions a batch can hold (pool indices are 16-bit).
        static constexpr std::size_t MAX_ACTIONS = 65536;

        /// Eight points of an octagon in strip order, for callers that build octagons (the batch does not read it).
        static const Vector2 mTeardropOffsets[8];
        /// The same points as texture coordinates: u = 0.5 + 0.5 x, v = 0.5 + 0.5 y.
        static const Vector2 mTeardropUVs[8];

        /// An empty batch, no batch open.
        SpriteBatch();
        /// Deletes every pooled action.
        ~SpriteBatch();
        SpriteBatch(const SpriteBatch&) = delete;
        SpriteBatch& operator=(const SpriteBatch&) = delete;

        /// Opens a batch in `mode`; stops the program when one is already open.
        void start(BatchMode mode);
        /// Draws everything queued by the open mode's rule, then resets the batch; stops the program when none is
        /// open. Blending is enabled afterwards with the factors that were current before.
        void flush();

        /// The open batch's mode (BM_NONE when closed).
        BatchMode getMode() const { return mMode; }

        /// While `record` (not owned) is set, each flush appends to it what it would send GL, matrices and draws
        /// (see DrawRecord), and sends GL nothing; null sends to GL again.
        void setRecord(DrawRecord* record) { mRecord = record; }

        /// Loads the screen projection: points, origin top left, y downward (ScreenCoord::sScreenSize).
        void setDefaultProjectionMatrix();
        /// Loads the projection of the rectangle of `size` centred on `centre`, y upward.
        void setCameraProjectionMatrix(Vector2& centre, Vector2& size);

        // ---- draw calls (between start and flush) ----

        /// A quad of `size` centred on `centre`, rotated by `angle`, with the texture's own UV rectangle.
        /// Without a texture (allowed in BM_DEPTH) the quad is untextured.
        void drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
                      const Color& colour, VertexColorBlendMode mode = VCBM_MODULATE);
        /// The same on `layer` (layered modes).
        void drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                      const Vector2& size, const Color& colour, VertexColorBlendMode mode = VCBM_MODULATE);
        /// A quad with the given UV rectangle.
        void drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
                      const Rect& uvRect, const Color& colour, VertexColorBlendMode mode = VCBM_MODULATE);
        /// A quad with the given UV rectangle on `layer`.
        void drawQuad(int layer, const SharedPtr<Texture>& texture, const Vector2& centre, float angle,
                      const Vector2& size, const Rect& uvRect, const Color& colour,
                      VertexColorBlendMode mode = VCBM_MODULATE);
        /// A quad with four corner colours (-w,+h), (+w,+h), (-w,-h), (+w,-h); modes 1-4.
        void drawQuad(const SharedPtr<Texture>& texture, const Vector2& centre, float angle, const Vector2& size,
                      const Rect& uvRect, const Color* colours, VertexColorBlendMode mode = VCBM_MODULATE);

        /// An untextured quad.
        void drawQuadColored(const Vector2& centre, float angle, const Vector2& size, const Color& colour);
        /// An untextured quad on `layer`.
        void drawQuadColored(int layer, const Vector2& centre, float angle, const Vector2& size, const Color& colour);
        /// An untextured line from `from` to `to`, `width` thick.
        void drawLineColored(int layer, const Vector2& from, const Vector2& to, float width, const Color& colour);

        /// A filled disc of `segments` segments; `uvCircle` holds the texture centre (position) and radii (size).
        void drawCircle(const SharedPtr<Texture>& texture, const Vector2& centre, float radius, const Rect& uvCircle,
                        const Color& colour, int segments, VertexColorBlendMode mode = VCBM_MODULATE);
        /// A sector from angle 0 through sweep x 360 degrees (sweep 1 = whole turn) as a triangle fan of its own;
        /// `uvRect` is an ordinary rectangle whose centre and half size map onto the circle.
        void drawSweptCircle(const SharedPtr<Texture>& texture, const Vector2& centre, float radius,
                             const Rect& uvRect, const Color& colour, int segments, float sweep,
                             VertexColorBlendMode mode = VCBM_MODULATE);
        /// An untextured disc of 8 segments.
        void drawCircleColored(const Vector2& centre, float radius, const Color& colour);

        /// One triangle; three positions, uvs (may be null) and colours (null = white); texture may be empty.
        void drawTri(const SharedPtr<Texture>& texture, const Vector2* positions, const Vector2* uvs,
                     const Color* colours, VertexColorBlendMode mode = VCBM_MODULATE);
        /// `count` strip vertices; with `joinEnds` the first and last are doubled so strips can share an action.
        /// Arrays hold `count` entries (uvs and colours may be null: (0, 0) and white).
        void drawVerts(const SharedPtr<Texture>& texture, unsigned count, bool joinEnds, const Vector2* positions,
                       const Vector2* uvs, const Color* colours, VertexColorBlendMode mode = VCBM_MODULATE);
        /// The same on `layer`.
        void drawVerts(int layer, const SharedPtr<Texture>& texture, unsigned count, bool joinEnds,
                       const Vector2* positions, const Vector2* uvs, const Color* colours,
                       VertexColorBlendMode mode = VCBM_MODULATE);
        /// Strip vertices with x, y, z; in BM_DEPTH ordered at `depth`, otherwise on `layer`'s action for the
        /// texture. Makes `layer` current without moving the layer counter; allowed in any mode.
        void drawVertsWithDepth(float depth, int layer, const SharedPtr<Texture>& texture, unsigned count,
                                bool joinEnds, const Vector3* positions, const Vector2* uvs, const Color* colours,
                                VertexColorBlendMode mode = VCBM_MODULATE);

        /// Text in `font` (not owned) at `position`, rotated by `angle`, glyph sizes times `scale`.
        void drawString(BitmapFont* font, const std::string& text, const Vector2& position, float angle, float scale,
                        const Color& colour, Justification justification);
        /// The same on `layer`.
        void drawString(int layer, BitmapFont* font, const std::string& text, const Vector2& position, float angle,
                        float scale, const Color& colour, Justification justification);
        /// Text cut to the axis-aligned rectangle `clip`.
        void drawStringClipped(int layer, BitmapFont* font, const std::string& text, const Vector2& position,
                               const Rect& clip, float angle, float scale, const Color& colour,
                               Justification justification);

        // ---- inspection (tests, debug overlays) ----

        /// Queued actions per layer, each list in order of creation (a layer may be listed with no actions).
        const std::map<int, std::vector<DrawAction*>>& getLayers() const { return mLayers; }
        /// Queued depth-mode actions in drawing order.
        const std::vector<DrawAction*>& getDepthList() const { return mDepthList; }
        /// Every action ever created, in order of creation (owned by the batch).
        const std::vector<DrawAction*>& getPool() const { return mPool; }
        int getLayerCounter() const { return mLayerCounter; }
        int getCurrentLayer() const { return mCurrentLayer; }

    private:
        [[noreturn]] static void _misuse(const char* text, const char* function);
        void _requireModes(bool accepted, const char* function) const;

        /// The layer of a call without a layer argument (modes 2, 3, 5 take the next free one).
        int _takeLayer();
        /// The layer of a call with layer argument `layer`.
        int _takeLayer(int layer);
        /// The action of a strip call on the current layer by the open mode's rule (depth for BM_DEPTH).
        DrawAction* _actionForCall(GLuint texture, float depth);
        /// The same when the index has no action for the call: the first call of a pair, or a mode without reuse.
        DrawAction* _newActionForCall(GLuint texture, float depth);

        DrawAction* _getDrawAction();
        /// A pooled action for (layer, texture, draw mode), appended to the layer.
        DrawAction* _newLayerAction(int layer, GLuint texture, DrawMode drawMode);
        /// The single-colour quad calls' work once the layer is taken: the action by the mode's rule, six vertices.
        /// `texture` may be null (untextured); a null `uvRect` stands for the texture's own (the unit square without).
        void _queueQuad(const Texture* texture, const Rect* uvRect, const Vector2& centre, float angle,
                        const Vector2& size, const Color& colour, VertexColorBlendMode mode);
        /// Appends `action` to its layer's list and makes it findable by (layer, texture, draw mode).
        void _appendToLayer(DrawAction* action);
        /// The layer's first action for (texture, draw mode), made when there is none; becomes the last action.
        DrawAction* _layerAction(int layer, GLuint texture, DrawMode drawMode);
        /// The same, out of line for the text calls.
        DrawAction* _getDrawActionForTextureOnLayer(int layer, GLuint texture, DrawMode drawMode);
        DrawAction* _getDrawActionForTextureAtDepth(float depth, GLuint texture, DrawMode drawMode);

        static void _addToSection(std::vector<BlendSection>& sections, VertexColorBlendMode mode, unsigned count);
        static void _addQuadToBatchUVRect(SpriteBatchVertexList& vertices,
                                          std::vector<BlendSection>& sections, const Rect& uvRect,
                                          const Vector2& centre, float cosAngle, float sinAngle, const Vector2& size,
                                          const Color& colour, VertexColorBlendMode mode);
        static void _addQuadToBatchUVRect(SpriteBatchVertexList& vertices,
                                          std::vector<BlendSection>& sections, const Rect& uvRect,
                                          const Vector2& centre, float cosAngle, float sinAngle, const Vector2& size,
                                          const Color* colours, VertexColorBlendMode mode);
        /// Filled disc as one closed strip.
        static void _addCircleToBatchUVRect(SpriteBatchVertexList& vertices,
                                            std::vector<BlendSection>& sections, const Rect& uvCircle,
                                            const Vector2& centre, float radius, const Color& colour, int segments,
                                            VertexColorBlendMode mode);
        /// Swept sector as a fan.
        static void _addCircleToBatchUVRect(SpriteBatchVertexList& vertices,
                                            std::vector<BlendSection>& sections, const Rect& uvCircle,
                                            const Vector2& centre, float radius, const Color& colour, int segments,
                                            float sweep, VertexColorBlendMode mode);
        static void _appendVerts(DrawAction& action, unsigned count, bool joinEnds, const Vector2* positions,
                                 const Vector3* positions3, const Vector2* uvs, const Color* colours,
                                 VertexColorBlendMode mode);

        /// Appends `next` to `run` (sections joined where the modes meet).
        static void _mergeInto(DrawAction& run, const DrawAction& next);
        /// Whether `next` may join the run that `run` heads at flush (same texture, both strips).
        static bool _canMerge(const DrawAction& run, const DrawAction& next);
        /// Every queued action by the open mode's rule, to GL or to the record.
        void _flushActions();
        void _flushRuns(const std::vector<DrawAction*>& actions);
        /// What _flushToGL would send GL, into the record.
        void _recordDraw(GLuint texture, const SpriteBatchVertexList& vertices,
                         const std::vector<BlendSection>& sections, DrawMode drawMode);
        /// The matrices a flush would draw with, into the record.
        void _recordMatrices();
        void _flushToGL(GLuint texture, const SpriteBatchVertexList& vertices,
                        const std::vector<BlendSection>& sections, DrawMode drawMode);
        void _reset();

        void _drawString(BitmapFont* font, const std::string& text, const Vector2& position, float angle,
                         float scale, const Color& colour, Justification justification);
        void _drawStringClip(BitmapFont* font, const std::string& text, const Vector2& position, const Rect& clip,
                             float angle, float scale, const Color& colour, Justification justification);
        void _drawStringCenter(BitmapFont* font, const std::string& text, const Vector2& position, float angle,
                               float scale, const Color& colour);
        void _drawStringRight(BitmapFont* font, const std::string& text, const Vector2& position, float angle,
                              float scale, const Color& colour);
        void _drawStringLeft(BitmapFont* font, const std::string& text, const Vector2& position, float angle,
                             float scale, const Color& colour);
        void _drawStringCenterClip(BitmapFont* font, const std::string& text, const Vector2& position,
                                   const Rect& clip, float angle, float scale, const Color& colour);
        void _drawStringRightClip(BitmapFont* font, const std::string& text, const Vector2& position,
                                  const Rect& clip, float angle, float scale, const Color& colour);
        void _drawStringLeftClip(BitmapFont* font, const std::string& text, const Vector2& position,
                                 const Rect& clip, float angle, float scale, const Color& colour);
        /// The action for the glyph's page on the current layer, switching when the page changes; null when the
        /// page has no texture.
        DrawAction* _pageAction(BitmapFont* font, int page, GLuint& currentTexture, DrawAction* current);
        void _drawGlyph(DrawAction& action, BitmapFont* font, const Rect& uvRect, const Vector2& pen,
                        const Vector2& offset, const Vector2& size, float angle, float scale, const Color& colour);
        void _drawGlyphClip(DrawAction& action, BitmapFont* font, const Rect& uvRect, const Vector2& pen,
                            const Vector2& offset, const Vector2& size, const Rect& clip, float angle, float scale,
                            const Color& colour);

        std::map<int, std::vector<DrawAction*>> mLayers;
        std::vector<DrawAction*> mDepthList;
        BatchMode mMode;
        int mLayerCounter;
        int mCurrentLayer;
        int mLastLayer;
        GLuint mLastTexture;
        float mLastDepth;
        DrawAction* mLastAction;
        std::vector<DrawAction*> mPool;
        std::vector<std::uint16_t> mFreeList;
        /// The first action of each (layer, texture, draw mode) in mLayers, for lookups without a search.
        SpriteBatchActionIndex<DrawAction> mActionIndex;
        DrawRecord* mRecord = nullptr;
    };
}
