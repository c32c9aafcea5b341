/*
 * Passes a sound group to the sound manager singleton, used unchecked.
 */
#include <Pondle/Interactive/ObjectSounds.h>

#include <Kelvane/Sound/SoundManager.h>

namespace Pondle
{
    void ObjectSounds::playOnce(int group)
    {
        Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
    }
}
