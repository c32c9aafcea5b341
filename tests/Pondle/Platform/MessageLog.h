/*
 * Notes the id and the properties of each message it receives and returns false, which leaves the
 * message for later receivers. The two lists grow and are cleared together, so the same index in
 * both belongs to the same message.
 */
#pragma once

// Every category-16 message broadcast while it lives, noted after the receivers made before it had their turn.

#include <algorithm>
#include <vector>

#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>

namespace PondleTest
{
    class MessageLog : public Kelvane::MessageReceiver
    {
    public:
        MessageLog() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            ids.push_back(message.mID);
            properties.push_back(message.mProperties);
            return false;
        }
        bool heard(int id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
        int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
        void clear()
        {
            ids.clear();
            properties.clear();
        }

        std::vector<int> ids;
        std::vector<Kelvane::PropertyList> properties;
    };
}
