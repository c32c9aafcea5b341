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
}
