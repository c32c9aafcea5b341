#pragma once

#include <string>

#include <Kelvane/Math/Matrix3.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/Vector3.h>
#include <Kelvane/SceneGraph/PCSNode.h>

namespace Kelvane
{
    /// A scene-graph node with a local transform (position, pivot, scale, Euler angles in radians, skew in radians)
    /// and lazily computed world values. Setters mark the caches of this node and its descendants dirty; each
    /// getter recomputes its value on the first read after a mark. The matrices hold only the linear part
    /// (rotation, skew, scale); translation lives in the world position.
    ///
    /// A point p of this node's space lands at: parent's world transformation x
    /// (rotation x skew x scale x (p - pivot) + pivot) + world position.
    class Node : public PCSNode
    {
    public:
        /// Named "defaultNode", id -1, identity transform.
        Node();
        /// The given name (clipped to 47 characters) and id, identity transform.
        Node(const std::string& name, int id);
        /// Copies tree links, id, every transform value, cache and flag, and the name.
        Node(const Node& other) = default;
        /// Copies tree links, id, every transform value, cache and flag; the target keeps its name.
        Node& operator=(const Node& other) = default;
        ~Node() override;

        /// Local x and y; marks the world position of this node and its descendants.
        virtual void setLocalPosition2D(const Vector2& position);
        /// Local position; marks the world position of this node and its descendants.
        virtual void setLocalPosition(const Vector3& position);
        /// The point that scale, skew and rotation turn about, in this node's space; marks children's positions.
        virtual void setLocalPivot(const Vector3& pivot);
        /// Local x and y scale; marks world scale and transformations below, and the children's positions.
        virtual void setLocalScale2D(const Vector2& scale);
        virtual void setLocalScale(const Vector3& scale);
        /// Local angle about z, radians; marks world angles and transformations below, and the children's positions.
        virtual void setLocalAngleZ(const float& angle);
        /// Local angles about x, y and z, radians.
        virtual void setLocalAngles(const Vector3& angles);
        /// Skew of the y axis, radians; marks this node's transformations and what lies below it.
        virtual void setLocalSkew(float skew);
        /// Adds to the local x and y.
        virtual void applyPositionOffset2D(const Vector2& offset);
        virtual void applyPositionOffset(const Vector3& offset);
        virtual void applyPivotOffset(const Vector3& offset);
        /// Adds to the local x and y scale.
        virtual void applyScaleOffset2D(const Vector2& offset);
        virtual void applyScaleOffset(const Vector3& offset);
        /// Adds to the local angle about z, radians.
        virtual void applyAngleOffsetZ(float offset);
        virtual void applyAnglesOffset(const Vector3& offset);
        virtual void applySkewOffset(float offset);

        const Vector3& getLocalPosition() const { return mLocalPosition; }
        Vector2 getLocalPosition2D() const { return Vector2(mLocalPosition); }
        const Vector3& getLocalPivot() const { return mLocalPivot; }
        const Vector3& getLocalScale() const { return mLocalScale; }
        Vector2 getLocalScale2D() const { return Vector2(mLocalScale); }
        const Vector3& getLocalAngles() const { return mLocalAngles; }
        float getLocalAngleZ() const { return mLocalAngles.z; }
        float getLocalSkew() const { return mSkew; }

        /// The parent's transformPoint of the local position; the local position for a root.
        const Vector3& getWorldPosition() const;
        Vector2 getWorldPosition2D() const { return Vector2(getWorldPosition()); }
        /// Product of the local scales along the ancestor chain.
        const Vector3& getWorldScale() const;
        Vector2 getWorldScale2D() const { return Vector2(getWorldScale()); }
        /// Sum of the local angles along the ancestor chain, radians.
        const Vector3& getWorldAngles() const;
        float getWorldAngleZ() const { return getWorldAngles().z; }
        /// rotationZYX(angles) x skewGradient(skew) x scale(scale).
        const Matrix3& getLocalTransformation() const;
        /// The parent's world transformation x the local transformation.
        const Matrix3& getWorldTransformation() const;

        /// A point of this node's space (pivot applied) in world space.
        Vector3 transformPoint(const Vector3& point) const;
        /// World position + world transformation x (x, y, 0); the pivot plays no part.
        Vector2 transformPoint(const Vector2& point) const;
        /// World transformation x (x, y, 0): a direction or extent, without translation.
        Vector2 transformVector(const Vector2& vector) const;
        /// Undoes the 2-D transformPoint. A node scaled to nothing has no inverse: the result is (FLT_MAX, FLT_MAX),
        /// a point no shape of the node contains.
        Vector2 inverseTransformPoint(const Vector2& point) const;

        /// Sets the world-position flag here and descends into each child whose flag differs.
        void setWorldPosDirty(bool dirty);
        /// Sets the world-scale and both transformation flags here and on every descendant.
        void setWorldScaleDirty(bool dirty);
        /// Sets the world-angles and both transformation flags here and on every descendant.
        void setWorldAngleDirty(bool dirty);

        bool isWorldPosDirty() const { return mWorldPosDirty; }
        bool isWorldScaleDirty() const { return mWorldScaleDirty; }
        bool isWorldAngleDirty() const { return mWorldAnglesDirty; }
        bool isLocalTransformationDirty() const { return mLocalTransformationDirty; }
        bool isWorldTransformationDirty() const { return mWorldTransformationDirty; }

    protected:
        /// The parent as a Node; null for a root or a parent that is a bare PCSNode.
        Node* getParentNode() const;

    private:
        /// After a change of scale or angles: every direct child's world position (and below) is stale.
        void markChildrenWorldPosDirty();
        /// Sets the world-transformation flag on every descendant.
        void markDescendantsWorldTransformationDirty();

        Vector3 mLocalPosition;
        mutable Vector3 mWorldPosition;
        Vector3 mLocalPivot;
        Vector3 mLocalScale;
        mutable Vector3 mWorldScale;
        Vector3 mLocalAngles;
        mutable Vector3 mWorldAngles;
        mutable Matrix3 mLocalTransformation;
        mutable Matrix3 mWorldTransformation;
        float mSkew;
        mutable bool mLocalTransformationDirty;
        mutable bool mWorldTransformationDirty;
        mutable bool mWorldPosDirty;
        mutable bool mWorldScaleDirty;
        mutable bool mWorldAnglesDirty;
    };
}
