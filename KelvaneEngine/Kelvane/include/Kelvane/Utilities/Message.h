#pragma once

#include <Kelvane/Core/PropertyList.h>

#include <string>

namespace Kelvane
{
    /// Category bits of a broadcast message; a receiver's mask is an OR of them.
    enum MessageCategory
    {
        MC_Game = 16
    };

    /// A broadcast message: a category bit, an id and a payload. Built on the stack by its sender,
    /// handed to BroadcastManager::messageTx and destroyed by the sender.
    class Message
    {
    public:
        /// A message with an empty payload.
        Message(int category, int id);
        virtual ~Message();

        /// Adds or replaces one payload entry.
        void setValueForKey(const std::string& key, const Property& value) { mProperties.setValueForKey(key, value); }

        int mCategory;
        int mID;
        PropertyList mProperties;
    };
}
