#pragma once

#include <map>
#include <string>

#include <Kelvane/Animation/AnimationTargets.h>
#include <Kelvane/SkeletalAnimation/SkeletonAnimationManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/SceneGraph/DrawableNode.h>

namespace Kelvane
{
    class Skeleton;
    class SpriteInstance;

    /// A bone of a skeleton: a plain node (id 2) that knows its skeleton.
    class Bone : public Node
    {
    public:
        /// A bone named `name` (node id 2), without a skeleton until added.
        explicit Bone(const std::string& name);

        /// Sets the owning skeleton (not owned).
        void setSkeleton(Skeleton* skeleton) { mSkeleton = skeleton; }
        Skeleton* getSkeleton() const { return mSkeleton; }

    private:
        Skeleton* mSkeleton;
    };

    /// A puppet: a tree of bones with sprite instances hung on them, built from a skeleton file (root
    /// "Skeleton"), and an embedded animation manager whose animations move the bones and start the sprites'
    /// sequences. Each sprite draws on the skeleton's layer plus its own local layer.
    class Skeleton : public DrawableNode, public AnimationTargetProvider
    {
    public:
        /// Handed to the callback of loadSkeletonWithCallback; lives for the call only.
        struct SkeletonLoadedCallbackParameters
        {
            int result;    ///< 1 when the file was read, 3 when it was not
            Skeleton* skel; ///< the new skeleton (the receiver owns it); null when not read or not a skeleton
        };

        /// The callbacks of skeleton loads in flight, by path (plus a number for loads started inside another's
        /// callback).
        static std::multimap<std::string, SharedPtr<Callback>> mCallbackMap;

        /// An empty skeleton with node id `id`: no bones or sprites, colour (0, 0, 0, 255), not in screen space.
        Skeleton(const std::string& name, int id);
        /// An empty skeleton (node id 1) at `position`, `angle` radians, `scale`.
        Skeleton(const std::string& name, const Vector2& position, float angle, const Vector2& scale);
        /// Deletes the bones, unloads the curve and sprite collections the file named, then the animations.
        ~Skeleton() override;
        Skeleton(const Skeleton&) = delete;
        Skeleton& operator=(const Skeleton&) = delete;

        /// A new skeleton (caller-owned) built from a "Skeleton" element; null for a null element.
        static Skeleton* createFromXmlNode(xmlNode* node);
        /// Reads the skeleton file at `path` and hands a new skeleton, renamed `name` and placed by `position`,
        /// `angle` (radians) and `scale`, to `callback` (SkeletonLoadedCallbackParameters) before this returns.
        static void loadSkeletonWithCallback(const std::string& path, SharedPtr<Callback> callback,
                                             const Vector2& position, float angle, const Vector2& scale,
                                             const std::string& name);
        /// Reads the skeleton file at `path` into this (empty) skeleton; its name and transform stay.
        void loadFromXMLFile(const std::string& path);
        /// Builds collections, bones, sprites and animations from a "Skeleton" element.
        void _buildSkeleton(const XMLDocument::Iterator& root);

        /// Puts `bone` (owned from now on) first among the skeleton node's children.
        void addRootBone(Bone* bone);
        /// Puts `child` (owned from now on) first among `parent`'s children.
        void addChildBone(Bone* parent, Bone* child);
        /// A new instance of the sprite at `path` (SpriteManager), named `name`, on the skeleton's layer plus
        /// `localLayer`, put first among `bone`'s children.
        SharedPtr<SpriteInstance> addSpriteAsChildToBone(Bone* bone, const std::string& name, const std::string& path,
                                                         int localLayer);

        /// The bone of that name, or null.
        Bone* getBone(const std::string& name) const;
        /// The sprite instance of that name, or an empty pointer.
        SharedPtr<SpriteInstance> getSprite(const std::string& name) const;
        /// The bone of that name, else the sprite instance of that name, else null.
        Node* getNode(const std::string& name) const;

        /// Updates every sprite instance, then the animations, by `dt` seconds.
        void update(float dt);
        /// Queues every sprite instance (in name order, each on its own layer) when visible.
        void draw(SpriteBatch* batch) override;
        /// Stores the layer and moves every sprite to it plus the sprite's local layer.
        void setLayer(int layer) override;
        /// Stores the colour and gives it to every sprite instance.
        void setColor(const Color& color);
        /// With `on`, turns the y scale negative (once); sets the flag on the skeleton, its animations and sprites.
        void setScreenSpace(bool on);
        /// Resumes every sprite instance's current sequence.
        void playSpriteAnimations();
        /// Pauses every sprite instance's current sequence.
        void pauseSpriteAnimations();

        /// The animations of this skeleton.
        SkeletonAnimationManager& getAnimationManager() { return mAnimationManager; }
        const std::map<std::string, Bone*>& getBones() const { return mBones; }
        const std::map<std::string, SharedPtr<SpriteInstance>>& getSprites() const { return mSprites; }
        const Color& getColor() const { return mColor; }
        bool isScreenSpace() const { return mScreenSpace; }
        const std::string& getSpriteCollectionName() const { return mSpriteCollectionName; }

        // AnimationTargetProvider: what the animation readers bind tracks to.
        Node* findAnimationNode(const std::string& name) override;
        SharedPtr<SpriteAnimationTarget> findAnimationSprite(const std::string& name) override;
        PCSNode* getAnimationNodeTree() override { return this; }

        /// File-read continuations; receive a FileManager::ReadFileCallbackParameters*.
        static void _skeletonHasLoaded(void* params);
        void _skeletonFileRead(void* params);

    private:
        /// Builds the "Bone" and "Sprite" children of `element` under `parent` (null: the skeleton itself).
        void _buildChildren(const XMLDocument::Iterator& element, Bone* parent);
        void _buildBone(const XMLDocument::Iterator& element, Bone* parent);
        void _buildSprite(const XMLDocument::Iterator& element, Bone* parent);

        std::map<std::string, Bone*> mBones;
        std::map<std::string, SharedPtr<SpriteInstance>> mSprites;
        std::map<SpriteInstance*, int> mSpriteLayers;

    public:
        /// The skeleton's animations, bound to it at construction; actors and tests reach it directly.
        SkeletonAnimationManager mAnimationManager;

    private:
        Color mColor;
        std::string mCurveCollectionName;
        std::string mSpriteCollectionName;
        bool mScreenSpace;
    };
}
