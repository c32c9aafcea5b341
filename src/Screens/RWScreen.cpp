#include <Pondle/Screens/RWScreen.h>

#include <Kelvane/Sound/SoundManager.h>

namespace Pondle
{
    namespace
    {
        // The widget toolkit's focus events that the button sounds answer.
        const int kFingerDown = 0;
        const int kFingerLeft = 2;
        const int kFingerUp = 5;
    }

    RWScreen::RWScreen(unsigned int screenId) : Kelvane::GameScreen(screenId)
    {
    }

    RWScreen::~RWScreen() = default;

    int RWScreen::buttonSoundGroup(bool isPushButton, bool enabled, bool reactsOnDown, int focusEvent)
    {
        // A button that fires on finger down gives its own feedback.
        if (!isPushButton || !enabled || reactsOnDown)
            return -1;
        if (focusEvent == kFingerDown)
            return BUTTON_DOWN_SOUND_GROUP;
        if (focusEvent == kFingerLeft || focusEvent == kFingerUp)
            return BUTTON_UP_SOUND_GROUP;
        return -1;
    }

    void RWScreen::playButtonSound(bool isPushButton, bool enabled, bool reactsOnDown, int focusEvent)
    {
        const int group = buttonSoundGroup(isPushButton, enabled, reactsOnDown, focusEvent);
        if (group >= 0)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
    }
}
