/*
 * Wraps the engine's broadcast manager so that game code can send a message by id, with no
 * property or with one, and can read a download's progress from a received message.
 */
#include <Pondle/Core/MessageIds.h>

#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>

namespace Pondle
{
    void broadcastMessage(int id)
    {
        Kelvane::Message message(Kelvane::MC_Game, id);
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    }

    void broadcastMessage(int id, const std::string& key, const Kelvane::Property& value)
    {
        Kelvane::Message message(Kelvane::MC_Game, id);
        message.setValueForKey(key, value);
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    }

    float downloadProgressOf(const Kelvane::Message& message)
    {
        const Kelvane::Property* progress = message.mProperties.getValueForKey("downloadProgress");
        // A missing property reads as 0, the same as a download at its start.
        return progress ? progress->asFloat() : 0.0f;
    }
}
