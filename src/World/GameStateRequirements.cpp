// The rules' half of a level's requirement string: space-separated tokens "keyword" or "keyword:value", where
// a value is an integer (decimal, 0x hexadecimal or 0 octal), a float, or a list split at ','.

#include <Pondle/World/GameState.h>

#include <cstdio>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Pondle/World/LevelRequirements.h>

namespace Pondle
{
    using namespace PondleConstants;

    namespace
    {
        const char* const LOG_CHANNEL = "GVK";

        // Reading stops at the first character that does not fit, so "12abc" gives 12, and text
        // that holds no number leaves the 0 set here.
        int readInt(const std::string& text)
        {
            int value = 0;
            std::sscanf(text.c_str(), "%i", &value);
            return value;
        }

        // Text that does not begin with a number gives 0, as in readInt.
        float readFloat(const std::string& text)
        {
            float value = 0.0f;
            std::sscanf(text.c_str(), "%f", &value);
            return value;
        }

        std::vector<std::string> readList(const std::string& text)
        {
            return Kelvane::StringHelper::split(text, ',');
        }
    }

    // Requirements add up over calls: a field that no token names keeps the value it had before.
    int GameState::setAdditionalRequirements(const std::string& requirements)
    {
        int applied = 0;
        for (const LevelRequirements::Token& token : LevelRequirements::tokens(requirements))
        {
            // The world's own keywords share the string. They are passed over before _applyToken,
            // which would log them as unknown, and they do not count as applied.
            if (LevelRequirements::isWorldKeyword(token.keyword))
                continue;
            if (_applyToken(token.keyword, token.value, token.hasValue))
                ++applied;
        }
        return applied;
    }

    bool GameState::_applyToken(const std::string& keyword, const std::string& value, bool hasValue)
    {
        // Keywords with a value, in the order they are matched.
        if (keyword == "seeds" || keyword == "explosions" || keyword == "nospout" || keyword == "noswitch" ||
            keyword == "waitforwin" || keyword == "losefluid" || keyword == "nofingerpop" || keyword == "nopop" ||
            keyword == "winwait" || keyword == "touches")
        {
            // The refusal comes before any field is touched, so an earlier value of the same
            // keyword survives.
            if (!hasValue)
            {
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                        "level requirement '%s' has no value; ignored\n", keyword.c_str());
                return false;
            }
            // A repeated keyword replaces its earlier value: "nopop:a,b nopop:c" leaves only c.
            // "losefluid" differs, as it inserts into a set and so gathers the fluids of all its
            // tokens. "waitforwin" is true for 1 alone. The last branch takes what is left, which
            // is "touches", so a keyword added to the condition above needs its own branch here or
            // it would set mMaxTouches.
            if (keyword == "seeds")
                mRequiredSeeds = readInt(value);
            else if (keyword == "explosions")
                mRequiredPops = readInt(value);
            else if (keyword == "nospout")
                mForbiddenSpouts = readList(value);
            else if (keyword == "noswitch")
                mForbiddenSwitches = readList(value);
            else if (keyword == "waitforwin")
                mWaitForWin = readInt(value) == 1;
            else if (keyword == "losefluid")
                for (const std::string& name : readList(value))
                    mLoseFluids.insert(stringToFluidType(name));
            else if (keyword == "nofingerpop")
                mNoFingerPop = readList(value);
            else if (keyword == "nopop")
                mNoPop = readList(value);
            else if (keyword == "winwait")
                mWinWait = readFloat(value);
            else
                mMaxTouches = readInt(value);
            return true;
        }
        // The keywords from here on are switches: a value given with one is not looked at.
        if (keyword == "onlybombs" || keyword == "onlymixing")
        {
            // Both flags are written together, so they exclude each other and the later token
            // wins: "onlybombs onlymixing" ends with mOnlyBombs false and mOnlyMixing true.
            mOnlyBombs = keyword == "onlybombs";
            mOnlyMixing = !mOnlyBombs;
        }
        else if (keyword == "ignoremixing")
            mIgnoreMixing = true;
        else if (keyword == "ignorebombs")
            mIgnoreBombs = true;
        else if (keyword == "nomakeice")
            mNoMakeIce = true;
        else if (keyword == "nosteamtouchice")
            mNoSteamTouchIce = true;
        else
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN, "unknown level requirement '%s'; ignored\n",
                                    keyword.c_str());
            return false;
        }
        return true;
    }
}
