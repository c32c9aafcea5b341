/*
 * Holds a function that can be shared and invoked later; invoking an empty one does nothing.
 */
#include <Kelvane/Containers/Callback.h>

namespace Kelvane
{
    void Callback::invoke(void* params)
    {
        if (mFunction)
            mFunction(params);
    }

    SharedPtr<Callback> CreateCallbackPtr(Callback::CallbackFunction function)
    {
        return SharedPtr<Callback>(new Callback(function));
    }
}
