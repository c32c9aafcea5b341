/*
 * Delivers a message to the registered receivers one after another, in the order they were added,
 * until one claims it by returning true. Receivers may be added or removed while a delivery runs:
 * the delivery lends the address of its position to a shared list, and a removal corrects the
 * positions found there. Receivers are held as raw pointers, so each has to be removed before it
 * is destroyed.
 */
#include <Kelvane/Utilities/BroadcastManager.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>

namespace Kelvane
{
    BroadcastManager* BroadcastManager::mInstancePtr = nullptr;

    BroadcastManager* BroadcastManager::getInstancePtr()
    {
        if (!mInstancePtr)
        {
            mInstancePtr = new BroadcastManager();
        }
        return mInstancePtr;
    }

    BroadcastManager::BroadcastManager()
    {
        Logger::printf("Kelvane", Logger::DEBUG, "BroadcastManager::BroadcastManager()\n");
    }

    void BroadcastManager::messageTx(const Message& message)
    {
        std::size_t next = 0;
        // A receiver may send a message itself; that nested walk pushes its own position and pops
        // it again, so the list behaves as a stack.
        mActiveDeliveries.push_back(&next);
        // The length is read again on every step: receivers may come and go while a message is delivered.
        while (next < mReceivers.size())
        {
            MessageReceiver* receiver = mReceivers[next];
            // Advanced before the call: a receiver at index 2 that removes itself finds the
            // position at 3, and the removal pulls it back to 2, where its successor now stands.
            ++next;
            if ((receiver->getCategoryMask() & message.mCategory) != 0 && receiver->messageRx(message))
            {
                break;
            }
        }
        mActiveDeliveries.pop_back();
    }

    void BroadcastManager::_addReceiver(MessageReceiver* receiver)
    {
        Logger::printf("Kelvane", Logger::VERBOSE, "BroadcastManager::_addReceiver( %p ) count %d\n",
                       static_cast<void*>(receiver), static_cast<int>(mReceivers.size()));
        // Duplicates are not filtered: one added twice is asked twice, and a removal takes out the
        // first entry alone.
        mReceivers.push_back(receiver);
    }

    void BroadcastManager::_removeReceiver(MessageReceiver* receiver)
    {
        Logger::printf("Kelvane", Logger::VERBOSE, "BroadcastManager::_removeReceiver( %p )...",
                       static_cast<void*>(receiver));
        for (std::size_t index = 0; index < mReceivers.size(); ++index)
        {
            if (mReceivers[index] != receiver)
            {
                continue;
            }
            mReceivers.erase(mReceivers.begin() + static_cast<std::ptrdiff_t>(index));
            // Entries after the removed one moved down one place; walks that had passed it follow them.
            for (std::size_t* next : mActiveDeliveries)
            {
                // A position equal to the index needs no change, as it already points at the entry
                // that moved in.
                if (index < *next)
                {
                    --*next;
                }
            }
            Logger::printf("Kelvane", Logger::VERBOSE, "found.  new count %d\n", static_cast<int>(mReceivers.size()));
            return;
        }
        Logger::printf("Kelvane", Logger::FATAL, "not found!  new count %d\n", static_cast<int>(mReceivers.size()));
    }
}
