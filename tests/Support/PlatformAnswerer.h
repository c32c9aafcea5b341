#pragma once

#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Utilities/MessageReceiver.h>

namespace PondleTest
{
    /// Stands in for the platform shell's message bridge: it logs every category-16 message it is offered and
    /// answers a connection test (1027) with 1028 carrying "IsConnected" = mConnected, inside the broadcast as
    /// the shell does. It consumes only the requests it answers. Register it before the screens under test.
    class PlatformAnswerer : public Kelvane::MessageReceiver
    {
    public:
        struct Request
        {
            int id;
            Kelvane::PropertyList properties;
        };

        PlatformAnswerer() : Kelvane::MessageReceiver(16) {}

        bool messageRx(const Kelvane::Message& message) override;
        /// The ids of the logged messages in arrival order.
        std::vector<int> requestIds() const;

        bool mConnected = true;
        std::vector<Request> mRequests;
    };
}
