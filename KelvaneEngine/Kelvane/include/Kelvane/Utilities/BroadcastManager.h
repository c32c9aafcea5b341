#pragma once

#include <cstddef>
#include <vector>

namespace Kelvane
{
    class Message;
    class MessageReceiver;

    /// Hands broadcast messages synchronously to the registered receivers, in registration order, until one
    /// consumes them. A singleton created on first use and never destroyed; it does not own the receivers.
    class BroadcastManager
    {
    public:
        /// The singleton, created on the first call.
        static BroadcastManager* getInstancePtr();

        /// Offers the message to every receiver whose mask shares a bit with its category, oldest registration
        /// first, until one returns true. Receivers added meanwhile are asked in the same pass; receivers removed
        /// meanwhile are not asked any more, and no other receiver is skipped because of the removal.
        void messageTx(const Message& message);

        /// Only for MessageReceiver's constructor: appends the receiver.
        void _addReceiver(MessageReceiver* receiver);
        /// Only for MessageReceiver's destructor: removes the receiver, keeping the others' order.
        void _removeReceiver(MessageReceiver* receiver);

    private:
        BroadcastManager();

        static BroadcastManager* mInstancePtr;

        std::vector<MessageReceiver*> mReceivers;
        // Position of the next receiver for each delivery in progress (innermost last), so that a removal during
        // delivery can keep every walk on the receiver it was about to ask.
        std::vector<std::size_t*> mActiveDeliveries;
    };
}
