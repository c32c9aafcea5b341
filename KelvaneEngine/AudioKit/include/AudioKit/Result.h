#pragma once

namespace AudioKit
{
    /// Outcome of every kit call; 0 is success, anything else names what went wrong.
    enum Result : int
    {
        RESULT_OK = 0,
        RESULT_INVALID_ARGUMENT = 1,     ///< a null pointer, an out-of-range value or a malformed option
        RESULT_NOT_STARTED = 2,          ///< the system has not been started, or was closed
        RESULT_ALREADY_STARTED = 3,      ///< the operation is only allowed before the system starts
        RESULT_OUTPUT_FAILED = 4,        ///< the output (sound device or WAV file) could not be opened
        RESULT_FILE_NOT_FOUND = 5,       ///< a stream's file could not be opened
        RESULT_FILE_READ_FAILED = 6,     ///< reading or seeking a stream's file failed
        RESULT_UNSUPPORTED_FORMAT = 7,   ///< the data is neither WAV PCM nor Ogg Vorbis, or has an unsupported layout
        RESULT_CORRUPT_DATA = 8,         ///< the data claims a known format but is truncated or inconsistent
        RESULT_NO_FREE_CHANNEL = 9,      ///< every channel of the system is busy
        RESULT_CHANNEL_ENDED = 10,       ///< the channel's sound has ended or was stopped; the handle is spent
        RESULT_SYSTEM_GONE = 11,         ///< the system that made this object has been released
        RESULT_WRONG_CLOCK = 12,         ///< the call needs the other clock mode (manual versus real time)
        RESULT_UNSUPPORTED = 13          ///< the platform cannot do this
    };

    /// A readable sentence for a result code; "Unknown error." for codes the kit does not produce.
    const char* resultText(int code);
}
