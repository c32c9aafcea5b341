/*
 * Holds the settings as one JSON object in memory, loaded by the constructor and written back
 * whole by synchronize(). Setters change only memory, so a value not synchronized is lost with the
 * object. One mutex covers the reads, changes and writes after construction, and the typed getters
 * answer with an empty, zero or false value when a key is missing or holds another type.
 */
#include <ZVOAnalytics/UserDefaults.h>

#include <nlohmann/json.hpp>

#include <VANTlib/FileBytes.h>

namespace ZVO
{
    namespace
    {
        // The defaults are a handful of keys; a file much larger is not ours.
        const std::size_t kLargestFile = 1 << 20;
    }

    UserDefaults::UserDefaults(const std::string& path) : mPath(path), mValues(new nlohmann::json(nlohmann::json::object()))
    {
        std::string text;
        if (!VANT::readFileBounded(path, kLargestFile, text))
            return;
        // With exceptions off, malformed text parses to a discarded value, which is not an object;
        // mValues then keeps its empty object, which the string-keyed access in the setters relies
        // on.
        nlohmann::json read = nlohmann::json::parse(text, nullptr, false);
        if (read.is_object())
            *mValues = read;
    }

    UserDefaults::~UserDefaults()
    {
        delete mValues;
    }

    bool UserDefaults::hasKey(const std::string& key)
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mValues->contains(key);
    }

    std::string UserDefaults::stringForKey(const std::string& key)
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto found = mValues->find(key);
        return found != mValues->end() && found->is_string() ? found->get<std::string>() : std::string();
    }

    long long UserDefaults::integerForKey(const std::string& key)
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto found = mValues->find(key);
        // A number stored as 3.0 is a float to the JSON library and so reads as 0 here.
        return found != mValues->end() && found->is_number_integer() ? found->get<long long>() : 0;
    }

    bool UserDefaults::boolForKey(const std::string& key)
    {
        std::lock_guard<std::mutex> guard(mLock);
        auto found = mValues->find(key);
        return found != mValues->end() && found->is_boolean() && found->get<bool>();
    }

    void UserDefaults::setString(const std::string& key, const std::string& value)
    {
        std::lock_guard<std::mutex> guard(mLock);
        (*mValues)[key] = value;
    }

    void UserDefaults::setInteger(const std::string& key, long long value)
    {
        std::lock_guard<std::mutex> guard(mLock);
        (*mValues)[key] = value;
    }

    void UserDefaults::setBool(const std::string& key, bool value)
    {
        std::lock_guard<std::mutex> guard(mLock);
        (*mValues)[key] = value;
    }

    bool UserDefaults::synchronize()
    {
        std::lock_guard<std::mutex> guard(mLock);
        // The lock is held through the file write too, so two calls on this object cannot write at
        // the same time.
        const std::string text = mValues->dump();
        return VANT::writeFileAtomically(mPath, text.data(), text.size());
    }
}
