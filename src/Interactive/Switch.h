#pragma once

#include <set>
#include <vector>

#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    class Switch;

    /// Handed to a switch's state-change callback; lives for the call only.
    struct SwitchStateChangeParameters
    {
        Switch* object;  ///< not owned
        int kind;        ///< 0 on, a button newly pressed, or broken; 1 off
    };

    /// A fluid-operated switch that drives the motors of its connected objects. Water, or a cloud that still
    /// holds water, in its mouth turns it on: a flip switch stays on, a momentary one turns off a timeout after
    /// the last contact. Acid breaks it for good and breaks its objects' gates.
    class Switch : public InteractiveObject
    {
    public:
        enum SwitchType
        {
            ST_Flip = 0,
            ST_Momentary = 1
        };

        /// An off, non-interactive switch at `position`, `angle` radians, `scale`.
        Switch(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);

        /// Reads the base keys, then SwitchType, MainPieceIndex, MomentaryTimeout, StartOn, ButtonN, ButtonIn,
        /// ButtonOut and SpoutCollisionIndex.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// The base step, then the momentary timeout, the gear and the buttons.
        void update(float dt) override;
        /// Water or cloud in the mouth turns the switch on, acid breaks it; the particle is always pushed out.
        void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                 bool& consumed) override;

        /// Adds `object` (not owned) to the driven objects and makes this switch its driving switch.
        void connectObject(InteractiveObject* object);
        /// What the world takes away when water reaches the mouth.
        enum WaterContact
        {
            WC_None = 0,
            WC_ConsumeParticle = 1,   ///< the water particle itself
            WC_ConsumeCloudWater = 2  ///< the lowest water held by the particle's cloud
        };

        /// Water (or a cloud holding water, `cloud`) at `position` in the mouth of a switch that is not broken:
        /// turns it on or presses a button.
        WaterContact waterReachedMouth(bool cloud, const Kelvane::Vector2& position);
        /// Acid in the mouth of a switch that is not broken: breaks it and its objects' gates.
        void acidReachedMouth();
        /// Whether a particle at `position`, found in shape `shapeIndex`, is in the switch's mouth.
        bool isInMouth(const Kelvane::Vector2& position, int shapeIndex) const;

        /// Marks a broken switch whose sparks may stop.
        void setDead();
        /// The callback (may be empty) that receives SwitchStateChangeParameters.
        void setStateCallback(Kelvane::SharedPtr<Kelvane::Callback> callback) { mStateCallback = callback; }

        int mSwitchType;
        bool mSwitchOn;
        bool mSwitchBroken;
        bool mDead;
        float mMomentaryTimer;
        float mMomentaryTimeout;
        std::set<InteractiveObject*> mConnectedObjects;
        std::vector<int> mButtons;
        std::vector<bool> mButtonPressed;
        float mButtonIn;
        float mButtonOut;
        int mSpoutCollisionIndex;
        int mMainPieceIndex;
        Kelvane::SharedPtr<Kelvane::Callback> mStateCallback;

    protected:
        void _initFinished() override;
        /// Turns the switch on or off and every connected motor with it.
        void _setState(bool on);
        /// Presses the button nearest to `position` (momentary switches).
        void _triggerMomentary(const Kelvane::Vector2& position);
        /// The first sprite's animation events: back to the idle loop after a turn.
        void _animationEvent(void* params);

    private:
        void _report(int kind);
        void _stepGear(float dt);
        void _stepButtons(float dt);
        void _playOnAll(const char* onAnimation, const char* offAnimation);
    };
}
