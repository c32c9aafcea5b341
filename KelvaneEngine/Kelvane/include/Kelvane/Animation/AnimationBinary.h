#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Kelvane
{
    class Animation;
    class AnimationTargetProvider;

    /// The binary animation file: a header (magic, version, animation count, curve collection path) and the
    /// animation records back to back, each a name, its size in bytes counted from the name's first byte, and
    /// the body that Animation::createAnimationFromBinary reads. Little-endian throughout.
    class AnimationBinary
    {
    public:
        /// First u32 of every binary animation file.
        static const uint32_t MAGIC = 0xC081DA11u;
        /// The only version read.
        static const uint32_t VERSION = 1;

        /// Reads the file in `data` (`size` bytes, the caller's), binding the tracks through `targets` (may be
        /// null). Loads the file's curve collection first (filtered by `wanted`) and reports its path in
        /// `curveCollection`. Only animations named in `wanted` are read (empty: every one); the others are
        /// skipped by their size. New animations (caller-owned) are appended to `animations`.
        /// The version is one u32 (version 1 reads the same as a u16 1 followed by two zero bytes); a file of
        /// another version reads nothing and is no error. A wrong magic, a record that does not fit
        /// or does not end where its size says, or bytes after the last record fail the whole file: one error
        /// line names `path`, nothing is appended, and false is returned.
        static bool readFile(const char* data, size_t size, const std::string& path, AnimationTargetProvider* targets,
                             const std::set<std::string>& wanted, std::vector<Animation*>& animations,
                             std::string& curveCollection);
    };
}
