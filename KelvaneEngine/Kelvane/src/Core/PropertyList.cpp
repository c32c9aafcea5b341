/*
 * Keeps properties in a map by string key, with lookups that report a missing key as null or,
 * through operator[], as a failed assertion.
 */
#include <Kelvane/Core/PropertyList.h>

#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    bool PropertyList::keyExists(const std::string& key) const
    {
        return mPropertyMap.find(key) != mPropertyMap.end();
    }

    void PropertyList::setValueForKey(const std::string& key, const Property& value)
    {
        // Overwrites the value of an existing key; a new key first gets a default-constructed
        // Property, which is then assigned.
        mPropertyMap[key] = value;
    }

    Property* PropertyList::getValueForKey(const std::string& key)
    {
        PropertyMap::iterator found = mPropertyMap.find(key);
        // This points at the stored entry itself, so writing through it changes the list, and
        // removing the key leaves it dangling.
        return found == mPropertyMap.end() ? nullptr : &found->second;
    }

    const Property* PropertyList::getValueForKey(const std::string& key) const
    {
        PropertyMap::const_iterator found = mPropertyMap.find(key);
        return found == mPropertyMap.end() ? nullptr : &found->second;
    }

    void PropertyList::removeValueForKey(const std::string& key)
    {
        mPropertyMap.erase(key);
    }

    const Property& PropertyList::operator[](const std::string& key) const
    {
        KELVANE_ASSERT(mPropertyMap.find(key) != mPropertyMap.end());
        return mPropertyMap.find(key)->second;
    }
}
