// Collision shapes of a level object: world-space polygons and bounds, point and distance queries, the default
// bounce of a fluid particle, and the vacuum cone.

#include <Pondle/Interactive/InteractiveObject.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Interactive/ObjectMath.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        // The distance queries start from this value and also return it if they find nothing
        // nearer; closest point and perpendicular are then zero.
        const float NO_DISTANCE = 1000.0f;
        const float MIN_LENGTH = 1e-8f;
    }

    // Scales first, then rotates, then moves. Vertices are written by index, so `out` must already
    // have at least as many entries as `in`.
    void InteractiveObject::_transformVertices(const std::vector<Vector2>& in, const Vector2& position, float angle,
                                               const Vector2& scale, std::vector<Vector2>& out) const
    {
        const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
        const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
        for (size_t k = 0; k < in.size(); ++k)
        {
            const Vector2 v = in[k] * scale;
            out[k] = position + Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
        }
    }

    // Rebuilds world polygons and bounds only if the object moved, shapes were added, or the
    // caller forces it. With `skipTransform` the polygons stay as they are and only the bounds are
    // taken from them again.
    void InteractiveObject::_updateGlobalShape(bool force, bool skipTransform)
    {
        const Vector2 position = getWorldPosition2D();
        const float angle = getWorldAngleZ();
        const Vector2 scale = getWorldScale2D();
        // The node's own dirty flags are cleared by any read of its world values earlier in the step, so the
        // transform the shapes were last built for is what tells whether the object moved.
        const bool moved = position != mShapePosition || angle != mShapeAngle || scale != mShapeScale;
        if (!force && !moved && !mShapesStale)
            return;
        mShapesStale = false;
        mShapePosition = position;
        mShapeAngle = angle;
        mShapeScale = scale;

        mAABB.clear();
        for (size_t i = 0; i < mLocalShapes.size(); ++i)
        {
            if (!skipTransform)
                _transformVertices(mLocalShapes[i], position, angle, scale, mGlobalShapes[i]);
            for (const Vector2& vertex : mGlobalShapes[i])
                mAABB.expandToInclude(vertex);
        }
        // An object without polygons gets its bounds from its sprites instead.
        if (!mLocalShapes.empty())
            return;
        for (const std::vector<SpriteInfo>* sprites : {&mBackgroundSprites, &mForegroundSprites})
        {
            for (const SpriteInfo& info : *sprites)
            {
                const Vector2 centre = info.sprite->getWorldPosition2D();
                // Half the size in world units, taken to both sides of the centre: a 64 x 32
                // sprite at scale 2 reaches 64 and 32 units from it.
                const Vector2 half = info.sprite->getCurrentSize() * info.sprite->getWorldScale2D() * 0.5f;
                mAABB.expandToInclude(centre - half);
                mAABB.expandToInclude(centre + half);
            }
        }
    }

    void InteractiveObject::addShape(const std::vector<Vector2>& polygon)
    {
        // Both lists grow together, because a shape has the same index in each. The copy also
        // gives the world polygon its vertex count, which _transformVertices relies on.
        mLocalShapes.push_back(polygon);
        mGlobalShapes.push_back(polygon);
        // Without this flag the update below would return early for an object that has not moved.
        mShapesStale = true;
        _updateGlobalShape(false, false);
    }

    // Gives the world list the same shape and vertex counts as the local one, then forces the
    // transform to fill in the zeros.
    void InteractiveObject::updateShapes()
    {
        mGlobalShapes.clear();
        for (const std::vector<Vector2>& local : mLocalShapes)
            mGlobalShapes.push_back(std::vector<Vector2>(local.size(), Vector2::Zero));
        _updateGlobalShape(true, false);
    }

    // Winding number test: upward edges with p on their left add 1, downward edges with p on their
    // right subtract 1, and a sum other than 0 means inside. It works for both vertex orders.
    bool InteractiveObject::shapeContains(const Vector2& p, int shapeIndex) const
    {
        if (shapeIndex < 0 || shapeIndex >= static_cast<int>(mGlobalShapes.size()))
            return false;
        const std::vector<Vector2>& shape = mGlobalShapes[shapeIndex];
        int winding = 0;
        for (size_t k = 0; k < shape.size(); ++k)
        {
            const Vector2& a = shape[k];
            const Vector2& b = shape[(k + 1) % shape.size()];
            const float isLeft = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            // An edge includes its lower end but not its upper one, so a vertex level with p is
            // not counted twice. For the square (0, 0), (2, 0), (2, 2), (0, 2) and p = (1, 1),
            // only the right edge counts and the sum is 1.
            if (a.y <= p.y)
            {
                if (b.y > p.y && isLeft > 0.0f)
                    ++winding;
            }
            else if (b.y <= p.y && isLeft < 0.0f)
            {
                --winding;
            }
        }
        return winding != 0;
    }

    // The lowest index wins where shapes overlap; -1 is stored if none contains p.
    bool InteractiveObject::contains(const Vector2& p, int& shapeIndex) const
    {
        for (int i = 0; i < static_cast<int>(mGlobalShapes.size()); ++i)
        {
            if (shapeContains(p, i))
            {
                shapeIndex = i;
                return true;
            }
        }
        shapeIndex = -1;
        return false;
    }

    // Projects p on the edge and limits the result to its two ends. For an edge from (0, 0) to
    // (10, 0) and p = (4, 3), closest is (4, 0), t is 0.4 and the distance 3.
    float InteractiveObject::getClosestPointOnEdge(const Vector2& p, const std::vector<Vector2>& polygon, int edge,
                                                   Vector2& closest, Vector2& perpendicular, float& t) const
    {
        const Vector2& a = polygon[edge];
        const Vector2& b = polygon[(edge + 1) % polygon.size()];
        Vector2 u = b - a;
        const float length = u.length();
        if (length > MIN_LENGTH)
            u /= length;
        // The edge direction turned a quarter counter-clockwise. It depends on the vertex order
        // and not on the side p is on.
        perpendicular = Vector2(-u.y, u.x);
        const float s = (p - a).dot(u);
        if (s <= 0.0f)
        {
            closest = a;
            t = 0.0f;
            return (p - a).length();
        }
        if (s >= length)
        {
            closest = b;
            t = 1.0f;
            return (p - b).length();
        }
        closest = a + u * s;
        // Reached only for 0 < s < length, so a zero-length edge never divides here; it ends in
        // one of the branches above.
        t = s / length;
        return std::fabs((p - a).cross(u));
    }

    float InteractiveObject::getClosestPointOnShape(const Vector2& p, int shapeIndex, Vector2& closest,
                                                    Vector2& perpendicular) const
    {
        float best = NO_DISTANCE;
        closest = Vector2::Zero;
        perpendicular = Vector2::Zero;
        if (shapeIndex < 0 || shapeIndex >= static_cast<int>(mGlobalShapes.size()))
            return best;
        const std::vector<Vector2>& shape = mGlobalShapes[shapeIndex];
        for (int edge = 0; edge < static_cast<int>(shape.size()); ++edge)
        {
            Vector2 point;
            Vector2 normal;
            float t = 0.0f;
            const float distance = getClosestPointOnEdge(p, shape, edge, point, normal, t);
            // At a corner two edges are equally near, and the earlier one supplies the
            // perpendicular.
            if (distance < best)
            {
                best = distance;
                closest = point;
                perpendicular = normal;
            }
        }
        return best;
    }

    float InteractiveObject::getClosestPoint(const Vector2& p, Vector2& closest, Vector2& perpendicular) const
    {
        float best = NO_DISTANCE;
        closest = Vector2::Zero;
        perpendicular = Vector2::Zero;
        for (int i = 0; i < static_cast<int>(mGlobalShapes.size()); ++i)
        {
            Vector2 point;
            Vector2 normal;
            const float distance = getClosestPointOnShape(p, i, point, normal);
            if (distance < best)
            {
                best = distance;
                closest = point;
                perpendicular = normal;
            }
        }
        return best;
    }

    // A particle's velocity is the difference of its two positions, so the bounce is made by
    // moving the previous one. The index must name an existing shape, since q would otherwise be
    // zero and the particle would land at the origin.
    void InteractiveObject::bounceOffShape(int shapeIndex, Vector2& position, Vector2& previousPosition) const
    {
        Vector2 q;
        Vector2 n;
        getClosestPointOnShape(position, shapeIndex, q, n);
        const Vector2 v = position - previousPosition;
        position = q;
        const float along = v.dot(n);
        // The particle already moves to the side the perpendicular points to, so it is only put on
        // the edge.
        if (along >= 0.0f)
            return;
        const Vector2 reflected = v - n * (2.0f * along);
        const Vector2 m(-n.y, n.x);
        // Keeps the motion along the edge and 5 percent of the rebound. With n = (0, 1) and v =
        // (3, -4), the reflection is (3, 4) and the new velocity (3, 0.2).
        previousPosition = q - (n * (0.05f * reflected.dot(n)) + m * reflected.dot(m));
    }

    // Builds the cone once, as an ordinary collision polygon in local space: the centre or centres
    // first, then the arc from the largest angle to the smallest.
    void InteractiveObject::_buildVaccuum()
    {
        if (mVacuumState != VACUUM_PRESENT || mVacuumBuilt)
            return;
        const float toRadians = Kelvane::MathConstants::DEG_TO_RAD;
        // About one segment per 5 degrees, but at least 10: a span of 90 degrees gives 18, one of
        // 40 gives 10.
        const int segments = std::max(10, static_cast<int>((mVacuumMaxAngle - mVacuumMinAngle) * 0.2f));
        const float base = mVacuumBaseAngle * toRadians;
        const Vector2 a = ObjectMath::rotated(mVacuumCenterOffsetA, base);
        const bool twoCentres = (mVacuumCenterOffsetB - mVacuumCenterOffsetA).length() > 0.01f;
        const Vector2 b = twoCentres ? ObjectMath::rotated(mVacuumCenterOffsetB, base) : a;

        std::vector<Vector2> cone;
        cone.push_back(a);
        if (twoCentres)
            cone.push_back(b);
        for (int k = 0; k <= segments + 1; ++k)
        {
            const float w = static_cast<float>(k) / static_cast<float>(segments + 1);
            // The arc's centre slides from b to a along with the angle, so the outline ends on a's
            // side, where the polygon closes. With base 0 and limits -45 and 45, w = 0 gives 45
            // degrees round b and w = 1 gives -45 round a.
            const Vector2 centre = b + (a - b) * w;
            const float theta =
                (mVacuumBaseAngle + mVacuumMaxAngle + w * (mVacuumMinAngle - mVacuumMaxAngle)) * toRadians;
            cone.push_back(centre + Vector2(std::cos(theta), std::sin(theta)) * mVacuumMaxD);
        }
        mLocalShapes.push_back(cone);
        mGlobalShapes.push_back(cone);
        mVacuumBuilt = true;
        mShapesStale = true;
        _updateGlobalShape(false, false);
        _updateGlobalShape(true, false);
    }
}
