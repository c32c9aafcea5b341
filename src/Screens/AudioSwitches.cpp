/*
 * Keeps a sound and a music switch in step with the SoundManager volumes, the GameSettings flags
 * and the saved Settings rows. A tap goes through flip, which works out the new state, applies and
 * saves it, reports it to analytics and redraws both switches with showStates. The state is read
 * back from those volumes and flags, not from the widgets, so a toggle's own mOn is only a display
 * value. The press sounds are chosen separately and change none of this.
 */
#include <Pondle/Screens/AudioSwitches.h>

#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/RWScreen.h>

namespace Pondle
{
    namespace
    {
        // Gives null when the id belongs to another kind of widget, so callers test the result
        // before use.
        Kelvane::Widget_Toggle* toggleOf(Kelvane::WidgetManager* widgets, int id)
        {
            return dynamic_cast<Kelvane::Widget_Toggle*>(widgets->getWidget(id));
        }
    }

    bool AudioSwitches::_musicIsOn(Owner owner)
    {
        // On the pause overlay the setting decides, so a music volume of 0 there does not by
        // itself show as off.
        if (owner == PAUSE_OVERLAY)
            return GameSettings::musicOn;
        return Kelvane::SoundManager::getInstancePtr()->mMusicVolume > 0.0f;
    }

    void AudioSwitches::showStates(Kelvane::WidgetManager* widgets, Owner owner)
    {
        // The three arrays run in parallel, sound first and music second; a new entry must go into
        // each at the same index.
        const bool states[] = {Kelvane::SoundManager::getInstancePtr()->mSoundVolume > 0.0f, _musicIsOn(owner)};
        const int toggles[] = {SOUND_TOGGLE, MUSIC_TOGGLE};
        const int captions[] = {SOUND_CAPTION, MUSIC_CAPTION};
        for (int i = 0; i < 2; ++i)
        {
            if (Kelvane::Widget_Toggle* toggle = toggleOf(widgets, toggles[i]))
                toggle->mOn = states[i];
            // Comes after mOn is set, because the caption's text is taken from it.
            updateCaption(widgets, toggles[i], captions[i]);
        }
    }

    void AudioSwitches::setCaption(Kelvane::Widget_Label* caption, bool on)
    {
        caption->setText(Kelvane::TextManager::getString(on ? "ON" : "OFF"));
        caption->mHAlign = on ? Kelvane::Widget_Label::HA_RIGHT : Kelvane::Widget_Label::HA_LEFT;
        caption->_setTextTopLeft();
    }

    void AudioSwitches::updateCaption(Kelvane::WidgetManager* widgets, int toggleId, int captionId)
    {
        Kelvane::Widget_Toggle* toggle = toggleOf(widgets, toggleId);
        auto* caption = dynamic_cast<Kelvane::Widget_Label*>(widgets->getWidget(captionId));
        if (toggle && caption)
            setCaption(caption, toggle->mOn);
    }

    bool AudioSwitches::flip(Kelvane::WidgetManager* widgets, int widgetId, Owner owner, bool resume)
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        std::string type;
        if (widgetId == SOUND_TOGGLE)
        {
            // Only a volume of exactly 0 counts as off. From 0.3 a flip goes to 0, and the next
            // one to SFX_VOL, not back to 0.3.
            const bool on = sound->mSoundVolume == 0.0f;
            sound->setSoundVolume(on ? PondleConstants::SFX_VOL : 0.0f);
            GameSettings::soundOn = on;
            _writeRow("AudioOn", on);
            type = on ? "audio_on" : "audio_off";
        }
        else if (widgetId == MUSIC_TOGGLE)
        {
            // Read before the volume changes, since outside the pause overlay the answer comes
            // from that volume.
            const bool on = !_musicIsOn(owner);
            sound->setMusicVolume(on ? PondleConstants::MUSIC_VOL : 0.0f);
            if (!on && sound->isMusicPlaying())
            {
                if (owner == SETTINGS_SCREEN)
                    sound->stopMusic();
                else
                    sound->pauseMusic();
            }
            // Mirrors the branch above: stopped music needs a theme started, paused music is
            // resumed. Without `resume` only the volume comes back.
            if (on && resume)
            {
                if (owner == SETTINGS_SCREEN)
                    sound->switchThemeMusicTo(7);
                else
                    sound->resumeMusic();
            }
            // Must be set before showStates below, which reads this flag for the pause overlay.
            GameSettings::musicOn = on;
            _writeRow("MusicOn", on);
            type = on ? "music_on" : "music_off";
        }
        else
        {
            return false;
        }
        AnalyticsEvents::send(AnalyticsEvents::gameAction("settings", "change", type));
        showStates(widgets, owner);
        return true;
    }

    void AudioSwitches::_writeRow(const char* name, bool on)
    {
        Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "Settings",
                                              std::string("Value = '") + (on ? "1" : "0") + "'",
                                              std::string("Name = '") + name + "'");
    }

    // Returns -1 for no sound, which playToggleSound skips. Sliding off a toggle gives the same
    // sound as lifting the finger.
    int AudioSwitches::toggleSoundGroup(const Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        if (!widget || widget->mType != Kelvane::WT_TOGGLE || !widget->mEnabled)
            return -1;
        if (event == Kelvane::FE_FINGER_DOWN)
            return RWScreen::BUTTON_DOWN_SOUND_GROUP;
        if (event == Kelvane::FE_FINGER_LEFT || event == Kelvane::FE_FINGER_UP)
            return RWScreen::BUTTON_UP_SOUND_GROUP;
        return -1;
    }

    void AudioSwitches::playToggleSound(const Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        const int group = toggleSoundGroup(widget, event);
        if (group >= 0)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
    }
}
