#include <ZVOAnalytics/Network/classes/ReachabilityProvider.h>

namespace ZVO
{
    RunLoop ReachabilityProvider::currentRunLoop()
    {
        // One loop a thread: the address of a thread-local is unique to its thread.
        static thread_local char loop;
        return &loop;
    }
}
