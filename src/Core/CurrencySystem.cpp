/*
 * Tracks each count in three places: the database row, mCount as its copy in memory, and
 * mSyncedCount as the value last exchanged with the cloud. Spending changes the first two, which
 * makes shouldSync true. serialize brings all three together again, while deserialize moves the
 * synchronised count to the cloud's and touches the local one at most once. Call init before
 * relying on shouldSync, as it loads both memory copies.
 */
#include <Pondle/Core/CurrencySystem.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    const char* const CurrencySystem::CurrencyNames[CT_Count] = {"HintCurrency"};
    const char* const CurrencySystem::CurrencyKeys[CT_Count] = {"H"};

    namespace
    {
        /// EventValue of the PlayerData row `name`; false without the row.
        bool readEventValue(const std::string& name, int& value)
        {
            Kelvane::DatabaseIterator row(PondleConstants::SaveDatabaseKey, "SELECT EventValue FROM PlayerData WHERE EventName = ?",
                                          {Kelvane::DatabaseValue(name)});
            // Without a row `value` is left untouched, so callers set their own default.
            if (!row.next())
                return false;
            value = row.getIntAtIndex(0);
            return true;
        }

        void writeEventValue(const std::string& name, int value)
        {
            Kelvane::DatabaseManager::updateEntry(PondleConstants::SaveDatabaseKey, "PlayerData", "EventValue = ?", "EventName = ?",
                                                  {Kelvane::DatabaseValue(value), Kelvane::DatabaseValue(name)});
        }

        /// A count of the cloud text read as C's "%i" reads it (decimal, 0x hexadecimal, 0 octal), limited to the
        /// range of int; 0 when it does not start with a number.
        int parseCount(const std::string& text)
        {
            char* end = nullptr;
            const long value = std::strtol(text.c_str(), &end, 0);
            if (end == text.c_str())
                return 0;
            // Matters where long is wider than int: "3000000000" becomes 2147483647 instead of
            // wrapping. Where the two are equally wide, strtol has already limited the value.
            if (value > INT_MAX)
                return INT_MAX;
            return value < INT_MIN ? INT_MIN : static_cast<int>(value);
        }
    }

    CurrencySystem::CurrencySystem() : mCount(), mSyncedCount() {}

    void CurrencySystem::init()
    {
        // getCountFromDB also sets mCount, so both copies start equal and shouldSync is false.
        for (int type = 0; type < CT_Count; ++type)
            mSyncedCount[type] = getCountFromDB(type);
    }

    int CurrencySystem::getCountFromDB(int type)
    {
        if (!validType(type))
            return -1;
        int count = 0;
        if (!readEventValue(CurrencyNames[type], count))
            count = 0;
        mCount[type] = count;
        return count;
    }

    int CurrencySystem::getCount(int type) const { return validType(type) ? mCount[type] : -1; }

    void CurrencySystem::_setCountInDB(int type, int count)
    {
        if (!validType(type))
            return;
        writeEventValue(CurrencyNames[type], count);
        mCount[type] = count;
    }

    bool CurrencySystem::decreaseCount(int type)
    {
        if (!validType(type))
            return false;
        // Read again so that the spending starts from the stored count and not from an older copy.
        // A count of 3 becomes 2 while mSyncedCount keeps its value; a count of 0 is not written
        // at all.
        const int count = getCountFromDB(type);
        if (count > 0)
            _setCountInDB(type, count - 1);
        return true;
    }

    bool CurrencySystem::shouldSync() const
    {
        for (int type = 0; type < CT_Count; ++type)
            if (mCount[type] != mSyncedCount[type])
                return true;
        return false;
    }

    std::string CurrencySystem::serialize()
    {
        std::string text;
        for (int type = 0; type < CT_Count; ++type)
        {
            // Marks the count as synchronised while building the text, so calling this just to
            // look at the text would clear a pending shouldSync. A stored count of 3 gives "H:3;".
            mSyncedCount[type] = getCountFromDB(type);
            text += std::string(CurrencyKeys[type]) + ":" + Kelvane::StringHelper::intToStr(mSyncedCount[type]) + ";";
        }
        return text;
    }

    bool CurrencySystem::takeFirstAdoption(int type)
    {
        const std::string setRow = std::string(CurrencyNames[type]) + "Set";
        int set = 0;
        if (!readEventValue(setRow, set) || set != 0)
            return false;
        // Uses up the single chance: the next call finds 1 and returns false. A missing row also
        // counts as no adoption.
        writeEventValue(setRow, 1);
        return true;
    }

    bool CurrencySystem::deserialize(const std::string& text)
    {
        bool changed = false;
        for (const std::string& piece : Kelvane::StringHelper::split(text, ';'))
        {
            const std::vector<std::string> parts = Kelvane::StringHelper::split(piece, ':');
            // Skips whatever is not one key and one value; "H:5" splits into "H" and "5".
            if (parts.size() != 2)
                continue;
            for (int type = 0; type < CT_Count; ++type)
            {
                if (parts[0] != CurrencyKeys[type])
                    continue;
                // Taken before the counts are compared, so the first cloud count uses up the
                // adoption even when it is lower than the local one.
                const bool firstAdoption = takeFirstAdoption(type);
                const int remote = parseCount(parts[1]);
                if (remote != mSyncedCount[type])
                {
                    mSyncedCount[type] = remote;
                    changed = true;
                }
                // With a local count of 3 and a cloud count of 5, the first adoption raises the
                // local count to 5. Later the local 3 stays and only mSyncedCount becomes 5, so
                // tokens already spent do not come back from the cloud.
                if (firstAdoption && mCount[type] < remote)
                    _setCountInDB(type, remote);
            }
        }
        return changed;
    }
}
