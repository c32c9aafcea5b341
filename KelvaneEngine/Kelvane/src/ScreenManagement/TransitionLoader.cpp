#include <Kelvane/ScreenManagement/TransitionLoader.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    std::vector<SharedPtr<Callback>> TransitionLoader::mTransitionFunctions = {
        CreateCallbackPtr(&TransitionLoader::transitionFromNameDefault)};

    Transition* TransitionLoader::createTransition(unsigned int type)
    {
        // Indexed: a factory may register another while it runs.
        for (std::size_t i = 0; i < mTransitionFunctions.size(); ++i)
        {
            TransitionParams request{type, nullptr};
            SharedPtr<Callback> factory = mTransitionFunctions[i];
            factory->invoke(&request);
            if (request.transition)
                return request.transition;
        }
        return nullptr;
    }

    void TransitionLoader::transitionFromNameDefault(void* request)
    {
        TransitionParams* params = static_cast<TransitionParams*>(request);
        params->transition = nullptr;
    }
}
