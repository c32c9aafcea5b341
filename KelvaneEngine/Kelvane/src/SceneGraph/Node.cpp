/*
 * Keeps a scene node's position, pivot, scale, angles and skew relative to its parent, and derives
 * world values on demand. A setter stores the local value and marks what depends on it, here and
 * down the tree; a getter recomputes a marked value with the parent's help, caches it and clears
 * the mark, so even const reads write to the node. The matrices carry rotation, skew and scale but
 * no translation, which the point conversions add from the world position. A new setter must mark
 * each cache its value feeds, or reads keep returning the old result.
 */
#include <Kelvane/SceneGraph/Node.h>

#include <cfloat>

namespace Kelvane
{
    Node::Node() : Node("defaultNode", -1) {}

    // The world position, scale and angles start equal to their local defaults, so their flags can
    // start clean.
    Node::Node(const std::string& name, int id)
        : PCSNode(name, id), mLocalPosition(0.0f, 0.0f, 0.0f), mWorldPosition(0.0f, 0.0f, 0.0f),
          mLocalPivot(0.0f, 0.0f, 0.0f), mLocalScale(1.0f, 1.0f, 1.0f), mWorldScale(1.0f, 1.0f, 1.0f),
          mLocalAngles(0.0f, 0.0f, 0.0f), mWorldAngles(0.0f, 0.0f, 0.0f), mSkew(0.0f),
          mLocalTransformationDirty(false), mWorldTransformationDirty(false), mWorldPosDirty(false),
          mWorldScaleDirty(false), mWorldAnglesDirty(false)
    {
    }

    Node::~Node() = default;

    // A parent that is not a Node gives null, and this node then computes its world values as a
    // root would.
    Node* Node::getParentNode() const
    {
        return mParent ? dynamic_cast<Node*>(mParent) : nullptr;
    }

    // --- Setters ----------------------------------------------------------------------------------------------

    void Node::setLocalPosition2D(const Vector2& position)
    {
        mLocalPosition.x = position.x;
        mLocalPosition.y = position.y;
        setWorldPosDirty(true);
    }

    void Node::setLocalPosition(const Vector3& position)
    {
        mLocalPosition = position;
        setWorldPosDirty(true);
    }

    void Node::setLocalPivot(const Vector3& pivot)
    {
        // No matrix is marked, because the pivot acts as a translation and the matrices hold none.
        mLocalPivot = pivot;
        // The pivot enters every child's world position (transformPoint), not this node's own.
        markChildrenWorldPosDirty();
    }

    void Node::setLocalScale2D(const Vector2& scale)
    {
        mLocalScale.x = scale.x;
        mLocalScale.y = scale.y;
        setWorldScaleDirty(true);
        // This node's own position does not depend on its scale, but the offsets of its children
        // are scaled by it.
        markChildrenWorldPosDirty();
    }

    void Node::setLocalScale(const Vector3& scale)
    {
        mLocalScale = scale;
        setWorldScaleDirty(true);
        markChildrenWorldPosDirty();
    }

    void Node::setLocalAngleZ(const float& angle)
    {
        mLocalAngles.z = angle;
        setWorldAngleDirty(true);
        markChildrenWorldPosDirty();
    }

    void Node::setLocalAngles(const Vector3& angles)
    {
        mLocalAngles = angles;
        setWorldAngleDirty(true);
        markChildrenWorldPosDirty();
    }

    void Node::setLocalSkew(float skew)
    {
        // Skew does not enter getWorldScale or getWorldAngles, so their flags stay as they are and
        // just the matrices are marked.
        mSkew = skew;
        mLocalTransformationDirty = true;
        mWorldTransformationDirty = true;
        // Children inherit the skew through the world transformation, and their positions turn with it.
        markDescendantsWorldTransformationDirty();
        markChildrenWorldPosDirty();
    }

    // The offset methods go through the setters so that the marking is not bypassed.
    void Node::applyPositionOffset2D(const Vector2& offset)
    {
        setLocalPosition2D(Vector2(mLocalPosition.x + offset.x, mLocalPosition.y + offset.y));
    }

    void Node::applyPositionOffset(const Vector3& offset)
    {
        setLocalPosition(mLocalPosition + offset);
    }

    void Node::applyPivotOffset(const Vector3& offset)
    {
        setLocalPivot(mLocalPivot + offset);
    }

    void Node::applyScaleOffset2D(const Vector2& offset)
    {
        setLocalScale2D(Vector2(mLocalScale.x + offset.x, mLocalScale.y + offset.y));
    }

    // The offset is added, not multiplied: a scale of 1 with an offset of 0.5 becomes 1.5.
    void Node::applyScaleOffset(const Vector3& offset)
    {
        setLocalScale(mLocalScale + offset);
    }

    void Node::applyAngleOffsetZ(float offset)
    {
        setLocalAngleZ(mLocalAngles.z + offset);
    }

    void Node::applyAnglesOffset(const Vector3& offset)
    {
        setLocalAngles(mLocalAngles + offset);
    }

    void Node::applySkewOffset(float offset)
    {
        setLocalSkew(mSkew + offset);
    }

    // --- Marking ----------------------------------------------------------------------------------------------

    void Node::setWorldPosDirty(bool dirty)
    {
        mWorldPosDirty = dirty;
        // A child already carrying the value has its whole subtree carrying it too: a clean node is only made
        // by a read, and a read cleans every ancestor first.
        for (PCSNode* child = mFirstChild; child; child = child->getNextSibling())
        {
            Node* node = dynamic_cast<Node*>(child);
            if (node && node->mWorldPosDirty != dirty)
                node->setWorldPosDirty(dirty);
        }
    }

    // Visits the children without comparing flags first, unlike setWorldPosDirty. Reading the
    // world scale cleans that flag but can leave the matrix flags set, so one flag says nothing
    // about the others.
    void Node::setWorldScaleDirty(bool dirty)
    {
        mWorldScaleDirty = dirty;
        mLocalTransformationDirty = dirty;
        mWorldTransformationDirty = dirty;
        for (PCSNode* child = mFirstChild; child; child = child->getNextSibling())
        {
            if (Node* node = dynamic_cast<Node*>(child))
                node->setWorldScaleDirty(dirty);
        }
    }

    // Shares both matrix flags with setWorldScaleDirty, since angles and scale enter the same
    // local matrix.
    void Node::setWorldAngleDirty(bool dirty)
    {
        mWorldAnglesDirty = dirty;
        mLocalTransformationDirty = dirty;
        mWorldTransformationDirty = dirty;
        for (PCSNode* child = mFirstChild; child; child = child->getNextSibling())
        {
            if (Node* node = dynamic_cast<Node*>(child))
                node->setWorldAngleDirty(dirty);
        }
    }

    // Starts below this node, whose own position is unaffected; setWorldPosDirty carries the mark
    // on to deeper levels.
    void Node::markChildrenWorldPosDirty()
    {
        for (PCSNode* child = mFirstChild; child; child = child->getNextSibling())
        {
            if (Node* node = dynamic_cast<Node*>(child))
                node->setWorldPosDirty(true);
        }
    }

    void Node::markDescendantsWorldTransformationDirty()
    {
        for (PCSNode* child = mFirstChild; child; child = child->getNextSibling())
        {
            if (Node* node = dynamic_cast<Node*>(child))
            {
                // The descendant's local matrix stays valid, because only an ancestor's factor in
                // the world product has changed.
                node->mWorldTransformationDirty = true;
                node->markDescendantsWorldTransformationDirty();
            }
        }
    }

    // --- Getters ----------------------------------------------------------------------------------------------

    const Vector3& Node::getWorldPosition() const
    {
        if (mWorldPosDirty)
        {
            const Node* parent = getParentNode();
            // transformPoint reads the parent's own world position, so this one read also brings
            // the ancestors up to date.
            mWorldPosition = parent ? parent->transformPoint(mLocalPosition) : mLocalPosition;
            mWorldPosDirty = false;
        }
        return mWorldPosition;
    }

    const Vector3& Node::getWorldScale() const
    {
        if (mWorldScaleDirty)
        {
            const Node* parent = getParentNode();
            // Scales multiply down the tree: a parent at 2 and a local scale of 3 give 6.
            mWorldScale = (parent ? parent->getWorldScale() : Vector3::One) * mLocalScale;
            mWorldScaleDirty = false;
        }
        return mWorldScale;
    }

    // Angles are summed per axis. When turns about different axes mix, the sum need not describe
    // the rotation in getWorldTransformation, which is what the conversions use.
    const Vector3& Node::getWorldAngles() const
    {
        if (mWorldAnglesDirty)
        {
            const Node* parent = getParentNode();
            mWorldAngles = (parent ? parent->getWorldAngles() : Vector3()) + mLocalAngles;
            mWorldAnglesDirty = false;
        }
        return mWorldAngles;
    }

    const Matrix3& Node::getLocalTransformation() const
    {
        if (mLocalTransformationDirty)
        {
            // The rightmost factor acts first: scale, then skew, then rotation. With scale (2, 1,
            // 1) and a z angle of pi / 2, (1, 0, 0) becomes (2, 0, 0) and then (0, 2, 0); rotating
            // first would lose the stretch.
            mLocalTransformation =
                Matrix3::rotationZYX(mLocalAngles) * Matrix3::skewGradient(mSkew) * Matrix3::scale(mLocalScale);
            mLocalTransformationDirty = false;
        }
        return mLocalTransformation;
    }

    const Matrix3& Node::getWorldTransformation() const
    {
        if (mWorldTransformationDirty)
        {
            const Node* parent = getParentNode();
            // The parent stands on the left so that its transformation acts after the local one.
            mWorldTransformation =
                parent ? parent->getWorldTransformation() * getLocalTransformation() : getLocalTransformation();
            mWorldTransformationDirty = false;
        }
        return mWorldTransformation;
    }

    // --- Conversions ------------------------------------------------------------------------------------------

    Vector3 Node::transformPoint(const Vector3& point) const
    {
        // The pivot is the point that scale and rotation leave in place: pivot x = 1 and scale 2
        // move a point at x = 3 to (3 - 1) * 2 + 1 = 5.
        Vector3 q = getLocalTransformation() * (point - mLocalPivot) + mLocalPivot;
        // The local matrix is already applied, so the parent's world matrix is used here; this
        // node's own would apply the local part twice.
        if (const Node* parent = getParentNode())
            q = parent->getWorldTransformation() * q;
        return q + getWorldPosition();
    }

    // The pivot takes no part here or in inverseTransformPoint, so the two undo each other as long
    // as the world rotation is about z only.
    Vector2 Node::transformPoint(const Vector2& point) const
    {
        const Vector3 moved = getWorldTransformation() * Vector3(point.x, point.y, 0.0f);
        const Vector3& world = getWorldPosition();
        return Vector2(world.x + moved.x, world.y + moved.y);
    }

    // Leaves out the world position, so a direction or size does not change when the node moves.
    Vector2 Node::transformVector(const Vector2& vector) const
    {
        return Vector2(getWorldTransformation() * Vector3(vector.x, vector.y, 0.0f));
    }

    // With a zero scale on an axis no single local point exists, and both coordinates come back as
    // FLT_MAX.
    Vector2 Node::inverseTransformPoint(const Vector2& point) const
    {
        const Matrix3& transformation = getWorldTransformation();
        // Touches reach widgets that are being scaled in from nothing; a singular matrix must not stop the game.
        if (transformation.getDeterminant() == 0.0f)
            return Vector2(FLT_MAX, FLT_MAX);
        const Vector3& world = getWorldPosition();
        // The 2D point is taken to lie at world z = 0, so its z relative to the node is -world.z.
        return Vector2(transformation.getInverse() * Vector3(point.x - world.x, point.y - world.y, -world.z));
    }
}
