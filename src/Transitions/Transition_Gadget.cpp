/*
 * Plays a gadget of textured pieces in two halves over a change of screens. The setup with
 * properties fixes the timing and the path and builds the pieces for the current screen size; the
 * plain setup alone leaves the pieces untouched. After that each update advances a clock and
 * answers with the phase, and for an open gadget it also moves a point along the path and hands
 * the distance covered to the pieces. The piece positions are the state shared between updating
 * and drawing: they change by small steps, and drawing takes them as they stand.
 */
#include <Pondle/Transitions/Transition_Gadget.h>

#include <GLES/gl.h>

#include <cmath>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace Pondle
{
    namespace
    {
        // Heights of the two halves while closed, as fractions of the screen height.
        const float kClosedTop = 0.05f;
        // Heights are measured from the upper edge, so on a screen 600 high the closed halves sit
        // at 30 and 570.
        const float kClosedBottom = 0.95f;
        // The halves of an open gadget part by one screen height over the covering half; the path is three.
        const float kPartingPerPathLength = 1.0f / 3.0f;
    }

    const char* const Transition_Gadget::tk_open = "Open";

    Transition_Gadget::Transition_Gadget() = default;

    void Transition_Gadget::setup(float duration)
    {
        mDuration = duration;
        mPauseLength = 0.0f;
        mMidpointReached = false;
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // Pixel y grows downwards, so the path leads from below the screen to above it. On a
        // screen 600 high it runs from 900 to -900, three screen heights in all.
        mStartPoint = Kelvane::Vector2(0.5f * screen.x, 1.5f * screen.y);
        mEndPoint = Kelvane::Vector2(0.5f * screen.x, -1.5f * screen.y);
        mCurrentPoint = mStartPoint;
    }

    void Transition_Gadget::setup(float duration, const Kelvane::PropertyList& properties)
    {
        // Comes first because it sets the pause back to zero, which would wipe out a value read
        // from the properties. Without a pause key the pause stays zero; without an open key the
        // gadget keeps the state it had.
        setup(duration);
        if (const Kelvane::Property* pause = properties.getValueForKey(tk_pauseLength))
            mPauseLength = pause->asFloat();
        if (const Kelvane::Property* open = properties.getValueForKey(tk_open))
            mOpen = open->asInt() == 1;
        // Comes last because the starting heights depend on mOpen.
        _buildPieces();
    }

    void Transition_Gadget::_buildPieces()
    {
        // Emptied first, so that another setup replaces the pieces instead of adding a second set
        // on top.
        for (std::vector<TransitionTexture>& layer : mPieces)
            layer.clear();
        const float w = Kelvane::ScreenCoord::sScreenSize.x;
        const float h = Kelvane::ScreenCoord::sScreenSize.y;
        // An open gadget starts with both halves at mid-height, since _followPath moves them apart
        // from there.
        const float top = mOpen ? 0.5f * h : kClosedTop * h;
        const float bottom = mOpen ? 0.5f * h : kClosedBottom * h;
        // Every size derives from the screen width alone, heights included, so the pictures keep
        // their proportions on any screen shape. At a width of 1000 the orb is 140 square, an arm
        // 195 by 41.25 and an outer arm 300 by 41.25.
        const Kelvane::Vector2 orb(0.14f * w, 0.14f * w);
        const Kelvane::Vector2 arm(0.195f * w, 0.195f * w * 0.21153846f);
        const Kelvane::Vector2 outerArm(0.3f * w, 0.3f * w * 0.1375f);
        const Kelvane::Vector2 mirroredOuterArm(-outerArm.x, outerArm.y);

        _addPiece(DL_ICON, "/Pondle/Textures/ui_orb_icon_secret.png", {0.5f * w, top},
                  {0.05f * w, 0.05f * w * 1.1904762f}, true);
        _addPiece(DL_TOP_ORB, "/Pondle/Textures/ui_orb_top.png", {0.5f * w, top}, orb, true);
        _addPiece(DL_BOTTOM_ORB, "/Pondle/Textures/ui_orb_bottom.png", {0.5f * w, bottom}, orb, false);
        _addPiece(DL_ARMS, "/Pondle/Textures/ui_orb_arm.png", {0.35f * w, top}, arm, true);
        _addPiece(DL_ARMS, "/Pondle/Textures/ui_orb_arm.png", {0.65f * w, top}, arm, true);
        _addPiece(DL_ARMS, "/Pondle/Textures/ui_orb_arm.png", {0.35f * w, bottom}, arm, false);
        _addPiece(DL_ARMS, "/Pondle/Textures/ui_orb_arm.png", {0.65f * w, bottom}, arm, false);
        // The right-hand outer arms are the left-hand pictures mirrored.
        _addPiece(DL_OUTER_ARMS, "/Pondle/Textures/ui_orb_arm_top_2_left.png", {0.15f * w, top}, outerArm, true);
        _addPiece(DL_OUTER_ARMS, "/Pondle/Textures/ui_orb_arm_bottom_2_left.png", {0.15f * w, bottom}, outerArm, false);
        _addPiece(DL_OUTER_ARMS, "/Pondle/Textures/ui_orb_arm_top_2_left.png", {0.85f * w, top}, mirroredOuterArm, true);
        _addPiece(DL_OUTER_ARMS, "/Pondle/Textures/ui_orb_arm_bottom_2_left.png", {0.85f * w, bottom}, mirroredOuterArm,
                  false);
    }

    void Transition_Gadget::_addPiece(DrawLayer layer, const char* texture, const Kelvane::Vector2& position,
                                      const Kelvane::Vector2& size, bool top)
    {
        // The braces fill the fields in the order in which TransitionTexture declares them. The
        // layer is the index here and becomes the batch layer in draw().
        mPieces[layer].push_back(
            TransitionTexture{position, size, top, Kelvane::TextureManager::getManager()->getTexture(texture)});
    }

    unsigned int Transition_Gadget::update(float dt)
    {
        mElapsed += dt;
        const float half = mDuration * 0.5f;
        if (mElapsed >= half)
        {
            // The midpoint is reported before any later phase, even when one long step passes the
            // whole duration. With a duration of 1 and a first step of 2 seconds, this update
            // gives the midpoint and the next one the end.
            if (!mMidpointReached)
            {
                mMidpointReached = true;
                return PHASE_MIDPOINT;
            }
            // The pause lengthens the second half only: with a duration of 1 and a pause of 0.5,
            // uncovering lasts until 1.5 seconds.
            if (mElapsed < mDuration + mPauseLength)
                return PHASE_UNCOVERING;
            mCurrentPoint = mEndPoint;
            return PHASE_DONE;
        }
        // A gadget that is not open keeps its pieces in place, and its point stays at the start
        // until the transition is done.
        if (!mOpen)
            return PHASE_COVERING;
        // The whole path is travelled in the covering half, so `t` is measured against half the
        // duration. It is clamped to 0 to 1, which keeps the point between its two ends.
        float t = half > 0.0f ? mElapsed / half : 1.0f;
        t = t > 0.0f ? std::fmin(t, 1.0f) : 0.0f;
        const Kelvane::Vector2 before = mCurrentPoint;
        mCurrentPoint = mStartPoint + (mEndPoint - mStartPoint) * t;
        // Hands over both points because the pieces move by the difference since the last update.
        _followPath(before, mCurrentPoint);
        return PHASE_COVERING;
    }

    // The step is negative while the point climbs. On a screen 600 high a tenth of the path is
    // -180, which makes a step of -60: the top half goes from 300 to 240 and the bottom half from
    // 300 to 360.
    void Transition_Gadget::_followPath(const Kelvane::Vector2& before, const Kelvane::Vector2& after)
    {
        // The path climbs; the top half climbs with it and the bottom half sinks by as much, so the halves part.
        const float step = (after.y - before.y) * kPartingPerPathLength;
        for (std::vector<TransitionTexture>& layer : mPieces)
            for (TransitionTexture& piece : layer)
                piece.position.y += (piece.top ? 1.0f : -1.0f) * step;
    }

    void Transition_Gadget::draw()
    {
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        mBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        // The screen height is given as the bottom and 0 as the top, so y counts downwards as the
        // piece positions do.
        gl.Orthof(0.0f, std::trunc(screen.x), std::trunc(screen.y), 0.0f, 0.1f, 1.0f);
        gl.MatrixMode(GL_MODELVIEW);
        const Kelvane::Color white(255, 255, 255, 255);
        for (int layer = 0; layer < DL_COUNT; ++layer)
            for (const TransitionTexture& piece : mPieces[layer])
                mBatch.drawQuad(layer, piece.texture, piece.position, 0.0f, piece.size, white);
        mBatch.flush();
    }
}
