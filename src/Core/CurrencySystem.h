#pragma once

#include <string>

namespace Pondle
{
    /// The player's hint tokens: a count in the save database's PlayerData table (row "HintCurrency"), a copy
    /// in memory, and a short text mirrored to the cloud store ("H:" count ";"). The database is the authority:
    /// spending and serialising read it again before acting. Spending never blocks a hint: at zero the count
    /// stays zero and the hint is unlocked all the same. The one instance is GameSettings::currency. Every
    /// operation given a type other than CT_HintTokens returns -1 (false) or does nothing. Main thread only.
    class CurrencySystem
    {
    public:
        enum CurrencyType
        {
            CT_HintTokens = 0,
            CT_Count = 1
        };
        /// PlayerData event names of the count rows, by type; the row name + "Set" records the one adoption of a
        /// cloud count.
        static const char* const CurrencyNames[CT_Count];
        /// Keys of the types in the cloud text.
        static const char* const CurrencyKeys[CT_Count];

        /// Every count and synchronised count 0.
        CurrencySystem();

        /// Reads the count from the database and records it as synchronised.
        void init();
        /// The count in the database (0 without its row), kept as the current count.
        int getCountFromDB(int type);
        /// The current count in memory.
        int getCount(int type) const;
        /// Spends one token when there is one (database first); true for a valid type whatever the count.
        bool decreaseCount(int type);
        /// Whether the current count differs from the last synchronised one.
        bool shouldSync() const;
        /// The cloud text of every type, read from the database and recorded as synchronised.
        std::string serialize();
        /// Applies a cloud text: records each remote count as synchronised, and raises the local count to it the
        /// first time only. True when a synchronised count changed.
        bool deserialize(const std::string& text);

        /// Writes `count` to the type's row and keeps it as the current count.
        void _setCountInDB(int type, int count);

    private:
        static bool validType(int type) { return type >= 0 && type < CT_Count; }
        /// Whether this piece is the first adoption of a cloud count: the "Set" row exists and held 0 (now 1).
        static bool takeFirstAdoption(int type);

        int mCount[CT_Count];
        int mSyncedCount[CT_Count];
    };
}
