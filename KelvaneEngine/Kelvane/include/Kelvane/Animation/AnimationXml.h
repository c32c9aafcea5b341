#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace Kelvane
{
    class Animation;
    class AnimationTargetProvider;

    /// The animation XML file (".ani"): a root "Animations" with an optional "curveCollection" attribute and
    /// one "Animation" element per animation, each read by Animation::createAnimationFromXmlNode.
    class AnimationXml
    {
    public:
        /// The root element's name.
        static const char* const ROOT_NAME;

        /// Reads the file in `data` (`length` bytes, the caller's), binding the tracks through `targets` (may
        /// be null). Loads the named curve collection first (filtered by `wanted`) and reports its path in
        /// `curveCollection`. With `wanted`, only the animations named in it are read (an empty set reads none);
        /// null reads every one. New animations (caller-owned) are appended to `animations` in document order.
        /// A text that is not an animation list logs one line naming `path` and returns false.
        static bool readFile(const char* data, size_t length, const std::string& path, AnimationTargetProvider* targets,
                             const std::set<std::string>* wanted, std::vector<Animation*>& animations,
                             std::string& curveCollection);
    };
}
