#pragma once

#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ZVO
{
    /// The program's key-value user defaults: a small JSON file, read at first use and written through on
    /// synchronize(). A file that cannot be read counts as empty.
    class UserDefaults
    {
    public:
        explicit UserDefaults(const std::string& path);
        ~UserDefaults();

        bool hasKey(const std::string& key);
        std::string stringForKey(const std::string& key);
        long long integerForKey(const std::string& key);
        bool boolForKey(const std::string& key);
        void setString(const std::string& key, const std::string& value);
        void setInteger(const std::string& key, long long value);
        void setBool(const std::string& key, bool value);
        /// Writes the values to the file; false when it cannot be written.
        bool synchronize();

    private:
        std::mutex mLock;
        std::string mPath;
        nlohmann::json* mValues;
    };
}
