/*
 * Computes eased values from a start b to an end b + c as time t runs from 0 to d, and maps these
 * curves to and from enum values and names. Ease-in starts slowly and ease-out ends slowly; the
 * InOut and OutIn forms join two half-size curves at t = d / 2, where the value is b + c / 2. The
 * functions hold no state and do not clamp t, and d must not be zero. The lookups fall back to
 * linearTween or TT_Linear when nothing matches.
 */
#include <Kelvane/Math/Tweens.h>

namespace Kelvane
{
    namespace
    {
        // Indexed by Tweens::Type - 1.
        const Tweens::EasingFunction EASING_FUNCTIONS[16] = {
            Tweens::quadraticEaseIn, Tweens::quadraticEaseOut, Tweens::quadraticEaseInOut, Tweens::quadraticEaseOutIn,
            Tweens::cubicEaseIn,     Tweens::cubicEaseOut,     Tweens::cubicEaseInOut,     Tweens::cubicEaseOutIn,
            Tweens::quarticEaseIn,   Tweens::quarticEaseOut,   Tweens::quarticEaseInOut,   Tweens::quarticEaseOutIn,
            Tweens::quinticEaseIn,   Tweens::quinticEaseOut,   Tweens::quinticEaseInOut,   Tweens::quinticEaseOutIn,
        };

        struct NamedEasing
        {
            const char* name;
            Tweens::EasingFunction in;  // direction < 0
            Tweens::EasingFunction out; // direction > 0
        };

        // A dual name has the InOut curve in its in slot and the OutIn curve in its out slot, so
        // the sign of direction chooses between the two joined forms.
        const NamedEasing NAMED_EASINGS[8] = {
            {"quadratic", Tweens::quadraticEaseIn, Tweens::quadraticEaseOut},
            {"cubic", Tweens::cubicEaseIn, Tweens::cubicEaseOut},
            {"quartic", Tweens::quarticEaseIn, Tweens::quarticEaseOut},
            {"quintic", Tweens::quinticEaseIn, Tweens::quinticEaseOut},
            {"dual quadratic", Tweens::quadraticEaseInOut, Tweens::quadraticEaseOutIn},
            {"dual cubic", Tweens::cubicEaseInOut, Tweens::cubicEaseOutIn},
            {"dual quartic", Tweens::quarticEaseInOut, Tweens::quarticEaseOutIn},
            {"dual quintic", Tweens::quinticEaseInOut, Tweens::quinticEaseOutIn},
        };
    }

    // With b = 10, c = 20 and d = 4, t = 1 gives 15.
    float Tweens::linearTween(float t, float b, float c, float d)
    {
        return (t * c) / d + b;
    }

    float Tweens::quadraticEaseIn(float t, float b, float c, float d)
    {
        float p = t / d;
        return c * p * p + b;
    }

    float Tweens::quadraticEaseOut(float t, float b, float c, float d)
    {
        float p = t / d;
        // p * (2 - p) equals 1 - (1 - p)^2, the ease-in curve mirrored: half the time already
        // covers 0.75 of c.
        return c * p * (2.0f - p) + b;
    }

    float Tweens::quadraticEaseInOut(float t, float b, float c, float d)
    {
        float u = t / (d / 2.0f);
        if (u < 1.0f)
            return c / 2.0f * u * u + b;
        // At u = 1 the outer bracket is -1, which gives c / 2 and meets the first half without a
        // jump; u = 1.5 gives 0.875 of c.
        return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + b;
    }

    float Tweens::quadraticEaseOutIn(float t, float b, float c, float d)
    {
        float u = t / (d / 2.0f);
        if (u < 1.0f)
            return -c / 2.0f * u * (u - 2.0f) + b;
        // v restarts at 0 in the middle, so the second half is an ease-in that begins at c / 2 and
        // reaches c at v = 1.
        float v = u - 1.0f;
        return c / 2.0f * (v * v + 1.0f) + b;
    }

    float Tweens::cubicEaseIn(float t, float b, float c, float d)
    {
        float p = t / d;
        return c * p * p * p + b;
    }

    float Tweens::cubicEaseOut(float t, float b, float c, float d)
    {
        // q runs from -1 to 0, and an odd power keeps its sign, so adding 1 gives a rise from 0 to
        // 1; half the time covers 0.875 of c.
        float q = t / d - 1.0f;
        return c * (q * q * q + 1.0f) + b;
    }

    float Tweens::cubicEaseInOut(float t, float b, float c, float d)
    {
        float u = t / (d / 2.0f);
        if (u < 1.0f)
            return c / 2.0f * u * u * u + b;
        // v runs from -1 to 0 over the second half, taking the bracket from 1 to 2 and the result
        // from c / 2 to c.
        float v = u - 2.0f;
        return c / 2.0f * (v * v * v + 2.0f) + b;
    }

    float Tweens::cubicEaseOutIn(float t, float b, float c, float d)
    {
        // The out-half and the in-half are one odd polynomial: no branch.
        float v = t / (d / 2.0f) - 1.0f;
        return c / 2.0f * (v * v * v + 1.0f) + b;
    }

    float Tweens::quarticEaseIn(float t, float b, float c, float d)
    {
        float p = t / d;
        return c * p * p * p * p + b;
    }

    float Tweens::quarticEaseOut(float t, float b, float c, float d)
    {
        float q = t / d - 1.0f;
        // An even power loses the sign of q, so it is subtracted from 1 here instead of added as
        // in cubicEaseOut.
        return c * (1.0f - q * q * q * q) + b;
    }

    float Tweens::quarticEaseInOut(float t, float b, float c, float d)
    {
        float u = t / (d / 2.0f);
        if (u < 1.0f)
            return c / 2.0f * u * u * u * u + b;
        float v = u - 2.0f;
        return -c / 2.0f * (v * v * v * v - 2.0f) + b;
    }

    float Tweens::quarticEaseOutIn(float t, float b, float c, float d)
    {
        float u = t / (d / 2.0f);
        float v = u - 1.0f;
        // The fourth power is the same on both sides of the middle, so unlike cubicEaseOutIn the
        // first half needs its own sign: u = 0.5 gives 0.46875 of c, u = 1.5 gives 0.53125.
        if (u < 1.0f)
            return -c / 2.0f * (v * v * v * v - 1.0f) + b;
        return c / 2.0f * (v * v * v * v + 1.0f) + b;
    }

    float Tweens::quinticEaseIn(float t, float b, float c, float d)
    {
        float p = t / d;
        return c * p * p * p * p * p + b;
    }

    float Tweens::quinticEaseOut(float t, float b, float c, float d)
    {
        float q = t / d - 1.0f;
        return c * (q * q * q * q * q + 1.0f) + b;
    }

    float Tweens::quinticEaseInOut(float t, float b, float c, float d)
    {
        float u = t / (d / 2.0f);
        if (u < 1.0f)
            return c / 2.0f * u * u * u * u * u + b;
        float v = u - 2.0f;
        return c / 2.0f * (v * v * v * v * v + 2.0f) + b;
    }

    float Tweens::quinticEaseOutIn(float t, float b, float c, float d)
    {
        // The fifth power is odd, so one expression serves both halves, with v running from -1 to
        // 1.
        float v = t / (d / 2.0f) - 1.0f;
        return c / 2.0f * (v * v * v * v * v + 1.0f) + b;
    }

    Tweens::EasingFunction Tweens::getEasingFunctionForTweenType(Type type)
    {
        int index = static_cast<int>(type);
        // Table types start at 1, so type 6 reads entry 5, cubicEaseOut; values outside the table
        // become linear instead of reading past it.
        if (index < 1 || index > 16)
            return linearTween;
        return EASING_FUNCTIONS[index - 1];
    }

    // Searches the same table in reverse, so a function found at entry 5 returns type 6. A
    // function that is not in the table is reported as TT_Linear.
    Tweens::Type Tweens::getTweenTypeForEasingFunction(EasingFunction function)
    {
        for (int i = 0; i < 16; ++i)
        {
            if (EASING_FUNCTIONS[i] == function)
                return static_cast<Type>(i + 1);
        }
        return TT_Linear;
    }

    // Names must match exactly, case included, and only the sign of direction counts: "cubic" with
    // -1 gives cubicEaseIn, with 5 cubicEaseOut.
    Tweens::EasingFunction Tweens::getEasingFunctionForString(const std::string& name, int direction)
    {
        if (direction == 0)
            return linearTween;
        for (const NamedEasing& named : NAMED_EASINGS)
        {
            if (name == named.name)
                return direction < 0 ? named.in : named.out;
        }
        return linearTween;
    }
}
