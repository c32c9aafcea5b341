#pragma once

#include <Kelvane/Core/Property.h>

#include <map>
#include <string>

namespace Kelvane
{
    /// The engine's parameter bag: an ordered map from string keys to Property values, walked in ascending
    /// byte-wise key order. Copies own their own entries.
    class PropertyList
    {
    public:
        typedef std::map<std::string, Property> PropertyMap;
        typedef PropertyMap::const_iterator const_iterator;
        typedef PropertyMap::iterator iterator;

        PropertyList() = default;
        PropertyList(const PropertyList& other) = default;
        PropertyList& operator=(const PropertyList& other) = default;

        /// True when the key is present.
        bool keyExists(const std::string& key) const;
        /// Inserts the key, or replaces an existing entry's tag and text, with a copy of `value`.
        void setValueForKey(const std::string& key, const Property& value);
        /// The stored property, changeable in place and owned by the list; null when the key is absent.
        Property* getValueForKey(const std::string& key);
        /// The stored property, owned by the list; null when the key is absent.
        const Property* getValueForKey(const std::string& key) const;
        /// Erases the entry; nothing when the key is absent.
        void removeValueForKey(const std::string& key);
        /// The stored property. A missing key is a programming error: test keyExists first.
        const Property& operator[](const std::string& key) const;

        /// Entries in ascending key order; each is a (key, Property) pair.
        const_iterator begin() const { return mPropertyMap.begin(); }
        const_iterator end() const { return mPropertyMap.end(); }
        iterator begin() { return mPropertyMap.begin(); }
        iterator end() { return mPropertyMap.end(); }

    private:
        PropertyMap mPropertyMap;
    };
}
