// What the object editor draws through its camera: a tinted backdrop, the object's sprites, ghosts of its
// first shape at path points, guides through the points being moved, the shapes, the edited outline or path
// and a dot at every point; then the buttons in screen points.
#include <Pondle/Screens/Editor/Screen_EditorObjectEditor.h>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GraphicsGL.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Editor/Screen_Editor.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Vector2;

    namespace
    {
        const int LINE_LAYER = 1000;
        const Color RED(255, 0, 0, 255);
        const Color GREY(128, 128, 128, 255);
        const Color YELLOW(255, 255, 0, 255);
        // Each cubic segment is drawn as this many straight lines, so t runs 1/9, 2/9 and so on up
        // to 9/9.
        const int CURVE_STEPS = 9;

        // Cubic Bézier point by its four weights, which sum to 1 for every t. At t = 0 only p0
        // counts and at t = 1 only p3; at t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
        Vector2 bezier(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3, float t)
        {
            const float u = 1.0f - t;
            return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
        }
    }

    void Screen_EditorObjectEditor::draw(int pass)
    {
        if (pass == 0)
        {
            Screen_Editor::loadCameraProjection(mCameraPos, mCameraSize);
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            _drawEdit();
            mSpriteBatch.flush();
        }
        else if (pass == 1)
        {
            // This is the blend for colours already multiplied by their alpha.
            Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            _drawWidgets();
        }
    }

    void Screen_EditorObjectEditor::_drawEdit()
    {
        // Taken from the view width so that lines look equally thick at every zoom: a view 64
        // units wide gives 0.32 units.
        const float width = mCameraSize.x * 0.005f;
        mSpriteBatch.drawQuadColored(mCameraPos, 0.0f, mCameraSize, mBackgroundColour);
        if (mObject && mDrawObject)
            for (int layer = InteractiveObject::DL_Back; layer <= InteractiveObject::DL_Front; ++layer)
            {
                const auto drawLayer = static_cast<InteractiveObject::DrawLayer>(layer);
                mObject->drawBackground(&mSpriteBatch, drawLayer, false, width);
                mObject->draw(&mSpriteBatch, drawLayer, false, width);
            }
        const std::vector<Vector2>* points = _editedPoints();
        // The ghost is shape 0 moved by an offset, not to a position, hence the subtraction: a
        // point at world (10, 4) with the object at (3, 1) gives (7, 3). Shape 0 must exist, which
        // the emptiness test ensures.
        if (mDrawGhostsAtPoints && mObject && !mObject->mGlobalShapes.empty() && points)
            for (const Vector2& point : *points)
                mObject->debugDrawShape(0, &mSpriteBatch, YELLOW, 0.2f,
                                        _worldPosition(point) - mObject->getWorldPosition2D());
        // The selection holds indices into the edited list, so whatever shortens or swaps that
        // list must also fix the selection before the next draw.
        if (mGestureMode != GM_None && points)
            for (int index : mSelection)
            {
                const Vector2 at = _worldPosition((*points)[static_cast<size_t>(index)]);
                // Twice the view size, so a guide centred on a point anywhere in the view still
                // reaches both edges.
                mSpriteBatch.drawQuadColored(LINE_LAYER, at, 0.0f, Vector2(2.0f * mCameraSize.x, width), GREY);
                mSpriteBatch.drawQuadColored(LINE_LAYER, at, 0.0f, Vector2(width, 2.0f * mCameraSize.y), GREY);
            }
        // The selected shape is left out here because it is the edited list, drawn in red further
        // down.
        if (!mPathMode && mObject)
            for (size_t i = 0; i < mObject->mLocalShapes.size(); ++i)
                if (static_cast<int>(i) != mSelectedShape)
                    _debugDrawShape(mObject->mLocalShapes[i], GREY, true, 0.1f);
        if (!points)
            return;
        // A collision shape is closed back to its first point; a path stays open or is read as a
        // chain of curves.
        if (!mPathMode)
            _debugDrawShape(*points, RED, true, width);
        else if (mPathIsCurve)
            _debugDrawCurve(*points, RED, width);
        else
            _debugDrawShape(*points, RED, false, width);
        // Dot sizes follow the view width too: at 64 units a selected point gets 0.96 and any
        // other 0.64.
        for (size_t i = 0; i < points->size(); ++i)
        {
            const bool selected = mSelection.count(static_cast<int>(i)) > 0;
            mSpriteBatch.drawCircleColored(_worldPosition((*points)[i]),
                                           mCameraSize.x * (selected ? 0.015f : 0.01f), selected ? RED : GREY);
        }
    }

    void Screen_EditorObjectEditor::_debugDrawShape(const std::vector<Vector2>& points, const Color& colour,
                                                   bool closed, float width)
    {
        const size_t count = points.size();
        // Four points give four lines when closed and three when open. The zero test keeps the
        // unsigned count - 1 from wrapping round on an empty list, and with no lines the modulo by
        // count is never reached.
        const size_t lines = closed ? count : (count > 0 ? count - 1 : 0);
        for (size_t i = 0; i < lines; ++i)
            mSpriteBatch.drawLineColored(LINE_LAYER, _worldPosition(points[i]), _worldPosition(points[(i + 1) % count]),
                                         width, colour);
    }

    void Screen_EditorObjectEditor::_debugDrawCurve(const std::vector<Vector2>& points, const Color& colour, float width)
    {
        // Neighbouring segments share an end point, hence the step of 3: seven points make two
        // segments, starting at 0 and 3. With six points only the first is complete, and the last
        // two points get dots but no curve.
        for (size_t i = 0; i + 3 < points.size(); i += 3)
        {
            const Vector2 p0 = _worldPosition(points[i]), p1 = _worldPosition(points[i + 1]);
            const Vector2 p2 = _worldPosition(points[i + 2]), p3 = _worldPosition(points[i + 3]);
            Vector2 from = p0;
            for (int j = 1; j <= CURVE_STEPS; ++j)
            {
                const Vector2 to = bezier(p0, p1, p2, p3, static_cast<float>(j) / CURVE_STEPS);
                mSpriteBatch.drawLineColored(LINE_LAYER, from, to, width, colour);
                from = to;
            }
            // The grey handles tie each control point to its end of the curve, showing which end
            // it bends.
            mSpriteBatch.drawLineColored(LINE_LAYER, p0, p1, 0.8f * width, GREY);
            mSpriteBatch.drawLineColored(LINE_LAYER, p2, p3, 0.8f * width, GREY);
        }
    }
}
