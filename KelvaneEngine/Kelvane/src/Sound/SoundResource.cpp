/*
 * Releases the AudioKit sound held by a resource upon its destruction.
 */
#include <Kelvane/Sound/SoundResource.h>

#include <AudioKit/Sound.h>

namespace Kelvane
{
    SoundResource::~SoundResource()
    {
        if (mSound)
            mSound->release();
    }
}
