// The gameplay screen's side of the voice lines and their subtitles.
#include <Pondle/Screens/Gameplay/Screen_Game.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>
#include <Pondle/Screens/Gameplay/VoiceController.h>

namespace Pondle
{
    void Screen_Game::_stopVoiceLines()
    {
        VoiceController::getInstancePtr()->stopVoices();
        Kelvane::SoundManager::getInstancePtr()->stopVoices();
        // The controller hides the subtitle only when it had a playing or paused voice to stop;
        // this also clears one left after a line has ended.
        NotificationSingleton::getInstancePtr()->hideSubtitle();
    }

    void Screen_Game::_pauseSubtitles() { NotificationSingleton::getInstancePtr()->mSubtitleFinished = true; }

    void Screen_Game::_resumeSubtitles()
    {
        NotificationSingleton* overlay = NotificationSingleton::getInstancePtr();
        // A paused voice does not count as playing, so voices must be resumed before this call or
        // the subtitle is hidden.
        if (GameSettings::subtitlesOn && VoiceController::getInstancePtr()->voiceIsPlaying())
            overlay->mSubtitleFinished = false;
        else
            overlay->hideSubtitle();
    }

    void Screen_Game::_releaseVoiceCallbacks()
    {
        // The controller is a static that outlives the screen; it tests both pointers before
        // invoking, so empty ones silence it.
        VoiceController* voice = VoiceController::getInstancePtr();
        voice->mVoiceStateCallback = Kelvane::SharedPtr<Kelvane::Callback>();
        voice->mVoiceWillPlayCallback = Kelvane::SharedPtr<Kelvane::Callback>();
    }
}
