/*
 * Builds a tree of named bones with sprites hanging on them from XML, then updates, draws and
 * animates it as one node. A file read ends in a callback that parses the document; _buildSkeleton
 * requests the curve and sprite collections, walks the nested elements and loads the animations
 * last. The name maps filled on the way let animation targets be looked up by name, and the sprite
 * map also carries layer, colour and screen space changes to the sprites. Loads started through
 * the static function share one callback map, which leads a finished skeleton to whoever asked for
 * it.
 */
#include <Kelvane/SkeletalAnimation/Skeleton.h>

#include <Kelvane/Graphics/Sprites/SpriteInstance.h>
#include <Kelvane/Graphics/Sprites/SpriteManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    static constexpr float kSkeletonDegreesToRadians = 0.017453292f;

    // Shared by all skeletons: the callbacks of static loads still waiting for their file, keyed
    // by path or by path plus a number.
    std::multimap<std::string, SharedPtr<Callback>> Skeleton::mCallbackMap;

    Bone::Bone(const std::string& name) : Node(name, 2), mSkeleton(nullptr)
    {
    }

    Skeleton::Skeleton(const std::string& name, int id)
        : DrawableNode(name, id), mAnimationManager(this), mColor(0, 0, 0, 255), mScreenSpace(false)
    {
    }

    Skeleton::Skeleton(const std::string& name, const Vector2& position, float angle, const Vector2& scale)
        : Skeleton(name, 1)
    {
        setLocalPosition2D(position);
        setLocalAngleZ(angle);
        setLocalScale2D(scale);
    }

    Skeleton::~Skeleton()
    {
        // mBones holds nested bones as well as root bones, so one pass over the map deletes the
        // whole tree of bones. The collections are released by the names kept in _buildSkeleton;
        // an empty name means none was requested.
        for (auto& bone : mBones)
            delete bone.second;
        mBones.clear();
        if (!mCurveCollectionName.empty())
            CurveManager::getManager()->unloadCurveCollection(mCurveCollectionName);
        if (!mSpriteCollectionName.empty())
            SpriteManager::getInstancePtr()->unloadSpriteCollection(mSpriteCollectionName);
        // The animation manager goes with the members, after the bones its tracks pointed at.
    }

    // The caller owns the result. Null comes back for a null node alone; Bone and Sprite elements
    // that cannot be used are logged and left out, so the skeleton may be incomplete.
    Skeleton* Skeleton::createFromXmlNode(xmlNode* node)
    {
        if (!node)
            return nullptr;
        const XMLDocument::Iterator root(node);
        Property name;
        root.getAttribute("name", name);
        auto* skeleton = new Skeleton(name.asString(), 1);
        skeleton->_buildSkeleton(root);
        return skeleton;
    }

    void Skeleton::_buildSkeleton(const XMLDocument::Iterator& root)
    {
        Property value;
        if (root.getAttribute("curveCollection", value))
        {
            mCurveCollectionName = value.asString();
            CurveManager::getManager()->loadCurveCollection(mCurveCollectionName, SharedPtr<Callback>());
        }
        if (root.getAttribute("spriteCollection", value))
        {
            mSpriteCollectionName = value.asString();
            SpriteManager::getInstancePtr()->loadSpriteCollection(mSpriteCollectionName, SharedPtr<Callback>());
        }
        _buildChildren(root, nullptr);
        // Last, so that the tracks find every bone and sprite by name.
        if (root.getAttribute("animations", value))
        {
            const std::string path = value.asString();
            if (StringHelper::getExtension(path) == ".ani")
                mAnimationManager.loadAnimationsFromXml(path, AnimationManager::ALB_ClearBeforeLoad);
            else
                mAnimationManager.loadAnimationsFromBin(path, AnimationManager::ALB_ClearBeforeLoad);
        }
    }

    void Skeleton::_buildChildren(const XMLDocument::Iterator& element, Bone* parent)
    {
        // A Bone element leads back here through _buildBone with the new bone as parent, so
        // nesting in the XML becomes nesting of nodes. Other element names are passed over without
        // a message.
        for (XMLDocument::Iterator child = element.getChildIterator(); child.mCurrentNode; ++child)
        {
            const std::string kind = child.getNodeName();
            if (kind == "Bone")
                _buildBone(child, parent);
            else if (kind == "Sprite")
                _buildSprite(child, parent);
        }
    }

    // The optional transform attributes shared by "Bone" and "Sprite".
    static void skeletonApplyNodeProperties(const XMLDocument::Iterator& element, Node& node)
    {
        Property value;
        if (element.getAttribute("localPos", value))
            node.setLocalPosition2D(value.asVector2());
        if (element.getAttribute("localScale", value))
            node.setLocalScale2D(value.asVector2());
        // Degrees win when both angle attributes are present: 90 becomes 90 * 0.017453292, about
        // 1.5708 radians. A missing attribute leaves the node's value as it was.
        if (element.getAttribute("localAngleDeg", value))
            node.setLocalAngleZ(value.asFloat() * kSkeletonDegreesToRadians);
        else if (element.getAttribute("localAngleRad", value))
            node.setLocalAngleZ(value.asFloat());
        if (element.getAttribute("localPivot", value))
        {
            const Vector2 pivot = value.asVector2();
            node.setLocalPivot(Vector3(pivot.x, pivot.y, 0.0f));
        }
    }

    void Skeleton::_buildBone(const XMLDocument::Iterator& element, Bone* parent)
    {
        Property name;
        if (!element.getAttribute("name", name) || name.asString().empty())
        {
            Logger::printf("Kelvane", Logger::ERROR, "Skeleton %s: a Bone without a name is left out\n", getName());
            return;
        }
        // Bone names must be unique because mBones is both the lookup table and the list the
        // destructor deletes from. Returning here drops the nested elements as well, since
        // _buildChildren is not reached.
        if (mBones.count(name.asString()))
        {
            Logger::printf("Kelvane", Logger::ERROR, "Skeleton %s: a second bone named %s is left out\n", getName(),
                           name.asString().c_str());
            return;
        }
        auto* bone = new Bone(name.asString());
        if (parent)
            addChildBone(parent, bone);
        else
            addRootBone(bone);
        // Runs after the bone is registered, so a nested bone that repeats its parent's name is
        // found and refused.
        _buildChildren(element, bone);
        skeletonApplyNodeProperties(element, *bone);
    }

    void Skeleton::_buildSprite(const XMLDocument::Iterator& element, Bone* parent)
    {
        Property name;
        Property path;
        Property layer;
        const bool named = element.getAttribute("name", name) && !name.asString().empty();
        if (!parent || !named || !element.getAttribute("relativePath", path))
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "Skeleton %s: a Sprite outside a Bone, or without a name or relativePath, is left out\n",
                           getName());
            return;
        }
        if (mSprites.count(name.asString()))
        {
            Logger::printf("Kelvane", Logger::ERROR, "Skeleton %s: a second sprite named %s is left out\n", getName(),
                           name.asString().c_str());
            return;
        }
        // A missing localLayer counts as 0, which puts the sprite on the skeleton's own layer.
        const int localLayer = element.getAttribute("localLayer", layer) ? layer.asInt() : 0;
        SharedPtr<SpriteInstance> instance = addSpriteAsChildToBone(parent, name.asString(), path.asString(), localLayer);
        skeletonApplyNodeProperties(element, *instance);
    }

    // Takes ownership of the bone, which the destructor deletes through mBones. Its name must not
    // be in the map yet: the assignment would replace the older pointer, and that bone would no
    // longer be found or deleted.
    void Skeleton::addRootBone(Bone* bone)
    {
        addChild(bone);
        bone->setSkeleton(this);
        // World values cached before the link were worked out without the new parent, so they are
        // marked stale.
        bone->setWorldPosDirty(true);
        bone->setWorldScaleDirty(true);
        bone->setWorldAngleDirty(true);
        mBones[bone->getName()] = bone;
    }

    void Skeleton::addChildBone(Bone* parent, Bone* child)
    {
        parent->addChild(child);
        child->setSkeleton(this);
        child->setWorldPosDirty(true);
        child->setWorldScaleDirty(true);
        child->setWorldAngleDirty(true);
        mBones[child->getName()] = child;
    }

    // The map shares ownership of the instance while the bone gets a plain pointer, so the entry
    // must stay in mSprites as long as the bone links to it. The local layer is kept apart from
    // the skeleton's: with mLayer 5 and localLayer 2 the sprite gets layer 7, and setLayer(10)
    // later moves it to 12.
    SharedPtr<SpriteInstance> Skeleton::addSpriteAsChildToBone(Bone* bone, const std::string& name,
                                                               const std::string& path, int localLayer)
    {
        SharedPtr<SpriteInstance> instance = SpriteManager::getInstancePtr()->getSpriteInstance(path, SharedPtr<Callback>());
        mSprites[name] = instance;
        instance->setName(name);
        mSpriteLayers[instance.get()] = localLayer;
        instance->setLayer(localLayer + mLayer);
        bone->addChild(instance.get());
        // Linking marks no cache: the instance's world values now depend on the bone.
        instance->setWorldPosDirty(true);
        instance->setWorldScaleDirty(true);
        instance->setWorldAngleDirty(true);
        return instance;
    }

    Bone* Skeleton::getBone(const std::string& name) const
    {
        auto it = mBones.find(name);
        return it == mBones.end() ? nullptr : it->second;
    }

    SharedPtr<SpriteInstance> Skeleton::getSprite(const std::string& name) const
    {
        auto it = mSprites.find(name);
        return it == mSprites.end() ? SharedPtr<SpriteInstance>() : it->second;
    }

    // Bones are searched first: a sprite that shares its name with a bone can be reached through
    // getSprite but not here. The skeleton keeps ownership of the node.
    Node* Skeleton::getNode(const std::string& name) const
    {
        if (Bone* bone = getBone(name))
            return bone;
        auto it = mSprites.find(name);
        return it == mSprites.end() ? nullptr : it->second.get();
    }

    Node* Skeleton::findAnimationNode(const std::string& name)
    {
        return getNode(name);
    }

    SharedPtr<SpriteAnimationTarget> Skeleton::findAnimationSprite(const std::string& name)
    {
        return SharedPtr<SpriteAnimationTarget>(getSprite(name));
    }

    void Skeleton::update(float dt)
    {
        // Visibility is not checked here, so the animations of a hidden skeleton run on and are
        // not behind when it is drawn again.
        for (auto& sprite : mSprites)
            sprite.second->update(dt);
        mAnimationManager.update(dt);
    }

    void Skeleton::draw(SpriteBatch* batch)
    {
        if (!isVisible())
            return;
        for (auto& sprite : mSprites)
            sprite.second->draw(batch);
    }

    void Skeleton::setLayer(int layer)
    {
        mLayer = layer;
        // Adds each sprite's own offset from mSpriteLayers, so the order among the sprites
        // survives a change of the skeleton's layer.
        for (auto& sprite : mSprites)
            sprite.second->setLayer(layer + mSpriteLayers[sprite.second.get()]);
    }

    void Skeleton::setColor(const Color& color)
    {
        mColor = color;
        for (auto& sprite : mSprites)
            sprite.second->setColor(color);
    }

    void Skeleton::setScreenSpace(bool on)
    {
        const Vector2 scale = getLocalScale2D();
        // Negates y once: scale (1, 1) becomes (1, -1), and a second call with `on` finds y
        // negative and leaves it. A later setLocalScale2D replaces the flipped value, so set the
        // scale first.
        if (on && scale.y > 0.0f)
            setLocalScale2D(Vector2(scale.x, -scale.y));
        mScreenSpace = on;
        mAnimationManager.mScreenSpace = on;
        for (auto& sprite : mSprites)
            sprite.second->setScreenSpace(on);
    }

    void Skeleton::playSpriteAnimations()
    {
        for (auto& sprite : mSprites)
            sprite.second->playCurrentAnimation();
    }

    void Skeleton::pauseSpriteAnimations()
    {
        for (auto& sprite : mSprites)
            sprite.second->pauseCurrentAnimation();
    }

    void Skeleton::loadSkeletonWithCallback(const std::string& path, SharedPtr<Callback> callback,
                                            const Vector2& position, float angle, const Vector2& scale,
                                            const std::string& name)
    {
        // A second load of a path that is still waiting needs another key. With one entry under
        // "hero.xml", n is 1, the callback is stored under "hero.xml1", and file_num carries the 1
        // so that _skeletonHasLoaded can rebuild the key.
        const int n = static_cast<int>(mCallbackMap.count(path));
        PropertyList properties;
        if (n > 0)
            properties.setValueForKey("file_num", Property(n));
        properties.setValueForKey("pos", Property(position));
        properties.setValueForKey("angle", Property(angle));
        properties.setValueForKey("name", Property(name));
        properties.setValueForKey("scale", Property(scale));
        // Stored before readFile, so the entry is there even if the read completes before readFile
        // returns.
        mCallbackMap.emplace(n > 0 ? path + std::to_string(n) : path, callback);
        FileManager::getInstancePtr()->readFile(path, CreateCallbackPtr(&Skeleton::_skeletonHasLoaded), properties,
                                                FileManager::PP_ExactName);
    }

    void Skeleton::_skeletonHasLoaded(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const PropertyList empty;
        const PropertyList& properties = read->userData ? *read->userData : empty;
        std::string key = read->path;
        if (const Property* number = properties.getValueForKey("file_num"))
            key += std::to_string(number->asInt());
        auto entry = mCallbackMap.find(key);
        // A null skel is what tells the receiver of a failure: result stays 1 when the file was
        // read but held no skeleton.
        SkeletonLoadedCallbackParameters record{1, nullptr};
        if (read->result == FileManager::RC_Success)
        {
            {
                // The extra block destroys the document before its buffer is deleted below.
                XMLDocument doc(read->buffer, read->length, "Skeleton");
                // Without a waiting entry nobody would take ownership of the skeleton, so none is
                // built.
                if (doc.mRootNode && entry != mCallbackMap.end())
                {
                    Skeleton* skeleton = createFromXmlNode(doc.mRootNode);
                    if (const Property* value = properties.getValueForKey("name"))
                        skeleton->setName(value->asString());
                    if (const Property* value = properties.getValueForKey("pos"))
                        skeleton->setLocalPosition2D(value->asVector2());
                    if (const Property* value = properties.getValueForKey("angle"))
                        skeleton->setLocalAngleZ(value->asFloat());
                    if (const Property* value = properties.getValueForKey("scale"))
                        skeleton->setLocalScale2D(value->asVector2());
                    record.skel = skeleton;
                }
                else if (!doc.mRootNode)
                {
                    Logger::printf("Kelvane", Logger::ERROR, "Skeleton file %s is not a skeleton file\n",
                                   read->path.c_str());
                }
            }
            delete[] read->buffer;
            read->buffer = nullptr;
        }
        else
        {
            Logger::printf("Kelvane", Logger::WARN, "Skeleton file %s could not be read\n", read->path.c_str());
            record.result = FileManager::RC_NotFound;
        }
        if (entry == mCallbackMap.end())
            return;
        SharedPtr<Callback> callback = entry->second;
        if (callback)
            callback->invoke(&record);
        // The entry stays valid while the callback adds loads of its own (multimap insertions move nothing).
        mCallbackMap.erase(entry);
    }

    // Fills this existing skeleton, whereas loadSkeletonWithCallback leads to a new one. The
    // object must stay alive until the read completes, since the callback is bound to it.
    void Skeleton::loadFromXMLFile(const std::string& path)
    {
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &Skeleton::_skeletonFileRead),
                                                PropertyList(), FileManager::PP_ExactName);
    }

    // The root's "name" is not read on this path, so the skeleton keeps the name it was
    // constructed with.
    void Skeleton::_skeletonFileRead(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result != FileManager::RC_Success)
        {
            Logger::printf("Kelvane", Logger::WARN, "Skeleton file %s could not be read\n", read->path.c_str());
            return;
        }
        {
            XMLDocument doc(read->buffer, read->length, "Skeleton");
            if (doc.mRootNode)
                _buildSkeleton(doc.getRootIterator());
            else
                Logger::printf("Kelvane", Logger::ERROR, "Skeleton file %s is not a skeleton file\n",
                               read->path.c_str());
        }
        delete[] read->buffer;
        read->buffer = nullptr;
    }
}
