#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Animation/AnimationTargets.h>
#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class DrawableNode;
    class ParticleEmitter;
    class Skeleton;
    class SoundEffectInstance;
    class SpriteBatch;

    /// A character: a skeleton plus an actor description ("AnimationList") that turns the skeleton's raw
    /// animations into named actor animations sorted into scenes and groups, chains groups into weighted
    /// follow-ups, and attaches actions (sounds, props, further animations, emitters) to animation events.
    /// The owner loads the skeleton, then the description, calls init, then update and draw every frame.
    /// Main thread only. Data members are public: owners set mMuteSounds and register listeners in
    /// mEventCallbacks (under their own address; called with a SkeletonActorCallbackParameters*).
    class SkeletonActor : public SkeletonActorCueTarget
    {
    public:
        /// When sound actions of the current animation play.
        enum AnimationSoundState : int
        {
            ASS_Play = 0,      ///< always
            ASS_Silent = 1,    ///< never
            ASS_BeganOnly = 2  ///< only while the last event reported was began
        };

        /// What a prop's object is.
        enum PropType : int
        {
            PropType_Invalid = 0,
            PropType_Sprite = 1,
            PropType_Skeleton = 2
        };

        /// Prop flags.
        enum PropFlags : int
        {
            PF_Attached = 1,    ///< a child of the actor's skeleton or one of its bones
            PF_SceneProp = 2,   ///< shown in the scenes of sceneBits
            PF_PauseOnStart = 4 ///< its start animation is paused at once
        };

        /// Kinds of event action.
        enum EventActionType : int16_t
        {
            EAT_Sound = 1,
            EAT_Prop = 2,
            EAT_Animation = 3,
            EAT_Emitter = 4
        };

        /// Base of the event actions; the marker id orders marker actions.
        struct EventActionData
        {
            explicit EventActionData(int16_t type) : markerID(-1), actionType(type) {}
            virtual ~EventActionData() = default;
            int16_t markerID;   ///< the marker the action belongs to; -1 for other events
            int16_t actionType; ///< an EventActionType
        };

        /// Plays a sound of a group (or a file).
        struct SoundActionData : EventActionData
        {
            SoundActionData() : EventActionData(EAT_Sound) {}
            int soundGroup = -1;
            int soundSpecific = -1; ///< index in the group; -1 any
            std::string soundFile;
            int isFile = 0;         ///< 1: play soundFile
            bool isVO = false;
        };

        /// Changes a prop: visibility, layer, scene membership, animation.
        struct PropActionData : EventActionData
        {
            /// Bits of `flags`.
            enum : int
            {
                PAF_Visible = 2,   ///< visibility given
                PAF_Animation = 4, ///< an animation name given
                PAF_Layer = 16     ///< layer given
            };
            PropActionData() : EventActionData(EAT_Prop) {}
            AnimationPlaybackMode playbackMode = APM_PlayOnce;
            int flags = 0;
            float playOffset = 0.0f; ///< seconds
            int16_t numLoops = -1;
            int16_t layer = -1;
            bool visible = true;
            int sceneProp = 0;      ///< 1 show, 2 hide
            std::string animationName;
            std::string propName;
        };

        /// Starts another actor animation or a group.
        struct AnimationActionData : EventActionData
        {
            AnimationActionData() : EventActionData(EAT_Animation) {}
            std::string animation;
            float playOffset = 0.0f; ///< seconds; used for a specific animation only
            int loops = 0;
            bool crossFade = true;
            bool isSpecific = false; ///< true: `animation` names an actor animation; false: a group
        };

        /// Switches a particle emitter.
        struct EmitterActionData : EventActionData
        {
            EmitterActionData() : EventActionData(EAT_Emitter) {}
            int emitterIndex = -1;
            int numParticles = -2; ///< -2 leaves the emitter's count unchanged, -1 no limit
            bool active = false;
        };

        /// Per actor animation: masks, actions by event type, cross-fade permission.
        struct AnimationData
        {
            int groupsMask = 0;
            int scenesMask = -1;
            std::map<AnimationEventType, std::vector<SharedPtr<EventActionData>>> events;
            bool canCrossFade = true;
        };

        /// A weighted follow-up group.
        struct AnimationGroupData
        {
            int groupID;     ///< bit of the follow-up group; 0 for "none"
            int loops;
            int probability; ///< weight
            bool crossFade;
        };

        /// A follow-up group as read from the file, by name.
        struct AnimationGroupDataAux
        {
            std::string name;
            int loops;
            int probability;
            bool crossFade;
        };

        /// An actor outcome waiting for the next update.
        struct CallbackAnimationEvent
        {
            AnimationEventType type;
            int value; ///< a marker id or -1
        };

        /// Handed to the actor's listeners; lives for the call only.
        struct SkeletonActorCallbackParameters
        {
            std::string animationName; ///< the actor animation the event concerns
            AnimationEventType eventType;
            int value;                 ///< a marker id or -1
        };

        /// An extra sprite or skeleton of the description.
        struct Prop
        {
            ~Prop();
            /// The node name of the prop's object.
            std::string getPropName() const;

            DrawableNode* mPropObject = nullptr; ///< owned
            PropType propType = PropType_Invalid;
            int flags = 0;                       ///< PropFlags
            int sceneBits = 0;
            int layer = 0;                       ///< kept from the file, not applied
            std::string startAnimation;
        };

        static const std::string GROUPS_TO_LOAD_KEY; ///< "load_groups"
        static const std::string SCENES_TO_LOAD_KEY; ///< "load_scenes"

        /// An empty actor: no skeleton, no description.
        SkeletonActor();
        /// Deletes the props, emitters and skeleton; stops listening to the skeleton.
        ~SkeletonActor() override;
        SkeletonActor(const SkeletonActor&) = delete;
        SkeletonActor& operator=(const SkeletonActor&) = delete;

        // ---- loading ----

        /// Replaces the skeleton with the one read from `path`, renamed `name` (answered before this returns).
        void loadSkeleton(const std::string& name, const std::string& path);
        /// Reads the description at `path` with every group and scene; `callback` (may be empty) runs afterwards.
        void loadAnimationDescription(const std::string& path, SharedPtr<Callback> callback);
        /// Reads the description keeping only the '|'-separated `groups` and `scenes` (empty: no filter).
        void loadAnimationDescription(const std::string& path, const std::string& groups, const std::string& scenes,
                                      SharedPtr<Callback> callback);
        /// loadSkeleton, then loadAnimationDescription without a callback.
        void loadSkeletonWithAnimationDescriptions(const std::string& name, const std::string& skeletonPath,
                                                   const std::string& descriptionPath);
        /// The scene's bit; -1 (every scene) for the empty name; 0 (logged) for an unknown one.
        unsigned getSceneNameIdentifier(const std::string& name);

        // ---- playback ----

        /// Places the actor in the scene `sceneName`; waits for the description when it is not loaded yet.
        void init(const Vector2& position, const std::string& sceneName, const Vector2& scale, bool screenSpace);
        /// Places the actor in the scenes of the bit set `sceneID` (-1 every scene).
        void init(const Vector2& position, unsigned sceneID, const Vector2& scale, bool screenSpace);
        /// Starts the actor animation `name` from `startTime` seconds with the current sound state; false
        /// (logged) when the name is not an actor animation or the description is not loaded.
        bool playAnimation(const std::string& name, float startTime, AnimationPlaybackMode mode, int loops,
                           bool crossFade);
        /// The same with `soundState` for its sound actions.
        bool playAnimation(const std::string& name, AnimationSoundState soundState, float startTime,
                           AnimationPlaybackMode mode, int loops, bool crossFade);
        /// Starts a random member of the group `group` (rand()); false (logged) for an unknown group.
        bool playAnimationFromGroup(const std::string& group, AnimationPlaybackMode mode, int loops, bool crossFade);
        /// The same with `soundState`.
        bool playAnimationFromGroup(const std::string& group, AnimationSoundState soundState,
                                    AnimationPlaybackMode mode, int loops, bool crossFade);
        /// Whether the current animation belongs to the group (never for "none" or an unknown group).
        bool isCurrentAnimationMemberOfGroup(const std::string& group);
        /// Steps through the actor animations one by one (for viewers); returns the armature name started,
        /// empty (logged) for an actor without animations.
        std::string playNextAnimation(bool forward, AnimationPlaybackMode mode, bool crossFade);
        /// Moves the actor and its skeleton.
        void setPosition(const Vector2& position);
        /// Advances skeleton, props and emitters by `dt` seconds, then handles the queued outcomes.
        void update(float dt);
        /// Draws the parts of `parts` (1 skeleton, 4 props, 8 emitters) in depth mode into the open `batch`,
        /// which is then reopened in the mode it had.
        void draw(SpriteBatch* batch, unsigned parts);

        // ---- props and sounds ----

        /// Makes a known prop a scene prop of `scenes` with `startAnimation`, then activates it for this scene.
        void makePropSceneProp(const std::string& propName, const std::vector<std::string>& scenes,
                               const std::string& startAnimation, bool pauseOnStart);
        /// Stops and deactivates every active prop that is not a scene prop.
        void clearNonSceneProps();
        /// Stops and deactivates every active scene prop.
        void clearSceneProps();
        /// Stops every sound the actor started and forgets them.
        void stopAllSounds();
        /// Pauses every sound the actor started.
        void pauseSounds();
        /// Resumes every sound the actor started.
        void resumeSounds();
        /// Stops the looping ones among the actor's sounds.
        void stopAllLoopingSFX();

        // ---- cue tracks ----

        /// An animation cue: playAnimation with the cue's sound state.
        void playCueAnimation(const std::string& name, int soundState, float playOffset, AnimationPlaybackMode mode,
                              int loops, bool crossFade) override;
        /// A pause cue: pauses the skeleton's current animation.
        void pauseCueAnimation() override;

        /// True when a's marker id is below b's (the order of marker actions).
        static bool eventActionPtrPredicate(const SharedPtr<EventActionData>& a, const SharedPtr<EventActionData>& b);

        // ---- internal steps and callbacks ----

        void _skeletonLoaded(void* params);
        void _clearAnimationGroupData();
        void _xmlFileLoaded(void* params);
        void _initProp(Prop* prop);
        void _playAnimation(int index, AnimationSoundState soundState, float startTime, AnimationPlaybackMode mode,
                            int loops, bool crossFade);
        void _playAnimationFromGroup(int groupID, AnimationSoundState soundState, AnimationPlaybackMode mode,
                                     int loops, bool crossFade);
        int _getAnimationNameIndex(const std::string& armatureName) const;
        void _animationEventCallback(void* params);
        void _propSkeletonEventCallback(void* params);
        void _propSpriteEventCallback(void* params);
        void _aggregateEvent(AnimationEventType type, int value);
        /// Runs one action; true when it was an animation action.
        bool _doEventAction(const SharedPtr<EventActionData>& action);
        /// Plays the action's sound when the sound state lets it.
        void _doSoundAction(const SoundActionData& action);
        /// Activates the named prop and applies its visibility, layer, scene membership and animation.
        void _doPropAction(const PropActionData& action);
        /// Starts the action's animation on the prop's object and waits for it; logs an unknown name.
        void _playPropAnimation(Prop* prop, const PropActionData& action);
        /// Plays the named actor animation or group; true when one started.
        bool _doAnimationAction(const AnimationActionData& action);
        /// Switches the indexed emitter and sets its particle count.
        void _doEmitterAction(const EmitterActionData& action);
        void _fireCallback(AnimationEventType type, int value);
        void _soundLoaded(void* params);
        void _gotSoundFile(void* params);

        int16_t mAnimationCursor;
        Skeleton* mSkeleton;
        std::map<std::string, Prop*> mProps;
        std::map<std::string, Prop*> mActiveProps;
        std::vector<ParticleEmitter*> mEmitters;
        float mAngle; ///< radians
        Vector2 mPosition;
        Vector2 mScale;
        int mCurrentAnimationIndex;
        int mCurrentGroup;
        unsigned mCurrentScene;
        bool mScreenSpace;
        bool mSkeletonInitialised;
        bool mAnimationFinished;
        bool mDescriptionLoaded;
        AnimationPlaybackMode mPlaybackMode;
        AnimationEventType mLastEventType;
        AnimationSoundState mSoundState;
        bool mMuteSounds;
        bool mInitPending;
        bool mPendingScreenSpace;
        Vector2 mPendingPosition;
        Vector2 mPendingScale;
        std::string mPendingSceneName;
        unsigned mPendingSceneID;
        std::vector<std::string> mAnimationNames;
        std::vector<std::string> mArmatureNames;
        std::map<std::string, int> mAnimationIndices;
        std::map<int, std::string> mIndexNames;
        std::map<std::string, int> mGroupIDs;
        std::map<std::string, int> mSceneIDs;
        std::map<std::string, AnimationData> mAnimationData;
        std::map<int, std::vector<std::string>> mGroupAnimations;
        std::map<int, std::vector<AnimationGroupData>> mNextGroups;
        std::map<void*, SharedPtr<Callback>> mEventCallbacks;
        std::vector<void*> mWaitingAnimations;
        AnimationGroupData mNextGroupData;
        std::deque<CallbackAnimationEvent> mPendingEvents;
        SharedPtr<Callback> mDescriptionCallback;
        std::vector<SharedPtr<SoundEffectInstance>> mSounds;

    private:
        /// Reads the description's sections from a parsed document (steps 2 to 9 of a load).
        void _readDescription(const XMLDocument& document, const std::string& groups, const std::string& scenes);
        /// Gives each scene of the filter (all scenes when there is no filter) its bit.
        void _readDescriptionScenes(const XMLDocument::Iterator& root, const std::vector<std::string>& groups,
                                    const std::vector<std::string>& scenes);
        /// Gives each group of the filter its bit, then resolves the groups' follow-ups by name.
        void _readDescriptionGroups(const XMLDocument::Iterator& root, const std::vector<std::string>& groups);
        /// Registers the wanted animations with their masks; collects their armatures and "Events" elements.
        void _readDescriptionAnimations(const XMLDocument::Iterator& root, const std::vector<std::string>& groups,
                                        const std::vector<std::string>& scenes, std::set<std::string>& armatures,
                                        std::map<std::string, XMLDocument::Iterator>& eventElements);
        /// Loads the skeleton's animation files, keeping only the `armatures` animations.
        void _loadDescriptionAnimationFiles(const XMLDocument::Iterator& root, const std::set<std::string>& armatures);
        /// Reads each animation's events and actions; adds every prop an action names to `referencedProps`.
        void _readDescriptionEvents(const std::map<std::string, XMLDocument::Iterator>& eventElements,
                                    std::set<std::string>& referencedProps);
        /// The actions of one event element; adds every prop an action names to `referencedProps`.
        std::vector<SharedPtr<EventActionData>> _readEventActions(const XMLDocument::Iterator& event,
                                                                  std::set<std::string>& referencedProps);
        /// Creates the props that actions name or whose scenes are in the scene filter.
        void _readDescriptionProps(const XMLDocument::Iterator& root, const std::vector<std::string>& scenes,
                                   const std::set<std::string>& referencedProps);
        /// Creates one prop from its element and places it; replaces a prop of the same name.
        void _createProp(const XMLDocument::Iterator& element, const std::string& name, const std::string& path,
                         PropType type, int flags, const std::vector<std::string>& propScenes);
        /// The prop's skeleton or sprite loaded from `path`, with the actor listening to its events.
        DrawableNode* _loadPropObject(const std::string& name, const std::string& path, PropType type,
                                      float relativeAngle, const Vector2& relativeScale);
        /// Parents the prop (to a bone when it is attached) and gives it its scenes and position.
        void _placeProp(Prop* prop, const XMLDocument::Iterator& element, const std::string& name,
                        const Vector2& relativePos, const std::vector<std::string>& propScenes);
        /// Creates the emitters with their zones, in file order.
        void _readDescriptionEmitters(const XMLDocument::Iterator& root);
        /// Marks the description loaded, runs a waiting init and the load callback.
        void _finishDescriptionLoad();
        /// The AnimationData of the actor animation at `index`; null when there is none.
        AnimationData* _dataForIndex(int index);
    };
}
