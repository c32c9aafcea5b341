// Skeleton actors: construction, skeleton and description loading. Playback lives in SkeletonActorPlayback.cpp.

#include <Kelvane/SkeletalAnimation/SkeletonActor.h>

#include <algorithm>
#include <set>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonAnimationManager.h>
#include <Kelvane/Graphics/Particles/ParticleEmitter.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    // Property names under which loadAnimationDescription sends its two filter lists along with
    // the file read; _xmlFileLoaded picks them up again by the same keys.
    const std::string SkeletonActor::GROUPS_TO_LOAD_KEY = "load_groups";
    const std::string SkeletonActor::SCENES_TO_LOAD_KEY = "load_scenes";

    namespace
    {
        /// Takes `node` out of its parent's child list; PCSNode leaves that to whoever deletes a child.
        void unlinkFromParent(PCSNode* node)
        {
            PCSNode* parent = node->getParent();
            if (!parent)
                return;
            if (parent->getFirstChild() == node)
                parent->setFirstChild(node->getNextSibling());
            else
            {
                // The child list is linked one way, so the entry before the node has to be found
                // by walking from the first child. In a list A, B, C, taking out B makes A point
                // at C. If the walk ends without finding the node, the list is left alone and just
                // the node's own links are cleared.
                PCSNode* sibling = parent->getFirstChild();
                while (sibling && sibling->getNextSibling() != node)
                    sibling = sibling->getNextSibling();
                if (sibling)
                    sibling->setNextSibling(node->getNextSibling());
            }
            node->setParent(nullptr);
            node->setNextSibling(nullptr);
        }

        /// Makes `child` the first child of `parent` and lets its world values follow the new parent.
        void attachAsFirstChild(Node* parent, Node* child)
        {
            parent->addChild(child);
            child->setWorldPosDirty(true);
            child->setWorldScaleDirty(true);
            child->setWorldAngleDirty(true);
        }

        /// The next bit of a counted sequence: 1, 2, 4, ..., 0x80000000, then 1 again.
        int bitForCount(unsigned count) { return static_cast<int>(1u << (count % 32u)); }

        bool contains(const std::vector<std::string>& list, const std::string& name)
        {
            for (const std::string& entry : list)
                if (entry == name)
                    return true;
            return false;
        }

        /// Splits a '|'-separated list; an empty text gives no entries.
        std::vector<std::string> splitList(const std::string& text)
        {
            std::vector<std::string> out;
            if (text.empty())
                return out;
            // Empty parts are dropped, so "walk||run|" gives "walk" and "run" just as "walk|run"
            // does.
            for (const std::string& part : StringHelper::split(text, '|'))
                if (!part.empty())
                    out.push_back(part);
            return out;
        }

        /// The first direct child of `parent` named `name`; at the end when there is none.
        XMLDocument::Iterator firstChildNamed(const XMLDocument::Iterator& parent, const std::string& name)
        {
            XMLDocument::Iterator child = parent.getChildIterator();
            while (child.mCurrentNode && child.getNodeName() != name)
                ++child;
            return child;
        }

        /// Calls `visit` with every child of `parent` that carries attribute `name`, with that attribute's value.
        template <typename Visit>
        void forEachChildWith(const XMLDocument::Iterator& parent, const char* name, Visit visit)
        {
            if (!parent.mCurrentNode)
                return;
            for (XMLDocument::Iterator child = parent.getChildIterator(); child.mCurrentNode; ++child)
            {
                Property value;
                if (child.getAttribute(name, value))
                    visit(child, value);
            }
        }

        // Expects a name already in lower case. For a name it does not know, `known` is false and
        // the returned AET_Began means nothing, so test `known` before using the result.
        AnimationEventType eventTypeForName(const std::string& lowerName, bool& known)
        {
            known = true;
            if (lowerName == "began")
                return AET_Began;
            if (lowerName == "pause")
                return AET_Paused;
            if (lowerName == "stopped")
                return AET_Stopped;
            if (lowerName == "looped")
                return AET_Looped;
            if (lowerName == "finished")
                return AET_Finished;
            if (lowerName == "marker")
                return AET_Marker;
            known = false;
            return AET_Began;
        }

        /// True when the attribute is present and its integer is not 0.
        bool flagAttribute(const XMLDocument::Iterator& element, const char* name, bool fallback)
        {
            // An absent attribute gives `fallback`, so writing 0 is the way to switch off a flag
            // that is on by default, such as the crossFade of an animation action.
            Property value;
            if (!element.getAttribute(name, value))
                return fallback;
            return value.asInt() != 0;
        }

        // Event action readers: each reads one element of its kind; null when a required attribute is missing.

        SharedPtr<SkeletonActor::EventActionData> readSoundAction(const XMLDocument::Iterator& action)
        {
            // No attribute is required here, so the result is not null even when the element names
            // no sound. A group wins over a file: soundSpecific is read just with "sound", while
            // isFile and isVO are set just with "soundFile".
            Property field;
            SharedPtr<SkeletonActor::SoundActionData> sound(new SkeletonActor::SoundActionData());
            if (action.getAttribute("sound", field))
            {
                sound->soundGroup = field.asInt();
                if (action.getAttribute("soundSpecific", field))
                    sound->soundSpecific = field.asInt();
            }
            else if (action.getAttribute("soundFile", field))
            {
                sound->soundFile = field.asString();
                sound->isFile = 1;
                Property vo;
                sound->isVO = action.getAttribute("isVO", vo) && vo.asInt() == 1;
            }
            return sound;
        }

        SharedPtr<SkeletonActor::EventActionData> readPropAction(const XMLDocument::Iterator& action,
                                                                std::set<std::string>& referencedProps)
        {
            using PropActionData = SkeletonActor::PropActionData;
            Property field;
            if (!action.getAttribute("propName", field))
                return SharedPtr<SkeletonActor::EventActionData>();
            SharedPtr<PropActionData> prop(new PropActionData());
            prop->propName = field.asString();
            // Remembered for _readDescriptionProps, which creates a prop that some action names
            // even when no scene asks for it.
            referencedProps.insert(prop->propName);
            if (action.getAttribute("animationName", field))
            {
                prop->animationName = field.asString();
                // The flags record which optional fields were present, so that visible 0 or layer
                // 0 can be told from an attribute that was left out.
                prop->flags |= PropActionData::PAF_Animation;
            }
            if (action.getAttribute("playbackMode", field))
            {
                prop->playbackMode =
                    static_cast<AnimationPlaybackMode>(SpriteAnimation::_parsePlaybackMode(field.asString()));
                // Loops are read just together with a playback mode; without one, "numLoops" is
                // ignored. The value has to fit in 16 bits, so at most 32767.
                if (action.getAttribute("numLoops", field))
                    prop->numLoops = static_cast<int16_t>(field.asInt());
            }
            if (action.getAttribute("playOffset", field))
                prop->playOffset = field.asFloat();
            if (action.getAttribute("visible", field))
            {
                prop->visible = field.asInt() != 0;
                prop->flags |= PropActionData::PAF_Visible;
            }
            if (action.getAttribute("layer", field))
            {
                prop->layer = static_cast<int16_t>(field.asInt());
                prop->flags |= PropActionData::PAF_Layer;
            }
            if (action.getAttribute("sceneProp", field))
            {
                // "show" is stored as 1 and "hide" as 2, compared in exact case; other text leaves
                // the field at its initial value.
                const std::string text = field.asString();
                if (text == "show")
                    prop->sceneProp = 1;
                else if (text == "hide")
                    prop->sceneProp = 2;
            }
            return prop;
        }

        SharedPtr<SkeletonActor::EventActionData> readAnimationAction(const XMLDocument::Iterator& action)
        {
            Property field;
            if (!action.getAttribute("animation", field))
                return SharedPtr<SkeletonActor::EventActionData>();
            SharedPtr<SkeletonActor::AnimationActionData> play(new SkeletonActor::AnimationActionData());
            play->animation = field.asString();
            // The two flags differ in their defaults: without attributes the animation is not
            // specific but does cross-fade.
            play->isSpecific = flagAttribute(action, "isSpecific", false);
            play->crossFade = flagAttribute(action, "crossFade", true);
            if (action.getAttribute("loops", field))
                play->loops = field.asInt();
            if (action.getAttribute("playOffset", field))
                play->playOffset = field.asFloat();
            return play;
        }

        SharedPtr<SkeletonActor::EventActionData> readEmitterAction(const XMLDocument::Iterator& action)
        {
            Property field;
            if (!action.getAttribute("emitterIndex", field))
                return SharedPtr<SkeletonActor::EventActionData>();
            SharedPtr<SkeletonActor::EmitterActionData> emitter(new SkeletonActor::EmitterActionData());
            // Stored as read: the emitters of the same description are created after its events,
            // so the index cannot be compared with them here.
            emitter->emitterIndex = field.asInt();
            emitter->active = flagAttribute(action, "active", false);
            if (action.getAttribute("numParticles", field))
                emitter->numParticles = field.asInt();
            return emitter;
        }
    }

    // The prop owns its object and takes it out of the parent's child list before deleting it, or
    // the parent would keep a pointer to freed memory. The parent must therefore still be alive,
    // or the link already cut.
    SkeletonActor::Prop::~Prop()
    {
        if (mPropObject)
        {
            unlinkFromParent(mPropObject);
            delete mPropObject;
        }
    }

    std::string SkeletonActor::Prop::getPropName() const
    {
        return mPropObject ? std::string(mPropObject->getName()) : std::string();
    }

    // mPendingSceneID starts with every bit set, the value getSceneNameIdentifier gives for an
    // empty name. The scales start at 1 because loadSkeleton passes mScale on to the new skeleton
    // even if nobody has set it.
    SkeletonActor::SkeletonActor()
        : mAnimationCursor(-1), mSkeleton(nullptr), mAngle(0.0f), mPosition(0.0f, 0.0f), mScale(1.0f, 1.0f),
          mCurrentAnimationIndex(-1), mCurrentGroup(-1), mCurrentScene(0), mScreenSpace(false),
          mSkeletonInitialised(false), mAnimationFinished(false), mDescriptionLoaded(false),
          mPlaybackMode(APM_PlayOnce), mLastEventType(AET_Began), mSoundState(ASS_Play), mMuteSounds(false),
          mInitPending(false), mPendingScreenSpace(false), mPendingPosition(0.0f, 0.0f), mPendingScale(1.0f, 1.0f),
          mPendingSceneID(static_cast<unsigned>(-1)), mNextGroupData{0, 0, 1, true}
    {
    }

    // Order matters. The active list is emptied first because the props are deleted below, the
    // event callback is removed while the skeleton still exists, and props are deleted before the
    // skeleton because ~Prop edits the child list of the node it hangs on.
    SkeletonActor::~SkeletonActor()
    {
        mActiveProps.clear();
        if (mSkeleton)
            mSkeleton->mAnimationManager.removeEventCallback(this);
        for (auto& entry : mProps)
            delete entry.second;
        mProps.clear();
        for (ParticleEmitter* emitter : mEmitters)
            delete emitter;
        mEmitters.clear();
        delete mSkeleton;
        mSkeleton = nullptr;
        _clearAnimationGroupData();
    }

    // Drops the current skeleton at once, so the actor has none until _skeletonLoaded delivers the
    // new one. The actor's position, angle and scale go along with the request and are applied to
    // the new skeleton before it arrives.
    void SkeletonActor::loadSkeleton(const std::string& name, const std::string& path)
    {
        if (mSkeleton)
        {
            // Props and emitters may hang on the old skeleton's bones; they outlive it, so take them off first.
            for (auto& entry : mProps)
                if (entry.second->mPropObject)
                    unlinkFromParent(entry.second->mPropObject);
            for (ParticleEmitter* emitter : mEmitters)
                unlinkFromParent(emitter);
            mSkeleton->mAnimationManager.removeEventCallback(this);
            delete mSkeleton;
            mSkeleton = nullptr;
        }
        Skeleton::loadSkeletonWithCallback(path, CreateMemberCallbackPtr(*this, &SkeletonActor::_skeletonLoaded),
                                           mPosition, mAngle, mScale, name);
    }

    // Takes ownership of the delivered skeleton. A null skel marks a failed load, whatever the
    // result field holds, and leaves mSkeleton untouched.
    void SkeletonActor::_skeletonLoaded(void* params)
    {
        Skeleton::SkeletonLoadedCallbackParameters* loaded = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(params);
        if (!loaded->skel)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Actor has no skeleton: the skeleton file could not be loaded\n");
            return;
        }
        mSkeleton = loaded->skel;
        mSkeleton->mAnimationManager.addEventCallback(
            this, CreateMemberCallbackPtr(*this, &SkeletonActor::_animationEventCallback));
        if (!mSkeletonInitialised)
        {
            // Scale goes before screen space: setScreenSpace(true) turns a positive y scale
            // negative, and setting the scale afterwards would undo that.
            mSkeleton->setLocalPosition2D(mPosition);
            mSkeleton->setLocalScale2D(mScale);
            mSkeleton->setScreenSpace(mScreenSpace);
        }
    }

    void SkeletonActor::loadAnimationDescription(const std::string& path, SharedPtr<Callback> callback)
    {
        loadAnimationDescription(path, "", "", callback);
    }

    void SkeletonActor::loadAnimationDescription(const std::string& path, const std::string& groups,
                                                 const std::string& scenes, SharedPtr<Callback> callback)
    {
        // A null callback does not cancel one that is still waiting from an earlier call.
        if (callback)
            mDescriptionCallback = callback;
        // The tables are emptied before the read starts, so until it has finished the actor knows
        // no animations, groups or scenes.
        _clearAnimationGroupData();
        if (!mSkeleton)
        {
            // The description loads the skeleton's animations and hangs props on its bones: nothing to read into.
            Logger::printf("Kelvane", Logger::ERROR, "Cannot load actor description [ %s ]: the actor has no skeleton\n",
                           path.c_str());
            // Even here the load is finished in the normal way, so a waiting init and the caller's
            // callback still run.
            _finishDescriptionLoad();
            return;
        }
        // The filters travel as properties because the callback gets nothing but the parameters of
        // the read. An empty filter is not sent, and _xmlFileLoaded then keeps its empty text.
        PropertyList properties;
        if (!groups.empty())
            properties.setValueForKey(GROUPS_TO_LOAD_KEY, Property(groups));
        if (!scenes.empty())
            properties.setValueForKey(SCENES_TO_LOAD_KEY, Property(scenes));
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &SkeletonActor::_xmlFileLoaded),
                                                properties, FileManager::PP_ExactName);
    }

    // The second call needs the skeleton that the first delivers through _skeletonLoaded. If that
    // has not happened when loadSkeleton returns, loadAnimationDescription logs an error, reads
    // nothing and finishes the load.
    void SkeletonActor::loadSkeletonWithAnimationDescriptions(const std::string& name, const std::string& skeletonPath,
                                                              const std::string& descriptionPath)
    {
        loadSkeleton(name, skeletonPath);
        loadAnimationDescription(descriptionPath, SharedPtr<Callback>());
    }

    // These tables refer to one another by animation name, index and group or scene bit, so they
    // are emptied together; an old index left in one would point at the wrong entry in another.
    // Props are kept, and _createProp replaces them by name.
    void SkeletonActor::_clearAnimationGroupData()
    {
        mGroupAnimations.clear();
        mArmatureNames.clear();
        mAnimationIndices.clear();
        mIndexNames.clear();
        mAnimationNames.clear();
        mGroupIDs.clear();
        mSceneIDs.clear();
        mNextGroups.clear();
        mAnimationData.clear();
    }

    // An empty name gives a value with every bit set, the same pattern as a scenesMask of -1. An
    // unknown name gives a warning and 0, which shares no bit with a mask. A known name gives its
    // single bit. _readDescriptionScenes fills the map, so ask after the description has loaded.
    unsigned SkeletonActor::getSceneNameIdentifier(const std::string& name)
    {
        if (name.empty())
            return static_cast<unsigned>(-1);
        auto found = mSceneIDs.find(name);
        if (found == mSceneIDs.end())
        {
            Logger::printf("Kelvane", Logger::WARN, "Actor has no scene [ %s ]\n", name.c_str());
            return 0;
        }
        return static_cast<unsigned>(found->second);
    }

    bool SkeletonActor::eventActionPtrPredicate(const SharedPtr<EventActionData>& a, const SharedPtr<EventActionData>& b)
    {
        return a->markerID < b->markerID;
    }

    // Success is judged by the buffer, not by the result field. Whether the file is missing,
    // unreadable or fine, _finishDescriptionLoad runs at the end, so nobody waits for a callback
    // that does not come.
    void SkeletonActor::_xmlFileLoaded(void* params)
    {
        FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (!read->buffer)
            Logger::printf("Kelvane", Logger::ERROR, "Cannot find actor description [ %s ]\n", read->path.c_str());
        else
        {
            std::string groups;
            std::string scenes;
            if (read->userData)
            {
                if (const Property* value = read->userData->getValueForKey(GROUPS_TO_LOAD_KEY))
                    groups = value->asString();
                if (const Property* value = read->userData->getValueForKey(SCENES_TO_LOAD_KEY))
                    scenes = value->asString();
            }
            {
                // The inner block ends the document before the buffer is deleted. The element
                // iterators that _readDescription collects do not leave that call, so none is left
                // pointing into it.
                XMLDocument document(read->buffer, read->length, "AnimationList");
                if (document.mRootNode)
                    _readDescription(document, groups, scenes);
                else
                    Logger::printf("Kelvane", Logger::ERROR, "Cannot read actor description [ %s ]\n",
                                   read->path.c_str());
            }
            delete[] read->buffer;
            read->buffer = nullptr;
        }
        _finishDescriptionLoad();
    }

    // Sets mDescriptionLoaded after a failure too, so the flag means that loading is over, not
    // that there is data. A pending init is carried out before the callback is invoked, so the
    // callback finds it done.
    void SkeletonActor::_finishDescriptionLoad()
    {
        mDescriptionLoaded = true;
        if (mInitPending)
        {
            // A pending scene name wins over a pending id. Its bit can be looked up now that
            // mSceneIDs has been filled.
            if (!mPendingSceneName.empty())
                init(mPendingPosition, mPendingSceneName, mPendingScale, mPendingScreenSpace);
            else
                init(mPendingPosition, mPendingSceneID, mPendingScale, mPendingScreenSpace);
        }
        if (mDescriptionCallback)
        {
            // The member is emptied before the call. A callback that starts another description
            // load can then store a new callback without having it wiped on return.
            SharedPtr<Callback> callback = mDescriptionCallback;
            mDescriptionCallback.reset();
            callback->invoke(nullptr);
        }
    }

    // The order of the steps carries the data: scene and group bits first, because animations look
    // them up; then animations, which collect armature names and event elements; then events,
    // which collect the props they name; then props. mSkeleton must be set throughout, and the
    // document must outlive eventElements, whose iterators point into it.
    void SkeletonActor::_readDescription(const XMLDocument& document, const std::string& groupFilter,
                                         const std::string& sceneFilter)
    {
        const std::vector<std::string> G = splitList(groupFilter);
        const std::vector<std::string> S = splitList(sceneFilter);
        const XMLDocument::Iterator root = document.getRootIterator();

        _readDescriptionScenes(root, G, S);
        _readDescriptionGroups(root, G);
        // Events are read after the skeleton animations load: marker events add markers to them.
        std::set<std::string> wantedArmatures;
        std::map<std::string, XMLDocument::Iterator> eventElements;
        _readDescriptionAnimations(root, G, S, wantedArmatures, eventElements);
        _loadDescriptionAnimationFiles(root, wantedArmatures);
        std::set<std::string> referencedProps;
        _readDescriptionEvents(eventElements, referencedProps);
        _readDescriptionProps(root, S, referencedProps);
        _readDescriptionEmitters(root);
    }

    void SkeletonActor::_readDescriptionScenes(const XMLDocument::Iterator& root, const std::vector<std::string>& G,
                                               const std::vector<std::string>& S)
    {
        // With only a group filter no scene is taken.
        unsigned sceneCount = 0;
        forEachChildWith(firstChildNamed(root, "Scenes"), "name", [&](const XMLDocument::Iterator&, const Property& value) {
            // Bits are counted over the scenes taken, not over those in the file: with scenes a,
            // b, c and the filter "b|c", b gets 1 and c gets 2. A scene may thus have another bit
            // under another filter, so compare bits within one load. After 32 scenes the bits
            // start again at 1.
            const std::string name = value.asString();
            if ((S.empty() && G.empty()) || contains(S, name))
                mSceneIDs[name] = bitForCount(sceneCount++);
        });
    }

    void SkeletonActor::_readDescriptionGroups(const XMLDocument::Iterator& root, const std::vector<std::string>& G)
    {
        unsigned groupCount = 0;
        // Follow-ups are set aside until the groups have their bits, because a group may name one
        // that stands later in the file.
        std::vector<std::pair<int, std::vector<AnimationGroupDataAux>>> followUps;
        forEachChildWith(firstChildNamed(root, "Groups"), "name", [&](const XMLDocument::Iterator& group, const Property& value) {
            const std::string name = value.asString();
            // "none", in whatever case, takes no bit and is entered before the filter is applied,
            // so animations can refer to it under a filter too.
            if (StringHelper::toLower(name) == "none")
            {
                mGroupIDs[name] = 0;
                return;
            }
            if (!G.empty() && !contains(G, name))
                return;
            const int bit = bitForCount(groupCount++);
            mGroupIDs[name] = bit;
            mGroupAnimations[bit];
            std::vector<AnimationGroupDataAux> records;
            for (XMLDocument::Iterator next = group.getChildIterator(); next.mCurrentNode; ++next)
            {
                Property nextName;
                if (next.getNodeName() != "NextAnimationGroup" || !next.getAttribute("name", nextName))
                    continue;
                AnimationGroupDataAux record{nextName.asString(), 0, 1, true};
                Property field;
                if (next.getAttribute("crossFade", field))
                    record.crossFade = field.asInt() != 0;
                if (next.getAttribute("loops", field))
                    record.loops = field.asInt();
                if (next.getAttribute("probability", field))
                    record.probability = field.asInt();
                records.push_back(record);
            }
            followUps.emplace_back(bit, records);
        });
        for (const auto& entry : followUps)
        {
            std::vector<AnimationGroupData>& list = mNextGroups[entry.first];
            for (const AnimationGroupDataAux& record : entry.second)
            {
                int followUpBit = 0;
                if (StringHelper::toLower(record.name) != "none")
                {
                    // A follow-up that is unknown or was filtered out is dropped, while "none"
                    // stays in the list as bit 0. For groups none, idle and walk, idle gets 1 and
                    // walk gets 2, so walk as the follow-up of idle is stored as a record with 2
                    // under key 1.
                    auto found = mGroupIDs.find(record.name);
                    if (found == mGroupIDs.end())
                        continue;
                    followUpBit = found->second;
                }
                list.push_back(AnimationGroupData{followUpBit, record.loops, record.probability, record.crossFade});
            }
        }
    }

    // Keeps an animation when it belongs to a taken scene or lists a known group. One without a
    // Scenes element counts as being in the scenes, except when just groups are filtered: with
    // groups "walk" and no scene filter it has to list a known group to be kept. With just scenes
    // filtered, an animation outside them is dropped without a look at its groups.
    void SkeletonActor::_readDescriptionAnimations(const XMLDocument::Iterator& root, const std::vector<std::string>& G,
                                                   const std::vector<std::string>& S,
                                                   std::set<std::string>& wantedArmatures,
                                                   std::map<std::string, XMLDocument::Iterator>& eventElements)
    {
        const bool onlyScenesGiven = !S.empty() && G.empty();
        const XMLDocument::Iterator animations = firstChildNamed(root, "Animations");
        if (animations.mCurrentNode)
        {
            for (XMLDocument::Iterator animation = animations.getChildIterator(); animation.mCurrentNode; ++animation)
            {
                Property nameValue;
                Property armatureValue;
                if (!animation.getAttribute("name", nameValue) || !animation.getAttribute("armatureName", armatureValue))
                    continue;
                const std::string name = nameValue.asString();
                const std::string armature = armatureValue.asString();

                AnimationData data;
                bool inScene = false;
                const XMLDocument::Iterator scenes = firstChildNamed(animation, "Scenes");
                if (scenes.mCurrentNode)
                {
                    int mask = 0;
                    forEachChildWith(scenes, "name", [&](const XMLDocument::Iterator&, const Property& value) {
                        auto found = mSceneIDs.find(value.asString());
                        if (found == mSceneIDs.end())
                            return;
                        inScene = true;
                        mask |= found->second;
                    });
                    data.scenesMask = inScene ? mask : -1;
                }
                else
                {
                    inScene = G.empty() || !S.empty();
                    data.scenesMask = -1;
                }

                bool wanted = inScene;
                if (!(onlyScenesGiven && !inScene))
                {
                    forEachChildWith(firstChildNamed(animation, "Groups"), "name",
                                     [&](const XMLDocument::Iterator&, const Property& value) {
                                         auto found = mGroupIDs.find(value.asString());
                                         if (found == mGroupIDs.end())
                                             return;
                                         // Group bits add up: idle 1 and walk 2 give a mask of 3,
                                         // and the name is entered in the list of each group. A
                                         // match also keeps an animation whose scenes were not
                                         // taken.
                                         data.groupsMask |= found->second;
                                         mGroupAnimations[found->second].push_back(name);
                                         wanted = true;
                                     });
                }
                if (!wanted)
                    continue;

                wantedArmatures.insert(armature);
                Property crossFade;
                data.canCrossFade = animation.getAttribute("canCrossFade", crossFade) ? crossFade.asInt() == 1 : true;
                // emplace does not replace an existing entry, so the old one is erased first. When
                // a name occurs twice, the later element then supplies the events, as it does the
                // data and the index below.
                eventElements.erase(name);
                eventElements.emplace(name, firstChildNamed(animation, "Events"));
                mAnimationData[name] = data;
                // The index is the position in mAnimationNames and mArmatureNames, which grow in
                // step: the first kept animation gets 0. Push to the two together, or
                // _readDescriptionEvents looks up the wrong armature.
                const int index = static_cast<int>(mAnimationNames.size());
                mAnimationNames.push_back(name);
                mArmatureNames.push_back(armature);
                mAnimationIndices[name] = index;
                mIndexNames[index] = name;
            }
        }
    }

    void SkeletonActor::_loadDescriptionAnimationFiles(const XMLDocument::Iterator& root,
                                                       const std::set<std::string>& wantedArmatures)
    {
        Property aniFiles;
        if (root.getAttribute("aniFiles", aniFiles))
        {
            // The first file is loaded with the clearing behaviour, which also replaces animations
            // from the skeleton's own file, and later ones add to it: with "a.ani|b.ani", a.ani
            // clears and b.ani adds. Without the attribute, or with an empty list, the skeleton
            // keeps what it has.
            bool first = true;
            for (const std::string& file : splitList(aniFiles.asString()))
            {
                const AnimationManager::AnimationLoadBehavior behavior =
                    first ? AnimationManager::ALB_ClearBeforeLoad : AnimationManager::ALB_AddToExisting;
                if (StringHelper::getExtension(file) == ".ani")
                    mSkeleton->mAnimationManager.loadAnimationsFromXml(file, behavior, wantedArmatures);
                else
                    mSkeleton->mAnimationManager.loadAnimationsFromBin(file, behavior, wantedArmatures);
                first = false;
            }
        }
    }

    void SkeletonActor::_readDescriptionEvents(const std::map<std::string, XMLDocument::Iterator>& eventElements,
                                               std::set<std::string>& referencedProps)
    {
        // Per animation in name order; marker ids count per animation.
        for (auto& entry : eventElements)
        {
            const XMLDocument::Iterator& events = entry.second;
            if (!events.mCurrentNode)
                continue;
            AnimationData& data = mAnimationData[entry.first];
            // Both lookups find an entry, because _readDescriptionAnimations stores data, index
            // and armature for each name it puts in eventElements; the brackets therefore add
            // nothing to the maps.
            const std::string& armature = mArmatureNames[mAnimationIndices[entry.first]];
            int markerCounter = 0;
            for (XMLDocument::Iterator event = events.getChildIterator(); event.mCurrentNode; ++event)
            {
                Property typeValue;
                if (!event.getAttribute("type", typeValue))
                    continue;
                // Read once per event and shared: an event of type "began|looped" puts the same
                // action objects in two lists, so a change made through one shows in the other.
                const std::vector<SharedPtr<EventActionData>> actions = _readEventActions(event, referencedProps);

                for (const std::string& typeName : splitList(typeValue.asString()))
                {
                    bool known = false;
                    const AnimationEventType type = eventTypeForName(StringHelper::toLower(typeName), known);
                    if (!known)
                        continue;
                    std::vector<SharedPtr<EventActionData>>& list = data.events[type];
                    if (type == AET_Marker)
                    {
                        // The id ties the marker on the skeleton animation to the actions that
                        // carry it: a first marker event at 0.5 with two sounds calls
                        // addMarker(0.5, 0) and gives both sounds markerID 0. A missing time, or
                        // -1, adds no marker, yet the event still uses up an id.
                        Property time;
                        if (event.getAttribute("time", time) && time.asFloat() != -1.0f)
                        {
                            auto found = mSkeleton->mAnimationManager.mAnimations.find(armature);
                            if (found != mSkeleton->mAnimationManager.mAnimations.end())
                                found->second->addMarker(time.asFloat(), markerCounter);
                        }
                        for (const SharedPtr<EventActionData>& action : actions)
                            action->markerID = static_cast<int16_t>(markerCounter);
                        list.insert(list.end(), actions.begin(), actions.end());
                        std::stable_sort(list.begin(), list.end(), eventActionPtrPredicate);
                        ++markerCounter;
                    }
                    else
                        list.insert(list.end(), actions.begin(), actions.end());
                }
            }
        }
    }

    std::vector<SharedPtr<SkeletonActor::EventActionData>>
    SkeletonActor::_readEventActions(const XMLDocument::Iterator& event, std::set<std::string>& referencedProps)
    {
        std::vector<SharedPtr<EventActionData>> actions;
        // Elements of unknown kind and null results from the readers are left out, so the list
        // holds no null pointers; eventActionPtrPredicate relies on that.
        for (XMLDocument::Iterator action = event.getChildIterator(); action.mCurrentNode; ++action)
        {
            const std::string kind = action.getNodeName();
            SharedPtr<EventActionData> read;
            if (kind == "SoundAction")
                read = readSoundAction(action);
            else if (kind == "PropAction")
                read = readPropAction(action, referencedProps);
            else if (kind == "AnimationAction")
                read = readAnimationAction(action);
            else if (kind == "EmitterAction")
                read = readEmitterAction(action);
            if (read)
                actions.push_back(read);
        }
        return actions;
    }

    void SkeletonActor::_readDescriptionProps(const XMLDocument::Iterator& root, const std::vector<std::string>& S,
                                              const std::set<std::string>& referencedProps)
    {
        const XMLDocument::Iterator props = firstChildNamed(root, "Props");
        // Counts the props created, so a skipped element uses up no number. It keeps generated
        // names apart when two props share a path: the first prop created would end in "_0" and
        // the second in "_1".
        int propIndex = 0;
        if (props.mCurrentNode)
        {
            for (XMLDocument::Iterator element = props.getChildIterator(); element.mCurrentNode; ++element)
            {
                if (element.getNodeName() != "Prop")
                    continue;
                Property field;
                PropType type = PropType_Invalid;
                std::string path;
                if (element.getAttribute("sprite", field))
                    type = PropType_Sprite;
                else if (element.getAttribute("skeleton", field))
                    type = PropType_Skeleton;
                if (type == PropType_Invalid)
                {
                    Logger::printf("Kelvane", Logger::ERROR, "Actor prop without \"sprite\" or \"skeleton\" skipped\n");
                    continue;
                }
                // Has to be taken before the next getAttribute, while `field` still holds the
                // value of "sprite" or "skeleton". With both present, "sprite" wins.
                path = field.asString();

                std::string name;
                if (element.getAttribute("name", field))
                    name = field.asString();
                else
                    name = StringHelper::removeExtension(StringHelper::removePath(path)) + "_" +
                           StringHelper::intToStr(propIndex);

                // The words may be combined: "skeleton|scene" sets two flags. Without a type no
                // flag is set here, and _placeProp places a prop without flags in the world.
                int flags = 0;
                std::vector<std::string> propScenes;
                if (element.getAttribute("type", field))
                {
                    for (const std::string& kind : splitList(field.asString()))
                    {
                        if (kind == "skeleton")
                            flags |= PF_Attached;
                        else if (kind == "scene")
                            flags |= PF_SceneProp;
                    }
                }
                if ((flags & PF_SceneProp) && element.getAttribute("scenes", field))
                    propScenes = splitList(field.asString());

                // A prop is built when an event action names it, or when it is a scene prop and
                // one of its scenes is in the scene filter. The name is settled before this test,
                // so a generated name can be referenced as well.
                bool wanted = referencedProps.count(name) > 0;
                if (!wanted && (flags & PF_SceneProp))
                    for (const std::string& scene : propScenes)
                        wanted = wanted || contains(S, scene);
                if (!wanted)
                    continue;
                ++propIndex;

                _createProp(element, name, path, type, flags, propScenes);
            }
        }
    }

    void SkeletonActor::_createProp(const XMLDocument::Iterator& element, const std::string& name,
                                    const std::string& path, PropType type, int flags,
                                    const std::vector<std::string>& propScenes)
    {
        Property field;
        Prop* prop = new Prop();
        prop->propType = type;
        if (element.getAttribute("startAnimation", field))
            prop->startAnimation = field.asString();
        if (element.getAttribute("pauseOnStart", field) && field.asBool())
            flags |= PF_PauseOnStart;
        if (element.getAttribute("layer", field))
            prop->layer = field.asInt();
        // Must be final before _placeProp, which chooses the parent and the kind of position by
        // these flags.
        prop->flags = flags;
        const Vector2 relativePos = element.getAttribute("relativePos", field) ? field.asVector2() : Vector2(0.0f, 0.0f);
        const Vector2 relativeScale =
            element.getAttribute("relativeScale", field) ? field.asVector2() : Vector2(1.0f, 1.0f);
        const float relativeAngle = element.getAttribute("relativeAngle", field) ? field.asFloat() : 0.0f;

        prop->mPropObject = _loadPropObject(name, path, type, relativeAngle, relativeScale);
        if (element.getAttribute("visible", field))
            prop->mPropObject->setVisible(field.asInt() != 0);
        _placeProp(prop, element, name, relativePos, propScenes);

        auto existing = mProps.find(name);
        if (existing != mProps.end())
        {
            // The old prop leaves mActiveProps before it is deleted, so no entry is left there for
            // a deleted prop. The new object may already hang on the same bone; ~Prop unlinks just
            // the old one.
            mActiveProps.erase(name);
            delete existing->second;
            existing->second = prop;
        }
        else
            mProps[name] = prop;
    }

    DrawableNode* SkeletonActor::_loadPropObject(const std::string& name, const std::string& path, PropType type,
                                         float relativeAngle, const Vector2& relativeScale)
    {
        // The prop that receives the returned object owns it. The event callbacks are bound to
        // this actor, so the actor must outlive the object; its destructor deletes the props in
        // mProps. The angle goes on as written, with no conversion from degrees.
        if (type == PropType_Skeleton)
        {
            Skeleton* skeleton = new Skeleton(name, Vector2(0.0f, 0.0f), relativeAngle, relativeScale);
            skeleton->loadFromXMLFile(path);
            skeleton->mAnimationManager.addEventCallback(
                this, CreateMemberCallbackPtr(*this, &SkeletonActor::_propSkeletonEventCallback));
            return skeleton;
        }
        // A sprite takes its y scale negated, so relativeScale (1, 1) becomes (1, -1); a skeleton
        // above gets the scale unchanged.
        Sprite* sprite =
            new Sprite(name, Vector2(0.0f, 0.0f), relativeAngle, Vector2(relativeScale.x, -relativeScale.y), 0);
        sprite->loadFromXML(path, SharedPtr<Callback>());
        sprite->setEventCallback(CreateMemberCallbackPtr(*this, &SkeletonActor::_propSpriteEventCallback));
        return sprite;
    }

    void SkeletonActor::_placeProp(Prop* prop, const XMLDocument::Iterator& element, const std::string& name,
                                   const Vector2& relativePos, const std::vector<std::string>& propScenes)
    {
        Property field;
        if (prop->flags & PF_Attached)
        {
            // Stays the skeleton itself when no bone is given or the name is not found, so an
            // attached prop has a parent in either case.
            Node* parent = mSkeleton;
            if (element.getAttribute("bone", field))
            {
                if (Node* bone = mSkeleton->getBone(field.asString()))
                    parent = bone;
                else
                    Logger::printf("Kelvane", Logger::ERROR,
                                   "Actor prop [ %s ] names no bone [ %s ]; attached to the skeleton\n",
                                   name.c_str(), field.asString().c_str());
            }
            attachAsFirstChild(parent, prop->mPropObject);
        }
        if (prop->flags & PF_SceneProp)
        {
            for (const std::string& scene : propScenes)
            {
                auto found = mSceneIDs.find(scene);
                // Scenes that the filter did not take have no bit and add nothing; the others are
                // combined, as 1 and 4 give 5.
                if (found != mSceneIDs.end())
                    prop->sceneBits |= found->second;
            }
        }

        // A prop with no flags at all is placed in the world relative to the skeleton; any other takes its
        // offset as it stands.
        if (prop->flags == 0)
        {
            // Worked out once, as the prop has no parent to follow: with the skeleton at (100,
            // 50), scale (2, 2) and offset (10, 5), the prop lands at (120, 60). A flipped scale
            // of (1, -1) gives (110, 45). The skeleton's angle does not enter into it.
            const Vector2 origin = mSkeleton->getWorldPosition2D();
            const Vector2 scale = mSkeleton->getWorldScale2D();
            prop->mPropObject->setLocalPosition2D(
                Vector2(origin.x + scale.x * relativePos.x, origin.y + scale.y * relativePos.y));
        }
        else
            prop->mPropObject->setLocalPosition2D(relativePos);
    }

    void SkeletonActor::_readDescriptionEmitters(const XMLDocument::Iterator& root)
    {
        const XMLDocument::Iterator emitters = firstChildNamed(root, "Emitters");
        if (emitters.mCurrentNode)
        {
            for (XMLDocument::Iterator element = emitters.getChildIterator(); element.mCurrentNode; ++element)
            {
                Property field;
                if (element.getNodeName() != "Emitter" || !element.getAttribute("path", field))
                    continue;
                const std::string path = field.asString();
                ParticleEmitter* emitter = new ParticleEmitter(0);
                emitter->loadFromXML(path, SharedPtr<Callback>());
                // getNode finds a bone before a sprite of the same name. Without baseNode, or with
                // a name the skeleton does not know, the emitter is kept without a parent.
                if (element.getAttribute("baseNode", field))
                    if (Node* base = mSkeleton->getNode(field.asString()))
                        attachAsFirstChild(base, emitter);
                for (XMLDocument::Iterator zone = element.getChildIterator(); zone.mCurrentNode; ++zone)
                {
                    if (zone.getNodeName() != "EmitterZone" || !zone.getAttribute("position", field))
                        continue;
                    ParticleEmitter::EmitterZone entry;
                    entry.mPosition = field.asVector2();
                    if (zone.getAttribute("radius", field))
                        entry.mRadius = field.asFloat();
                    if (zone.getAttribute("rect", field))
                        entry.mRect = field.asVector2();
                    if (zone.getAttribute("ringparticles", field))
                        entry.mRingParticles = field.asInt();
                    if (zone.getAttribute("ringradius", field))
                        entry.mRingRadius = field.asFloat();
                    // As in an emitter file: a ring past the largest pool would take its draws for nothing at
                    // every spawn.
                    if (entry.mRingParticles > ParticleEmitter::MOST_PARTICLES)
                    {
                        Logger::printf("Kelvane", Logger::ERROR,
                                       "Actor emitter [ %s ] zone of %d ring particles skipped: past the largest "
                                       "pool, %d\n",
                                       path.c_str(), entry.mRingParticles, ParticleEmitter::MOST_PARTICLES);
                        continue;
                    }
                    emitter->mZones.push_back(entry);
                }
                // mEmitters owns the emitter from here on and keeps the order of the file; an
                // element without a path takes no place in it.
                mEmitters.push_back(emitter);
            }
        }
    }
}
