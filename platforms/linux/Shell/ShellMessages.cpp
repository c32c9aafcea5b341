/*
 * Wraps an id and its properties in a game-category message and passes it to the broadcast manager
 * on the calling thread.
 */
#include <Pondle/Platform/Shell/ShellMessages.h>

#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>

namespace Pondle
{
    void sendMessage(int id, const Kelvane::PropertyList& properties)
    {
        Kelvane::Message message(Kelvane::MC_Game, id);
        message.mProperties = properties;
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    }
}
