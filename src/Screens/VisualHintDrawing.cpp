// The visual hint's view (camera or editor vectors) and its drawing: the arrow strokes as textured strips with
// depth and a drop shadow, the current step's drawing itself on, and a ring pressing onto a held finger's place.

#include <Pondle/Screens/VisualHint.h>

#include <GLES/gl.h>

#include <cmath>
#include <vector>

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        /// Half the width of a stroke, world units.
        const float HALF_WIDTH = 0.45f;
        /// How much of the half width the tip of a stroke keeps.
        const float TIP_TAPER = 0.2f;
        /// Touches drawn per unit of drawing progress.
        const float TOUCHES_PER_PROGRESS = 45.0f;
        /// The batch layer the strokes are queued on.
        const int STROKE_LAYER = 4;

        /// `v` at unit length when it is longer than 1e-8, else unchanged.
        Vector2 unitOrSelf(const Vector2& v)
        {
            // The threshold keeps a zero or nearly zero vector out of the division. Such a vector
            // comes back as it is, so a touch whose two ends coincide gives a direction of about
            // zero instead of NaN.
            const float length = v.length();
            return length > 1e-8f ? v / length : v;
        }

        /// The ring a held finger is shown by, world units: it closes from the wider radius onto the narrower
        /// one as the step draws itself on, a finger pressing down, and stays there while the finger holds.
        const float HOLD_RING_WIDE = 4.0f;
        const float HOLD_RING_NARROW = 1.6f;
        const int HOLD_RING_SEGMENTS = 28;

        /// A held stroke's ring round its point at `growth` (0 to 1) of the press, as a closed path of touches.
        std::vector<VisualHint::FingerStamp> holdRing(const VisualHint::StrokeInfo& stroke, float growth)
        {
            // A stroke without touches gives an empty ring, for which _drawStroke queues nothing.
            // Otherwise the ring is centred on the stroke's last position.
            std::vector<VisualHint::FingerStamp> ring;
            if (stroke.touches.empty())
                return ring;
            const Vector2 centre = stroke.touches.back().curPos;
            // The radius falls in a straight line as `growth` rises: 4.0 at 0, 2.8 at 0.5 and 1.6
            // at 1.
            const float radius = HOLD_RING_NARROW + (HOLD_RING_WIDE - HOLD_RING_NARROW) * (1.0f - growth);
            Vector2 previous = centre + Vector2(radius, 0.0f);
            // A segment past the full turn, so that the ring's tapered tip lies over its start.
            for (int i = 1; i <= HOLD_RING_SEGMENTS + 1; ++i)
            {
                const float angle = 2.0f * float(M_PI) * float(i) / float(HOLD_RING_SEGMENTS);
                const Vector2 next = centre + Vector2(std::cos(angle), std::sin(angle)) * radius;
                // Each touch starts exactly where the one before ended. _drawStroke relies on that
                // shared point to join neighbouring strips without a gap.
                ring.push_back({previous, next});
                previous = next;
            }
            return ring;
        }
    }

    // ---- the view ----

    Vector2 VisualHint::_getCamPos() const
    {
        // A camera takes precedence over the editor's vectors, and the origin stands in when
        // neither is set. The size getter and both setters choose in the same order, so what is
        // written is what is read back.
        if (mCamera)
            return mCamera->getPosition();
        return mEditorViewPosition ? *mEditorViewPosition : Vector2(0.0f, 0.0f);
    }

    // A zero size means there is no view to measure, and _worldToScreen checks for it before it
    // divides.
    Vector2 VisualHint::_getCamSize() const
    {
        if (mCamera)
            return mCamera->getSize();
        return mEditorViewSize ? *mEditorViewSize : Vector2(0.0f, 0.0f);
    }

    // With neither a camera nor an editor vector the new position is dropped.
    void VisualHint::_setCamPos(const Vector2& position)
    {
        if (mCamera)
            mCamera->setPosition(position);
        else if (mEditorViewPosition)
            *mEditorViewPosition = position;
    }

    void VisualHint::_setCamSize(const Vector2& size)
    {
        if (mCamera)
            mCamera->setSize(size);
        else if (mEditorViewSize)
            *mEditorViewSize = size;
    }

    // World y grows upwards and screen y downwards, hence the swapped signs in the y term. With
    // the view centred on (0, 0), 20 by 10 units in size, and a screen of 800 by 400, the world
    // point (5, 2.5) lands at (600, 100).
    Vector2 VisualHint::_worldToScreen(const Vector2& world) const
    {
        const Vector2 c = _getCamPos();
        const Vector2 s = _getCamSize();
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        if (s.x == 0.0f || s.y == 0.0f)
            return Vector2(0.0f, 0.0f);
        return Vector2((world.x + s.x / 2.0f - c.x) / s.x * screen.x, (s.y / 2.0f + c.y - world.y) / s.y * screen.y);
    }

    // The inverse of _worldToScreen: in the same view (600, 100) goes back to (5, 2.5). Here the
    // screen size is the divisor, so a screen without width or height yields the view's centre.
    Vector2 VisualHint::_screenToWorld(const Vector2& point) const
    {
        const Vector2 c = _getCamPos();
        const Vector2 s = _getCamSize();
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        if (screen.x == 0.0f || screen.y == 0.0f)
            return c;
        return Vector2(s.x * point.x / screen.x + c.x - s.x / 2.0f, -s.y * point.y / screen.y + c.y + s.y / 2.0f);
    }

    // Loads a projection in world units, with the edges half the view size from its centre. In the
    // depth range of -5 to 5 a larger z is nearer to the viewer, which is what puts a shadow at a
    // slightly smaller z behind its stroke. The matrix mode is left on projection, so _drawStroke
    // selects the modelview itself.
    void VisualHint::_setViewport() const
    {
        const Vector2 c = _getCamPos();
        const Vector2 s = _getCamSize();
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Orthof(c.x - s.x / 2.0f, c.x + s.x / 2.0f, c.y - s.y / 2.0f, c.y + s.y / 2.0f, -5.0f, 5.0f);
    }

    // ---- GL state ----

    void VisualHint::_saveRenderState(bool depth, bool alpha, RenderState* target) const
    {
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        GLint value = 0;
        // The flag is stored even when the group is skipped. The restore looks at it first and so
        // does not use fields that were not filled in here.
        target->depthSaved = depth;
        if (depth)
        {
            gl.GetIntegerv(GL_DEPTH_TEST, &value);
            target->depthTest = value != 0;
            gl.GetIntegerv(GL_DEPTH_FUNC, &value);
            target->depthFunc = value;
            gl.GetIntegerv(GL_DEPTH_WRITEMASK, &value);
            target->depthMask = value != 0;
        }
        target->alphaSaved = alpha;
        if (alpha)
        {
            gl.GetIntegerv(GL_ALPHA_TEST, &value);
            target->alphaTest = value != 0;
            gl.GetIntegerv(GL_ALPHA_TEST_FUNC, &value);
            target->alphaFunc = value;
            gl.GetFloatv(GL_ALPHA_TEST_REF, &target->alphaRef);
        }
    }

    void VisualHint::_restoreRenderState(const RenderState* state) const
    {
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        if (state->depthSaved)
        {
            if (state->depthTest)
                gl.Enable(GL_DEPTH_TEST);
            else
                gl.Disable(GL_DEPTH_TEST);
            // The function and the write mask are separate from the enable switch in GL, so they
            // are put back even when the test itself was off.
            gl.DepthFunc(static_cast<GLenum>(state->depthFunc));
            gl.DepthMask(state->depthMask ? GL_TRUE : GL_FALSE);
        }
        if (state->alphaSaved)
        {
            if (state->alphaTest)
                gl.Enable(GL_ALPHA_TEST);
            else
                gl.Disable(GL_ALPHA_TEST);
            gl.AlphaFunc(static_cast<GLenum>(state->alphaFunc), state->alphaRef);
        }
    }

    // ---- drawing ----

    void VisualHint::render(int pass, Kelvane::SpriteBatch& batch)
    {
        // Nothing is drawn until the labels exist and a step is current; a negative step means
        // none.
        if (!mLabelsCreated || mCurrentStep < 0)
            return;
        if (pass == 1)
        {
            _setViewport();
            RenderState saved;
            // Has to come before _renderStrokes, which overwrites all three depth settings. Alpha
            // testing is left out because the strokes do not touch it, and they put the blending
            // back themselves. The projection set above stays in force for the editor's drawing
            // that follows.
            _saveRenderState(true, false, &saved);
            _renderStrokes(batch);
            _restoreRenderState(&saved);
            if (mEditMode)
                _editorRender(1, batch);
        }
        else if (pass == 0 && mEditMode)
            _editorRender(0, batch);
    }

    void VisualHint::_renderStrokes(Kelvane::SpriteBatch& batch)
    {
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.Enable(GL_DEPTH_TEST);
        // GL_LESS rejects a fragment at a depth already written. The strips of one stroke share a
        // single depth, so where they overlap a translucent colour is blended once instead of
        // darkening at every joint.
        gl.DepthFunc(GL_LESS);
        gl.DepthMask(GL_TRUE);
        // The stroke colours carry their alpha premultiplied, as the level's own drawing does.
        const Kelvane::GraphicsGL::State& state = Kelvane::GraphicsGL::getState();
        // Copied out before the blending is changed, so that the former values are still at hand
        // for the end of the method.
        const bool blending = state.blendingEnabled;
        const GLenum source = state.blendSourceFactor;
        const GLenum destination = state.blendDestinationFactor;
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Walked from the last entry to the first. Since depth is written as well as tested, a
        // change to this direction also changes what is blended over what.
        const std::vector<int> order = getRenderOrder();
        for (auto step = order.rbegin(); step != order.rend(); ++step)
        {
            if (!isStepShown(*step))
                continue;
            const float depth = getHintZDepth(*step, false);
            // Only the current step is drawn in part; the other shown steps appear whole.
            const float growth = *step == mCurrentStep ? getArrowGrowth() : 1.0f;
            for (const StrokeInfo& stroke : mSteps[static_cast<size_t>(*step)])
                if (stroke.type == HST_Arrow)
                {
                    // A negative progress tells _drawStroke to draw everything. Otherwise the
                    // division here cancels its multiplication by the same constant: 90 touches at
                    // growth 0.5 give progress 1.0, and the touches with index 0 to 45 are drawn.
                    const float progress =
                        growth >= 1.0f ? -1.0f : growth * float(stroke.touches.size()) / TOUCHES_PER_PROGRESS;
                    _drawStroke(batch, stroke, *step, progress, nullptr, depth);
                    // The shadow comes second and 0.01 further back, so the depth test keeps it
                    // off the pixels its stroke has written and it shows only beside them. Drawn
                    // first, it would also lie under the translucent stroke and darken it.
                    _drawStroke(batch, stroke, *step, progress, &kShadowOffset, depth - 0.01f);
                }
                else if (stroke.type == HST_Circle && !mEditMode)
                {
                    // A finger held in one place: a ring pressing onto it, drawn whole.
                    StrokeInfo ring = stroke;
                    // Only the copy gets the ring's touches; the step's own stroke keeps the held
                    // point, from which the next frame's ring is computed.
                    ring.touches = holdRing(stroke, growth);
                    _drawStroke(batch, ring, *step, -1.0f, nullptr, depth);
                    _drawStroke(batch, ring, *step, -1.0f, &kShadowOffset, depth - 0.01f);
                }
        }
        // This call passes true in order to put the factors back, so the saved on/off flag has to
        // be applied after it.
        Kelvane::GraphicsGL::setAlphaBlending(true, source, destination);
        Kelvane::GraphicsGL::setBlending(blending);
    }

    // Turns each touch into one four-cornered strip whose ends are shared with its neighbours. A
    // null `offset` means the stroke itself; otherwise the same shape is drawn in black, moved by
    // `offset`. The blending and depth settings must already be those of _renderStrokes.
    void VisualHint::_drawStroke(Kelvane::SpriteBatch& batch, const StrokeInfo& stroke, int step, float progress,
                                 const Vector2* offset, float depth)
    {
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        // The corners are flat, so the depth of the whole stroke comes from this translation.
        gl.Translatef(0.0f, 0.0f, depth);
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);

        const Kelvane::Color base = offset ? Kelvane::Color::Black
                                    : step == mCurrentStep ? kCurrentStepColour
                                                           : kOtherStepColour;
        const float a = getStepAlpha(step);
        // Each channel is multiplied by the alpha to suit the GL_ONE source factor: a channel of
        // 200 at alpha 0.5 becomes 100, with 127 as the alpha. A black shadow adds no colour and
        // only dims what lies behind it.
        const Kelvane::Color colour(static_cast<int>(base.r * a), static_cast<int>(base.g * a),
                                    static_cast<int>(base.b * a), static_cast<int>(255.0f * a));
        const Kelvane::Color colours[4] = {colour, colour, colour, colour};
        static const Vector2 uvs[4] = {Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f),
                                       Vector2(1.0f, 1.0f)};
        // In edit mode the stored touches are the raw ones, so that edits show smoothed at once.
        const std::vector<FingerStamp> smoothed = mEditMode ? _smoothCurve(stroke.touches) : std::vector<FingerStamp>();
        const std::vector<FingerStamp>& touches = mEditMode ? smoothed : stroke.touches;
        const Vector2 shift = offset ? *offset : Vector2(0.0f, 0.0f);

        Vector2 previousEnd(0.0f, 0.0f);
        for (size_t i = 0; i < touches.size(); ++i)
        {
            // The comparison lets index 0 through at progress 0, so a stroke that has just begun
            // already shows its first touch.
            if (progress >= 0.0f && static_cast<float>(i) > progress * TOUCHES_PER_PROGRESS)
                break;
            const FingerStamp& p = touches[i];
            const Vector2 d = unitOrSelf(p.curPos - p.prevPos);
            // The direction turned by a quarter: travel along (1, 0) gives (0, 0.45), the vector
            // from the middle line to one edge.
            const Vector2 n = Vector2(-d.y, d.x) * HALF_WIDTH;
            const Vector2 startVector = i == 0 ? n : previousEnd;
            // The end edge is the average of the previous edge and this touch's own, brought back
            // to half width, and the next touch starts with it. A right-angled turn from (0, 0.45)
            // to (-0.45, 0) therefore ends this touch at about (-0.32, 0.32), which spreads the
            // corner over several strips.
            const Vector2 endVector = i == 0 ? n : unitOrSelf(previousEnd + n) * HALF_WIDTH;
            const Vector2 g = i == 0 ? p.prevPos : (touches[i - 1].prevPos + p.curPos) / 2.0f;
            const bool last = i + 1 == touches.size();
            const Vector2 h = last ? p.curPos : (p.prevPos + touches[i + 1].curPos) / 2.0f;
            // Joints are pulled halfway towards the middle of their outer neighbours, which rounds
            // corners. For touches (0, 0) to (1, 0) and (1, 0) to (1, 1), the end of the first and
            // the start of the second both come to (0.75, 0.25). The stroke's two outer ends stay
            // where they are.
            const Vector2 s = p.prevPos + (g - p.prevPos) * 0.5f;
            const Vector2 e = p.curPos + (h - p.curPos) * 0.5f;
            // Only the final touch narrows, to 0.09 either side. A stroke still being drawn on
            // ends at full width, because `last` goes by the full count.
            const Vector2 drawnEnd = endVector * (last ? TIP_TAPER : 1.0f);
            const Vector2 positions[4] = {s - startVector + shift, s + startVector + shift, e - drawnEnd + shift,
                                          e + drawnEnd + shift};
            batch.drawVerts(STROKE_LAYER, mStrokeTexture, 4, true, positions, uvs, colours, Kelvane::VCBM_MODULATE);
            previousEnd = endVector;
        }
        // The queued strips must go out while this stroke's translation is loaded, since the next
        // call replaces it.
        batch.flush();
    }
}
