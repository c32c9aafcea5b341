/*
 * Chooses voice lines from a database table, loads their sound files and plays them one at a time,
 * with optional follow-ups. notifyEvent() counts events per type and, at the threshold, has
 * _pickLine() draw a row and request its file; _gotSoundFile() later makes that sound the current
 * voice. The character, type and start delay wait in members between those two steps. update()
 * must run every frame, since it counts down the delays, requests follow-ups and reports state
 * changes. init() has to name the table before the first pick.
 */
#include <Pondle/Screens/Gameplay/VoiceController.h>

#include <cstdlib>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Voice";
        const char* const kVoiceFolder = "/Pondle/Audio/VO/";
        const char* const kNextLine = "NextLine";
        const char* const kNextLineDelay = "NextLineDelay";
        // The storyline whose lines carry an animation for the talking character.
        const int kAnimatedStoryline = 1002;
        // The pause between a line and its follow-up when the request does not say.
        const float kDefaultFollowUpDelay = 0.1f;

        std::string column(PondleConstants::VoiceInfoColumn which) { return PondleConstants::VoiceInfoColumns[which]; }

        // The fail types also take lines meant for any failure.
        bool isFailType(int type) { return type == 2 || type == 6 || type == 11 || type == 15; }

        // The follow-up of a row, as request properties: only when it names one.
        Kelvane::PropertyList followUpProperties(const Kelvane::DatabaseIterator& row, int nextLineIndex,
                                                 int delayIndex)
        {
            // An empty list means no follow-up: _gotSoundFile() then finds no next line and arms
            // no countdown.
            Kelvane::PropertyList properties;
            if (!row.isNullAtIndex(nextLineIndex) && !row.getStringAtIndex(nextLineIndex).empty())
            {
                properties.setValueForKey(kNextLine, Kelvane::Property(row.getStringAtIndex(nextLineIndex)));
                properties.setValueForKey(kNextLineDelay, Kelvane::Property(row.getFloatAtIndex(delayIndex)));
            }
            return properties;
        }
    }

    // One candidate line of a pick.
    struct VoiceController::LineRow
    {
        std::string filename;
        Kelvane::PropertyList followUp;
        int id = 0;
        std::string character;
        std::string animation;
        bool hasAnimation = false;
    };

    VoiceController* VoiceController::getInstancePtr()
    {
        static VoiceController instance;
        return &instance;
    }

    VoiceController::VoiceController()
    {
        for (TypeState& state : mTypes)
            state.recentLines.setCapacity(RECENT_LINE_COUNT);
    }

    int VoiceController::_index(int type) { return type >= 0 && type < LOCATION_TYPE_COUNT ? type : 0; }

    void VoiceController::init(const std::string& table) { mTable = table; }

    void VoiceController::setEventThresholdRange(int type, int min, int max)
    {
        // _pickLine() takes a remainder by max - min + 1, so max must not be below min: max = min
        // - 1 would divide by zero. Equal values give a fixed threshold.
        if (type < 0 || type >= LOCATION_TYPE_COUNT || max < min)
            return;
        mTypes[type].rangeMin = min;
        mTypes[type].rangeMax = max;
    }

    void VoiceController::clearHistory()
    {
        for (TypeState& state : mTypes)
        {
            state.counter = 0;
            // A threshold of 1 lets the very next event of the type try for a line. The configured
            // ranges are kept.
            state.threshold = 1;
            state.recentLines.clear();
        }
    }

    // With a threshold of 3, two events return false and the third tries for a line; force skips
    // the wait. True means that a line was chosen and its file requested, not that it is already
    // heard.
    bool VoiceController::notifyEvent(int type, const std::string& location, bool force, bool fallback, float delay)
    {
        if (type < 0 || type >= LOCATION_TYPE_COUNT)
            return false;
        TypeState& state = mTypes[type];
        ++state.counter;
        if (state.counter < state.threshold && !force)
            return false;
        if (_pickLine(type, location, delay))
            return true;
        // The second pick has an empty location, so it matches only rows whose location is NULL.
        if (!location.empty() && fallback)
            return _pickLine(type, std::string(), delay);
        return false;
    }

    bool VoiceController::_isRecent(const TypeState& state, int id) const
    {
        for (int i = 0; i < state.recentLines.mItemCount; ++i)
            if (state.recentLines.mItems[i] == id)
                return true;
        return false;
    }

    bool VoiceController::_pickLine(int type, const std::string& location, float delay)
    {
        TypeState& state = mTypes[type];
        // A range of 2 to 4 gives 2 + (0..2). This and the counter reset come before the query, so
        // a pick that finds no row still uses up the events counted so far.
        state.threshold = state.rangeMin + std::rand() % (state.rangeMax - state.rangeMin + 1);
        state.counter = 0;

        using namespace PondleConstants;
        const bool animated = GameSettings::currentStoryline == kAnimatedStoryline;
        // The rows are read by position below, so this order must match indices 0 to 4. The
        // animation goes last, at 5, to leave the others in place when it is absent.
        std::string columns = column(VI_Filename) + ", " + column(VI_NextLine) + ", " + column(VI_NextLineDelay) +
                              ", " + column(VI_ID) + ", " + column(VI_Character);
        if (animated)
            columns += ", " + column(VI_Animation);
        // Replies are left out because they are reached through another line's follow-up. A row
        // set to appear from pack 3 is skipped in pack 2.
        std::string where = column(VI_LineType) + " = ? AND " + column(VI_IsReply) + " = 0 AND " +
                            column(VI_AppearFromPack) + " <= ?";
        Kelvane::DatabaseValues bindings{std::string(VoiceLineTypeNames[type]), GameSettings::currentLevelPackIndex};
        // NULL needs IS NULL, as an equals test never matches it. The parentheses in the other
        // branch keep its OR from bypassing the type, reply and pack conditions.
        if (location.empty())
            where += " AND " + column(VI_Location) + " IS NULL";
        else
        {
            where += " AND (" + column(VI_Location) + " = ?" +
                     (isFailType(type) ? " OR " + column(VI_Location) + " IS NULL)" : std::string(")"));
            // Bindings fill the question marks in order: type, pack, then location, which has a
            // placeholder only in this branch.
            bindings.push_back(location);
        }

        std::vector<LineRow> rows;
        Kelvane::DatabaseIterator row(PondleConstants::SaveDatabaseKey, columns, mTable, where, std::string(), bindings);
        while (row.next())
        {
            LineRow line;
            line.filename = row.getStringAtIndex(0);
            line.followUp = followUpProperties(row, 1, 2);
            line.id = row.getIntAtIndex(3);
            line.character = row.getStringAtIndex(4);
            // Column 5 is queried only for the animated storyline, so that flag has to be tested
            // first.
            line.hasAnimation = animated && !row.isNullAtIndex(5);
            if (line.hasAnimation)
                line.animation = row.getStringAtIndex(5);
            rows.push_back(line);
        }
        if (rows.empty())
            return false;

        // Redraws while the line was heard recently, up to PICK_TRIES times; the last draw then
        // stands even if recent. A single candidate is taken without that check.
        std::size_t pick = 0;
        if (rows.size() > 1)
            for (int attempt = 0; attempt < PICK_TRIES; ++attempt)
            {
                pick = static_cast<std::size_t>(std::rand()) % rows.size();
                if (!_isRecent(state, rows[pick].id))
                    break;
            }
        const LineRow& line = rows[pick];

        mStartDelay = delay;
        state.recentLines.push(line.id);
        mCharacter = line.character;
        if (line.hasAnimation)
            mAnimation = line.animation;
        mLastVoiceState = Kelvane::SoundEffectInstance::STATE_STOPPED;
        mCurrentLocationType = type;
        _requestLine(line.filename, line.followUp);
        return true;
    }

    void VoiceController::_requestLine(const std::string& filename, const Kelvane::PropertyList& properties)
    {
        // The properties travel with the request and come back as userData, so each file arrives
        // with its own follow-up.
        Kelvane::SoundManager::getInstancePtr()->getSoundFile(
            kVoiceFolder + filename + ".wav", Kelvane::CreateMemberCallbackPtr(*this, &VoiceController::_gotSoundFile),
            properties, true);
    }

    void VoiceController::_gotSoundFile(void* result)
    {
        auto* loaded = static_cast<Kelvane::SoundManager::SoundFileInstanceLoadedParameters*>(result);
        if (!loaded->sound || !loaded->sound->hasResource())
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "voice line '%s' could not be loaded\n",
                                    loaded->filename.c_str());
            return;
        }
        // Has to come before the assignment, since it acts on mCurrentVoice. It also clears the
        // old countdown, which is set anew below if this line has a follow-up.
        stopVoices();
        mCurrentVoice = loaded->sound;
        if (mVoiceWillPlayCallback)
        {
            VoiceWillPlayParameters willPlay;
            _describeCurrent(willPlay);
            // The local copy keeps the callback alive should the handler replace or clear the
            // member during the call.
            Kelvane::SharedPtr<Kelvane::Callback> callback = mVoiceWillPlayCallback;
            callback->invoke(&willPlay);
            mStartDelay = willPlay.startDelay;
        }
        // A delay still above zero is left to update(), which starts the voice when it runs out.
        if (mStartDelay <= 0.0f)
            _play();

        mNextLine.clear();
        if (const Kelvane::Property* next = loaded->userData.getValueForKey(kNextLine))
        {
            mNextLine = next->asString();
            const Kelvane::Property* delay = loaded->userData.getValueForKey(kNextLineDelay);
            // A 2.5 second line with a delay of 0.5 gives 3.0. update() holds this countdown until
            // the start delay is spent, so it runs from the start of playback.
            mFollowUpCountdown = (delay ? delay->asFloat() : kDefaultFollowUpDelay) + mCurrentVoice->getDuration();
        }
    }

    void VoiceController::_describeCurrent(VoiceCallbackParameters& record) const
    {
        record.locationType = mCurrentLocationType;
        record.voice = mCurrentVoice;
        record.character = mCharacter;
        record.animation = mAnimation;
    }

    void VoiceController::_play()
    {
        // The start delay can run out before any file has arrived; there is then nothing to play,
        // and _gotSoundFile() starts the voice on arrival.
        if (mCurrentVoice)
            mCurrentVoice->play(1.0f);
    }

    void VoiceController::update(float dt)
    {
        // A paused voice freezes both countdowns, so a follow-up cannot cut in during a pause.
        if (!voicesArePaused())
        {
            if (mStartDelay > 0.0f)
            {
                mStartDelay -= dt;
                if (mStartDelay <= 0.0f)
                    _play();
            }
            else if (mFollowUpCountdown > 0.0f)
            {
                mFollowUpCountdown -= dt;
                if (mFollowUpCountdown <= 0.0f)
                    _requestFollowUp();
            }
        }
        if (!mCurrentVoice)
            return;
        const int voiceState = mCurrentVoice->getState();
        if (voiceState == mLastVoiceState)
            return;
        // Stored before the callback runs, so each change is reported once.
        mLastVoiceState = voiceState;
        if (mVoiceStateCallback)
        {
            VoiceCallbackParameters changed;
            _describeCurrent(changed);
            Kelvane::SharedPtr<Kelvane::Callback> callback = mVoiceStateCallback;
            callback->invoke(&changed);
        }
    }

    void VoiceController::_requestFollowUp()
    {
        using namespace PondleConstants;
        // Looks the line up by filename alone, so replies qualify too. The row's own next line is
        // passed on, which lets chains run A, B, C until a row names none or is not found.
        Kelvane::DatabaseIterator row(PondleConstants::SaveDatabaseKey,
                                      column(VI_Filename) + ", " + column(VI_NextLine) + ", " +
                                          column(VI_NextLineDelay) + ", " + column(VI_Character),
                                      mTable, column(VI_Filename) + " = ?", {mNextLine});
        if (!row.next())
            return;
        mCharacter = row.getStringAtIndex(3);
        _requestLine(row.getStringAtIndex(0), followUpProperties(row, 1, 2));
    }

    bool VoiceController::voiceIsPlaying() const
    {
        return mCurrentVoice && mCurrentVoice->getState() == Kelvane::SoundEffectInstance::STATE_PLAYING;
    }

    bool VoiceController::voicesArePaused() const
    {
        return mCurrentVoice && mCurrentVoice->getState() == Kelvane::SoundEffectInstance::STATE_PAUSED;
    }

    void VoiceController::stopVoices()
    {
        if (voiceIsPlaying() || voicesArePaused())
        {
            mCurrentVoice->stop();
            NotificationSingleton::getInstancePtr()->hideSubtitle();
        }
        // Cleared even when nothing is sounding, which cancels a follow-up waiting in the gap
        // after its line.
        mFollowUpCountdown = 0.0f;
    }

    void VoiceController::cleanupSounds()
    {
        // Stopping needs the pointer, so it comes before the reference is dropped.
        stopVoices();
        mCurrentVoice = Kelvane::SharedPtr<Kelvane::SoundEffectInstance>();
    }
}
