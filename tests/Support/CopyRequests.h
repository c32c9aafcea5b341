#pragma once

#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Editor/EditorFileService.h>

namespace PondleTest
{
    /// Writes down every request to copy a file into the content tree (MID_RequestCopyFile) broadcast while it
    /// lives, as (src, dest); consumes nothing.
    class CopyRequests : public Kelvane::MessageReceiver
    {
    public:
        /// Puts down the file service a developer build installs with its screen loaders, which would carry the
        /// requests out and consume them first.
        CopyRequests() : Kelvane::MessageReceiver(Kelvane::MC_Game) { Pondle::EditorFileService::uninstall(); }
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == Pondle::MID_RequestCopyFile)
                requests.push_back({message.mProperties["src"].asString(), message.mProperties["dest"].asString()});
            return false;
        }
        std::vector<std::pair<std::string, std::string>> requests;
    };
}
