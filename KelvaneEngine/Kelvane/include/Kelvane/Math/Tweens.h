#pragma once

#include <string>

namespace Kelvane
{
    /// Easing functions in the classic form f(t, b, c, d): t the time since the start, b the start value,
    /// c the change (end minus start), d the duration (not 0). Each gives b at t = 0 and b + c at t = d;
    /// nothing is clamped, so t outside 0..d extrapolates.
    class Tweens
    {
    public:
        typedef float (*EasingFunction)(float t, float b, float c, float d);

        /// The number that binary curve collections store for an easing function.
        enum Type : int
        {
            TT_Linear = 0,
            TT_QuadraticEaseIn = 1,
            TT_QuadraticEaseOut = 2,
            TT_QuadraticEaseInOut = 3,
            TT_QuadraticEaseOutIn = 4,
            TT_CubicEaseIn = 5,
            TT_CubicEaseOut = 6,
            TT_CubicEaseInOut = 7,
            TT_CubicEaseOutIn = 8,
            TT_QuarticEaseIn = 9,
            TT_QuarticEaseOut = 10,
            TT_QuarticEaseInOut = 11,
            TT_QuarticEaseOutIn = 12,
            TT_QuinticEaseIn = 13,
            TT_QuinticEaseOut = 14,
            TT_QuinticEaseInOut = 15,
            TT_QuinticEaseOutIn = 16
        };

        static float linearTween(float t, float b, float c, float d);
        static float quadraticEaseIn(float t, float b, float c, float d);
        static float quadraticEaseOut(float t, float b, float c, float d);
        static float quadraticEaseInOut(float t, float b, float c, float d);
        static float quadraticEaseOutIn(float t, float b, float c, float d);
        static float cubicEaseIn(float t, float b, float c, float d);
        static float cubicEaseOut(float t, float b, float c, float d);
        static float cubicEaseInOut(float t, float b, float c, float d);
        static float cubicEaseOutIn(float t, float b, float c, float d);
        static float quarticEaseIn(float t, float b, float c, float d);
        static float quarticEaseOut(float t, float b, float c, float d);
        static float quarticEaseInOut(float t, float b, float c, float d);
        static float quarticEaseOutIn(float t, float b, float c, float d);
        static float quinticEaseIn(float t, float b, float c, float d);
        static float quinticEaseOut(float t, float b, float c, float d);
        static float quinticEaseInOut(float t, float b, float c, float d);
        static float quinticEaseOutIn(float t, float b, float c, float d);

        /// The function of a stored number; linearTween for 0 and for anything outside 1..16.
        static EasingFunction getEasingFunctionForTweenType(Type type);
        /// The stored number of a function (by address); 0 for linearTween and for foreign functions.
        static Type getTweenTypeForEasingFunction(EasingFunction function);
        /// The function a curve file names: one of "quadratic", "cubic", "quartic", "quintic" (direction < 0
        /// eases in, > 0 eases out) or the same words after "dual " (< 0 in-out, > 0 out-in); direction 0
        /// and unknown names (compared case-sensitively) give linearTween.
        static EasingFunction getEasingFunctionForString(const std::string& name, int direction);
    };
}
