#pragma once

#include "AudioKit/Result.h"

#include <string>

namespace AudioKit
{
    namespace detail { class Mixer; }

    /// A named set of channels that share a volume, a pause switch and a mute switch.
    /// Made by System::createGroup and owned by the system until release().
    class ChannelGroup
    {
    public:
        ChannelGroup(const ChannelGroup&) = delete;
        ChannelGroup& operator=(const ChannelGroup&) = delete;

        /// Volume multiplied into every channel of the group, clamped to 0..1.
        Result setVolume(float volume);
        Result getVolume(float& volume) const;
        /// Paused groups hold their channels where they are.
        Result setPaused(bool paused);
        Result getPaused(bool& paused) const;
        /// Muted groups keep playing (their channels advance) but are not heard.
        Result setMute(bool muted);
        /// Stops every channel of the group.
        Result stop();
        /// Frees the group; its channels go on playing outside any group. The pointer is then invalid.
        Result release();
        Result getName(std::string& name) const;

    private:
        friend class detail::Mixer;
        ChannelGroup(detail::Mixer& mixer, const std::string& name);
        ~ChannelGroup() = default;

        detail::Mixer& mMixer;
        std::string mName;
        float mVolume = 1.0f;
        bool mPaused = false;
        bool mMuted = false;
    };
}
