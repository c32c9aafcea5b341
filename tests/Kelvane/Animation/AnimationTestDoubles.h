#pragma once

// Stand-ins for what animation tracks drive (sprite instances, skeletons, skeleton actors) and a recorder of
// animation events, shared by the animation tests.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Animation/AnimationTargets.h>
#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/SceneGraph/Node.h>

namespace AnimationTestDoubles
{
    /// A linear curve through (time, value) keys.
    inline Kelvane::SharedPtr<Kelvane::Curve> linearCurve(const std::vector<std::pair<float, float>>& keys)
    {
        Kelvane::LinearCurve* curve = new Kelvane::LinearCurve();
        for (const std::pair<float, float>& key : keys)
            curve->addCurveKey(Kelvane::CurveKey(key.first, key.second));
        curve->computeTangents();
        return Kelvane::SharedPtr<Kelvane::Curve>(curve);
    }

    /// A sprite instance that knows a few sequences and writes down what it is told.
    class SpriteDouble : public Kelvane::SpriteAnimationTarget
    {
    public:
        explicit SpriteDouble(std::vector<std::string> sequences) : mSequences(std::move(sequences)) {}

        bool playAnimation(const std::string& name, float offset) override
        {
            for (const std::string& known : mSequences)
            {
                if (known == name)
                {
                    mCurrent = name;
                    mMode = 0; // a sequence plays once unless told otherwise
                    mPlays.push_back(std::make_pair(name, offset));
                    mPaused = false;
                    return true;
                }
            }
            return false;
        }
        void pauseCurrentAnimation() override { mPaused = true; }
        bool hasCurrentSequence() const override { return !mCurrent.empty(); }
        int getCurrentSequencePlaybackMode() const override { return mMode; }
        void setCurrentSequencePlaybackMode(int mode) override { mMode = mode; }
        const char* getAnimationTargetName() const override { return "face"; }

        std::vector<std::string> mSequences;
        std::vector<std::pair<std::string, float>> mPlays;
        std::string mCurrent;
        int mMode = 0;
        bool mPaused = false;
    };

    /// A skeleton of named bones and sprite instances.
    class SkeletonDouble : public Kelvane::AnimationTargetProvider
    {
    public:
        SkeletonDouble() : mRoot("root", 0) {}

        Kelvane::Node* addBone(const std::string& name)
        {
            std::unique_ptr<Kelvane::Node>& bone = mBones[name];
            bone.reset(new Kelvane::Node(name, static_cast<int>(mBones.size())));
            return bone.get();
        }
        Kelvane::Node* findAnimationNode(const std::string& name) override
        {
            std::map<std::string, std::unique_ptr<Kelvane::Node>>::iterator it = mBones.find(name);
            return it == mBones.end() ? nullptr : it->second.get();
        }
        Kelvane::SharedPtr<Kelvane::SpriteAnimationTarget> findAnimationSprite(const std::string& name) override
        {
            std::map<std::string, Kelvane::SharedPtr<SpriteDouble>>::iterator it = mSprites.find(name);
            return it == mSprites.end() ? Kelvane::SharedPtr<Kelvane::SpriteAnimationTarget>()
                                        : Kelvane::SharedPtr<Kelvane::SpriteAnimationTarget>(it->second);
        }
        Kelvane::PCSNode* getAnimationNodeTree() override { return &mRoot; }

        Kelvane::Node mRoot;
        std::map<std::string, std::unique_ptr<Kelvane::Node>> mBones;
        std::map<std::string, Kelvane::SharedPtr<SpriteDouble>> mSprites;
    };

    /// A skeleton actor that writes down its cues as "play NAME" / "pause".
    class ActorDouble : public Kelvane::SkeletonActorCueTarget
    {
    public:
        void playCueAnimation(const std::string& name, int soundState, float playOffset,
                              Kelvane::AnimationPlaybackMode mode, int loops, bool crossFade) override
        {
            (void)soundState;
            (void)playOffset;
            (void)mode;
            (void)loops;
            (void)crossFade;
            mCues.push_back("play " + name);
        }
        void pauseCueAnimation() override { mCues.push_back("pause"); }

        std::vector<std::string> mCues;
    };

    /// Writes every event it receives as a word: B began, P paused, S stopped, L looped, F finished, and the
    /// marker id for a marker; prefixed with `tag` when one is given.
    class EventRecorder
    {
    public:
        explicit EventRecorder(std::string tag = "") : mTag(std::move(tag)) {}

        void onEvent(void* raw)
        {
            const Kelvane::AnimationCallbackParameters* params =
                static_cast<const Kelvane::AnimationCallbackParameters*>(raw);
            std::string word;
            switch (params->eventType)
            {
            case Kelvane::AET_Began: word = "B"; break;
            case Kelvane::AET_Paused: word = "P"; break;
            case Kelvane::AET_Stopped: word = "S"; break;
            case Kelvane::AET_Looped: word = "L"; break;
            case Kelvane::AET_Finished: word = "F"; break;
            case Kelvane::AET_Marker: word = std::to_string(params->markerID); break;
            }
            if (params->eventType != Kelvane::AET_Marker && params->markerID != -1)
                word += "?"; // only markers carry an id
            if (mLog)
                mLog->push_back(mTag + word);
            mWords.push_back(mTag + word);
            mAnimations.push_back(params->animation);
        }
        Kelvane::SharedPtr<Kelvane::Callback> callback()
        {
            return Kelvane::CreateMemberCallbackPtr(*this, &EventRecorder::onEvent);
        }
        std::string text() const
        {
            std::string all;
            for (const std::string& word : mWords)
                all += (all.empty() ? "" : " ") + word;
            return all;
        }

        std::string mTag;
        std::vector<std::string>* mLog = nullptr; // a log shared by several recorders, when set
        std::vector<std::string> mWords;
        std::vector<Kelvane::Animation*> mAnimations;
    };
}
