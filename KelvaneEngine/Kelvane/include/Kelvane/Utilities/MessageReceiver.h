#pragma once

namespace Kelvane
{
    class Message;

    /// Base of every object that listens to broadcasts. It is registered with the BroadcastManager for its whole
    /// life: from the end of this constructor to the start of this destructor.
    class MessageReceiver
    {
    public:
        /// Registers the receiver for the categories in `categoryMask` (an OR of MessageCategory bits).
        explicit MessageReceiver(int categoryMask);
        /// Unregisters the receiver.
        virtual ~MessageReceiver();

        MessageReceiver(const MessageReceiver&) = delete;
        MessageReceiver& operator=(const MessageReceiver&) = delete;

        /// Called for each message whose category shares a bit with the mask; return true to consume it, so that
        /// later receivers do not see it. The default consumes nothing.
        virtual bool messageRx(const Message& message);

        /// The categories this receiver listens to.
        int getCategoryMask() const { return mCategoryMask; }

    private:
        int mCategoryMask;
    };
}
