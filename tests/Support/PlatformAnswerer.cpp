#include "PlatformAnswerer.h"

#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>

namespace PondleTest
{
    namespace
    {
        const int kRequestConnectionTest = 1027;
        const int kNotifyConnectionTest = 1028;
        const int kRequestFacebookLoggedIn = 1070;
        const int kNotifyFacebookLoggedIn = 1071;
        const int kRequestCloudAvailable = 1098;
        const int kNotifyCloudAvailable = 1099;

        /// Broadcasts `id` with the one int property `key` = `value`.
        void answerWith(int id, const char* key, int value)
        {
            Kelvane::Message answer(16, id);
            answer.setValueForKey(key, Kelvane::Property(value));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
        }
    }

    bool PlatformAnswerer::messageRx(const Kelvane::Message& message)
    {
        mRequests.push_back(Request{message.mID, message.mProperties});
        if (message.mID == kRequestCloudAvailable && mCloudAvailable >= 0)
        {
            answerWith(kNotifyCloudAvailable, "iCloudAvailable", mCloudAvailable);
            return true;
        }
        if (message.mID == kRequestFacebookLoggedIn && mFacebookLoggedIn >= 0)
        {
            answerWith(kNotifyFacebookLoggedIn, "isLoggedIn", mFacebookLoggedIn);
            return true;
        }
        if (message.mID != kRequestConnectionTest)
            return false;
        Kelvane::Message answer(16, kNotifyConnectionTest);
        answer.setValueForKey("IsConnected", Kelvane::Property(mConnected ? 1 : 0));
        answer.setValueForKey("IsConnectedToWifi", Kelvane::Property(mConnected ? 1 : 0));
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
