/*
 * Turns a result code into an English sentence. The code itself is the index into a fixed table,
 * so the order of the texts has to follow the numbering of the codes.
 */
#include "AudioKit/Result.h"

namespace AudioKit
{
    const char* resultText(int code)
    {
        static const char* const texts[] = {
            "No errors.",
            "An invalid argument was passed to an audio kit call.",
            "The audio system has not been started, or it has been closed.",
            "This setting can only be changed before the audio system starts.",
            "The audio output could not be opened.",
            "The sound file could not be opened.",
            "The sound file could not be read.",
            "The sound data is not in a supported format (WAV PCM or Ogg Vorbis).",
            "The sound data is truncated or corrupt.",
            "No free channel is left to play the sound on.",
            "The channel has finished playing or was stopped.",
            "The audio system that owned this object has been released.",
            "This call is not available with the audio system's clock mode.",
            "This operation is not supported on this platform.",
        };
        // The bound comes from the table's own size and grows with it. With the 14 texts here,
        // codes 0 to 13 find a sentence, while -1 and 14 get the fallback instead of reading
        // outside the array.
        if (code < 0 || code >= static_cast<int>(sizeof(texts) / sizeof(texts[0])))
            return "Unknown error.";
        return texts[code];
    }
}
