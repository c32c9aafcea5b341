#pragma once

#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Math/RingBuffer.h>

namespace Kelvane
{
    class Callback;
    class PropertyList;
    class SoundEffectInstance;
}

namespace Pondle
{
    /// Picks and plays the characters' spoken lines. Game code reports events by location type; once a random
    /// number of events of a type has come in, a matching line of the save database's voice table is picked at
    /// random, avoiding the type's recent lines, and its sound "/Pondle/Audio/VO/<Filename>.wav" is played. A
    /// line may name a follow-up played a set time after it ends. The notification overlay calls update() every
    /// frame and shows the subtitles the sound manager reports. One instance, main thread only.
    class VoiceController
    {
    public:
        /// Location types 0 .. 18; the names of the voice table's LineType are PondleConstants::VoiceLineTypeNames.
        static constexpr int LOCATION_TYPE_COUNT = 19;
        /// How many picked line ids a type remembers to avoid repeats.
        static constexpr int RECENT_LINE_COUNT = 16;
        /// How many random picks look for a line that is not recent before the last one stands.
        static constexpr int PICK_TRIES = 10;

        /// The record both callbacks receive; lives for the call only.
        struct VoiceCallbackParameters
        {
            int locationType = 0;
            Kelvane::SharedPtr<Kelvane::SoundEffectInstance> voice;
            std::string character;
            std::string animation;
        };

        /// The voice-will-play record: the receiver may fill in a start delay (seconds).
        struct VoiceWillPlayParameters : VoiceCallbackParameters
        {
            float startDelay = 0.0f;
        };

        /// The controller, made on first use.
        static VoiceController* getInstancePtr();

        /// The voice table to pick from (in the save database, key 1000).
        void init(const std::string& table);
        /// A type's threshold range; the current threshold changes at the next pick.
        void setEventThresholdRange(int type, int min, int max);
        /// Reports one event of `type` in `location` (empty: any); true when a line was picked. `force` picks
        /// whatever the count, `fallback` retries without the location, `delay` seconds hold the line back.
        bool notifyEvent(int type, const std::string& location, bool force, bool fallback, float delay);
        /// Start delay, follow-up countdown and voice-state report; once per frame with dt in seconds.
        void update(float dt);
        /// A current voice exists and plays.
        bool voiceIsPlaying() const;
        /// A current voice exists and is paused.
        bool voicesArePaused() const;
        /// Stops a playing or paused voice (hiding the subtitle) and cancels a pending follow-up.
        void stopVoices();
        /// stopVoices, then the current voice is released.
        void cleanupSounds();
        /// Forgets every type's count, threshold and recent lines (ranges stay); for a fresh player profile.
        void clearHistory();

        /// Completion of a voice request (a Kelvane::SoundManager::SoundFileInstanceLoadedParameters*).
        void _gotSoundFile(void* result);

        const std::string& getCharacter() const { return mCharacter; }
        const std::string& getAnimation() const { return mAnimation; }
        float getFollowUpCountdown() const { return mFollowUpCountdown; }
        int getThreshold(int type) const { return mTypes[_index(type)].threshold; }
        int getEventCount(int type) const { return mTypes[_index(type)].counter; }
        const Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& getCurrentVoice() const { return mCurrentVoice; }

        /// Told of every change of the current voice's state (VoiceCallbackParameters*); unset by default.
        Kelvane::SharedPtr<Kelvane::Callback> mVoiceStateCallback;
        /// Told when a loaded line is about to play (VoiceWillPlayParameters*); unset by default.
        Kelvane::SharedPtr<Kelvane::Callback> mVoiceWillPlayCallback;

    private:
        struct TypeState
        {
            int counter = 0;
            int threshold = 1;
            int rangeMin = 1;
            int rangeMax = 1;
            Kelvane::RingBuffer<int> recentLines;
        };
        struct LineRow;

        VoiceController();
        VoiceController(const VoiceController&) = delete;
        VoiceController& operator=(const VoiceController&) = delete;

        static int _index(int type);
        bool _pickLine(int type, const std::string& location, float delay);
        bool _isRecent(const TypeState& state, int id) const;
        void _requestLine(const std::string& filename, const Kelvane::PropertyList& properties);
        void _requestFollowUp();
        void _play();
        void _describeCurrent(VoiceCallbackParameters& record) const;

        std::string mTable = "VoiceInfo";
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mCurrentVoice;
        int mLastVoiceState = 2;
        int mCurrentLocationType = 0;
        std::string mCharacter;
        std::string mAnimation;
        std::string mNextLine;
        float mFollowUpCountdown = 0.0f;
        float mStartDelay = 0.0f;
        TypeState mTypes[LOCATION_TYPE_COUNT];
    };
}
