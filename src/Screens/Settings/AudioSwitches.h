#pragma once

namespace Kelvane
{
    class Widget;
    class WidgetManager;
    class Widget_Label;
    enum FocusEvent : int;
}

namespace Pondle
{
    /// The sound-effect and music switches the settings screen and the pause overlay share: toggles 110 (sound)
    /// and 111 (music) with their "ON"/"OFF" captions 310 and 311, what flipping one does to the sound manager,
    /// GameSettings and the save database's Settings rows "AudioOn" and "MusicOn", and the analytics event of
    /// the change. The two screens differ only in how music is read and switched (Owner). Main thread only.
    class AudioSwitches
    {
    public:
        static constexpr int SOUND_TOGGLE = 110;
        static constexpr int MUSIC_TOGGLE = 111;
        static constexpr int SOUND_CAPTION = 310;
        static constexpr int MUSIC_CAPTION = 311;

        /// Whose switches: the settings screen reads music by its volume and stops it when switched off; the
        /// pause overlay reads GameSettings::musicOn and only pauses it, so the level's track goes on later.
        enum Owner
        {
            SETTINGS_SCREEN,
            PAUSE_OVERLAY
        };

        /// Both toggles and captions from the current state.
        static void showStates(Kelvane::WidgetManager* widgets, Owner owner);
        /// `caption` shows the localised "ON", right-aligned, when `on`, else "OFF", left-aligned.
        static void setCaption(Kelvane::Widget_Label* caption, bool on);
        /// The caption `captionId` follows toggle `toggleId`; nothing when either is missing.
        static void updateCaption(Kelvane::WidgetManager* widgets, int toggleId, int captionId);
        /// Flips the switch `widgetId` (sound or music): volume, GameSettings flag, its Settings row, the
        /// "game_action" event, then showStates. `resume` lets switching music on start it again. False (nothing
        /// done) for any other id.
        static bool flip(Kelvane::WidgetManager* widgets, int widgetId, Owner owner, bool resume);
        /// The sound group a focus change of an enabled toggle plays (the push buttons' 140 and 141); -1 for none.
        static int toggleSoundGroup(const Kelvane::Widget* widget, Kelvane::FocusEvent event);
        /// Plays that group, if any: the switches sound like the push buttons.
        static void playToggleSound(const Kelvane::Widget* widget, Kelvane::FocusEvent event);

    private:
        AudioSwitches() = delete;
        static bool _musicIsOn(Owner owner);
        static void _writeRow(const char* name, bool on);
    };
}
