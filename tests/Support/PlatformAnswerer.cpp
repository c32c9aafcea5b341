/*
 * Logs each message it is offered and answers connection tests by broadcasting a reply before it
 * returns.
 */
#include "PlatformAnswerer.h"

#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>

namespace PondleTest
{
    namespace
    {
        const int kRequestConnectionTest = 1027;
        const int kNotifyConnectionTest = 1028;
    }

    bool PlatformAnswerer::messageRx(const Kelvane::Message& message)
    {
        // Logged before the filter, so requests left to other receivers are recorded as well.
        mRequests.push_back(Request{message.mID, message.mProperties});
        if (message.mID != kRequestConnectionTest)
            return false;
        Kelvane::Message answer(16, kNotifyConnectionTest);
        answer.setValueForKey("IsConnected", Kelvane::Property(mConnected ? 1 : 0));
        answer.setValueForKey("IsConnectedToWifi", Kelvane::Property(mConnected ? 1 : 0));
        // Should the answer be offered back to this receiver, it is logged and declined, so the
        // exchange cannot loop.
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
        return true;
    }

    std::vector<int> PlatformAnswerer::requestIds() const
    {
        std::vector<int> ids;
        for (const Request& request : mRequests)
            ids.push_back(request.id);
        return ids;
    }
}
