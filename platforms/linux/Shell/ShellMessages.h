#pragma once

#include <Kelvane/Core/PropertyList.h>

namespace Pondle
{
    /// Broadcasts the category-16 message `id` with `properties` at once; every receiver has had it on return.
    void sendMessage(int id, const Kelvane::PropertyList& properties = Kelvane::PropertyList());

    /// Broadcasts the message `id` with one property, `key` = `value`.
    template <typename T>
    void sendValue(int id, const char* key, T value)
    {
        Kelvane::PropertyList properties;
        properties.setValueForKey(key, Kelvane::Property(value));
        sendMessage(id, properties);
    }
}
