#pragma once

#include <string>
#include <vector>

namespace Kelvane
{
    /// One value bound to a `?` placeholder of a prepared statement. Values that come from outside the program
    /// (downloads, URIs, names the player typed) travel this way and never as part of the SQL text.
    class DatabaseValue
    {
    public:
        enum Type
        {
            DV_Null = 0,
            DV_Integer,
            DV_Float,
            DV_Text
        };

        /// SQL NULL.
        DatabaseValue() = default;
        DatabaseValue(int value) : mType(DV_Integer), mInteger(value) {}
        DatabaseValue(long value) : mType(DV_Integer), mInteger(value) {}
        DatabaseValue(long long value) : mType(DV_Integer), mInteger(value) {}
        DatabaseValue(double value) : mType(DV_Float), mFloat(value) {}
        DatabaseValue(const char* value) : mType(value ? DV_Text : DV_Null), mText(value ? value : "") {}
        DatabaseValue(const std::string& value) : mType(DV_Text), mText(value) {}

        Type getType() const { return mType; }
        long long getInteger() const { return mInteger; }
        double getFloat() const { return mFloat; }
        const std::string& getText() const { return mText; }

    private:
        Type mType = DV_Null;
        long long mInteger = 0;
        double mFloat = 0.0;
        std::string mText;
    };

    /// The values for a statement's placeholders, in placeholder order.
    using DatabaseValues = std::vector<DatabaseValue>;
}
