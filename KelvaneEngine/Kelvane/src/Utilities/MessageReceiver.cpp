/*
 * Ties registration with the broadcast manager to the object's lifetime: construction adds it and
 * destruction removes it, while the default handler claims no message.
 */
#include <Kelvane/Utilities/MessageReceiver.h>

#include <Kelvane/Utilities/BroadcastManager.h>

namespace Kelvane
{
    MessageReceiver::MessageReceiver(int categoryMask) : mCategoryMask(categoryMask)
    {
        BroadcastManager::getInstancePtr()->_addReceiver(this);
    }

    MessageReceiver::~MessageReceiver()
    {
        BroadcastManager::getInstancePtr()->_removeReceiver(this);
    }

    bool MessageReceiver::messageRx(const Message&)
    {
        return false;
    }
}
