/*
 * Builds a message from its category and its id.
 */
#include <Kelvane/Utilities/Message.h>

namespace Kelvane
{
    Message::Message(int category, int id) : mCategory(category), mID(id)
    {
    }

    Message::~Message()
    {
    }
}
