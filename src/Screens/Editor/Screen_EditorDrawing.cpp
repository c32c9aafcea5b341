// What the editor draws: the level through its camera with the visible objects in list order, the selection's
// boxes in their group colours, their links and the single selected object's path; then the toolbar.
#include <Pondle/Screens/Editor/Screen_Editor.h>

#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Vector2;

    namespace
    {
        // The widths and the arrow length are in world units, because they are drawn under the
        // camera's projection; zooming in makes the lines thicker on screen.
        const float LINK_WIDTH = 0.4f;
        const float OUTLINE_WIDTH = 0.2f;
        const int PATH_LAYER = 1000;
        const int LINK_LAYER = 999;
        const float ARROW_LENGTH = 4.0f;
        const float ARROW_SPREAD = 0.4363323f; // 25 degrees
        const Color RED(255, 0, 0, 255);
        const Color GREEN(0, 255, 0, 255);
        const Color CYAN(0, 255, 255, 255);
        const Color YELLOW(255, 255, 0, 255);
        const Color PURPLE(160, 32, 240, 255);
    }

    // Pass 0 draws the level and pass 1 the toolbar; other passes draw nothing. A covered screen
    // still draws its level unless mHideWhenCovered is set, but shows its toolbar only while hints
    // are active.
    void Screen_Editor::draw(int pass)
    {
        if (!mReady || (!mIsTop && mHideWhenCovered))
            return;
        if (pass == 0)
        {
            _drawLevel();
            return;
        }
        if (pass == 1 && (mIsTop || mHintsActive))
        {
            _startScreenPass();
            mWidgetManager->drawAll(mSpriteBatch);
            mSpriteBatch.flush();
        }
    }

    // Maps a box of `size` world units around `centre` onto the viewport, with y growing upwards.
    // Centre (50, 30) and size (40, 20) show x from 30 to 70 and y from 20 to 40. The modelview
    // matrix is left as the current one.
    void Screen_Editor::loadCameraProjection(const Vector2& centre, const Vector2& size)
    {
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Orthof(centre.x - size.x / 2.0f, centre.x + size.x / 2.0f, centre.y - size.y / 2.0f,
                  centre.y + size.y / 2.0f, 0.1f, 1.0f);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        // Sprites at z = 0 would lie in front of the near plane at 0.1 and be clipped; the shift
        // puts them at depth 0.11, just behind it.
        gl.Translatef(0.0f, 0.0f, -0.11f);
    }

    void Screen_Editor::_drawLevel()
    {
        loadCameraProjection(mCameraPos, mCameraSize);
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);

        const Kelvane::AABB& bounds = mWorld->getLevelBounds();
        // drawQuad places a quad by its centre, so the background is centred on the world origin
        // and takes only its size from the bounds.
        mSpriteBatch.drawQuad(0, mBackgroundTexture, Vector2(0.0f, 0.0f), 0.0f,
                              Vector2(bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y),
                              Color(255, 255, 255, 255));
        // The world is asked for terrain and fluids alone; the objects come from mObjects below,
        // so that the editor's own order and visibility flags apply.
        mWorld->draw(&mSpriteBatch, mCameraPos, Vector2(0.0f, 0.0f), mCameraSize,
                     World::DM_Terrain | World::DM_Fluids);
        for (int layer = InteractiveObject::DL_Back; layer <= InteractiveObject::DL_Front; ++layer)
        {
            const auto drawLayer = static_cast<InteractiveObject::DrawLayer>(layer);
            // Within a layer every visible object submits its background before any object submits
            // its body, hence two loops rather than one.
            for (const ObjectData& data : mObjects)
                if (data.visible)
                    data.object->drawBackground(&mSpriteBatch, drawLayer, false, OUTLINE_WIDTH);
            for (const ObjectData& data : mObjects)
                if (data.visible)
                    data.object->draw(&mSpriteBatch, drawLayer, false, OUTLINE_WIDTH);
            // Flushing after each layer puts it on screen before the next one is submitted. The
            // restart also leaves a batch open after the last layer, which _drawSelection draws
            // into and the flush after it sends out.
            mSpriteBatch.flush();
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        }
        _drawSelection();
        mSpriteBatch.flush();
    }

    // Needs a started batch and leaves the flush to the caller. Boxes and links are drawn for each
    // selected object, but a path only when the selection holds exactly one.
    void Screen_Editor::_drawSelection()
    {
        for (const auto& entry : mSelection)
        {
            entry.first->debugDrawAABB(&mSpriteBatch, groupColor(entry.first), OUTLINE_WIDTH);
            if (const ObjectData* data = _objectData(entry.first))
                _drawLinks(*data);
        }
        if (mSelection.size() == 1)
            if (const ObjectData* data = _objectData(mSelection.begin()->first))
                _drawPath(*data);
    }

    // Collects the links from both directions: those the object holds itself start at its
    // position, while those held by others are found by searching the object list. The colour
    // tells the kind of link, and only spout connections get an arrow. If both ends of a link are
    // selected, it can be drawn twice in the same place.
    void Screen_Editor::_drawLinks(const ObjectData& data)
    {
        InteractiveObject* object = data.object;
        const Vector2 here = object->getWorldPosition2D();
        // Names that match no edited object (a level file can hold such a name) have nothing to draw to.
        for (const SpoutConnection& connection : data.spoutConnections)
            if (InteractiveObject* spout = _getObject(connection.spoutName))
                _drawLink(here, spout->getWorldPosition2D(), RED, true);
        for (const std::string& name : data.connectedObjects)
            if (InteractiveObject* target = _getObject(name))
                _drawLink(here, target->getWorldPosition2D(), GREEN, false);
        // The static casts here and below rely on mInteractiveType agreeing with the object's real
        // class.
        if (object->mInteractiveType == IT_Door)
            for (Generator* generator : static_cast<Door*>(object)->getGenerators())
                _drawLink(here, generator->getWorldPosition2D(), CYAN, false);
        // For a generator the search runs the other way: every edited object, hidden ones
        // included, is asked whether it uses this generator. The line still runs from the user to
        // the generator, as when the user itself is selected.
        if (object->mInteractiveType == IT_Generator)
            for (const ObjectData& other : mObjects)
            {
                InteractiveObject* source = other.object;
                if (source->mInteractiveType == IT_Spout &&
                    static_cast<Spout*>(source)->hasGenerator(static_cast<Generator*>(object)))
                    _drawLink(source->getWorldPosition2D(), here, YELLOW, false);
                if (source->mInteractiveType == IT_Door &&
                    static_cast<Door*>(source)->hasGenerator(static_cast<Generator*>(object)))
                    _drawLink(source->getWorldPosition2D(), here, CYAN, false);
            }
        if (object->mInteractiveType == IT_Spout)
            for (Generator* generator : static_cast<Spout*>(object)->mGenerators)
                _drawLink(here, generator->getWorldPosition2D(), YELLOW, false);
        // The link is read from the fan's side, so selecting the vacuum does not bring it up here.
        if (const auto* wind = dynamic_cast<const WindGenerator*>(object))
            if (wind->mGeneratorType == WindGenerator::WGT_Fan && wind->mConnectedVacuum)
                _drawLink(here, wind->mConnectedVacuum->getWorldPosition2D(), PURPLE, false);
    }

    // Stretches one quad between the points: it sits at their midpoint, is as long as their
    // distance and turns to their direction. From (0, 0) to (6, 8) it is centred on (3, 4) and 10
    // long.
    void Screen_Editor::_drawLink(const Vector2& from, const Vector2& to, const Color& colour, bool arrow)
    {
        const Vector2 d = to - from;
        const float length = d.length();
        const float angle = std::atan2(d.y, d.x);
        mSpriteBatch.drawQuad(LINK_LAYER, mLineTexture, (from + to) * 0.5f, angle, Vector2(length, LINK_WIDTH), colour);
        // Points that coincide give length 0, which must not reach the division below.
        if (!arrow || length <= 0.0f)
            return;
        // The unit vector from the tip back along the line, (-0.6, -0.8) in the example above.
        // Turning it 25 degrees each way gives the two arms, whose quads are centred half an arm's
        // length from the tip so that they end on it.
        const Vector2 back(-d.x / length, -d.y / length);
        for (float turn : {ARROW_SPREAD, -ARROW_SPREAD})
        {
            const Vector2 arm = ObjectMath::rotated(back, turn);
            mSpriteBatch.drawQuad(LINK_LAYER, mLineTexture, to + arm * (ARROW_LENGTH / 2.0f),
                                  std::atan2(arm.y, arm.x), Vector2(ARROW_LENGTH, LINK_WIDTH), colour);
        }
    }

    // Joins consecutive path points with segments and does not close the path; with fewer than two
    // points nothing is drawn.
    void Screen_Editor::_drawPath(const ObjectData& data)
    {
        const Vector2 position = data.object->getWorldPosition2D();
        const float angle = data.object->getWorldAngleZ();
        const Vector2 scale = data.object->getWorldScale2D();
        for (size_t i = 1; i < data.path.size(); ++i)
        {
            const auto toWorld = [&](const Vector2& p) {
                // The points are local to the object, so the order is scale, rotate, then move.
                // With scale (2, 1), a half turn and position (10, 5), the point (3, 0) becomes
                // (6, 0), then (-6, 0), then (4, 5).
                return position + ObjectMath::rotated(Vector2(p.x * scale.x, p.y * scale.y), angle);
            };
            mSpriteBatch.drawLineColored(PATH_LAYER, toWorld(data.path[i - 1]), toWorld(data.path[i]), OUTLINE_WIDTH,
                                         GREEN);
        }
    }
}
