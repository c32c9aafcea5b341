#include <Pondle/Transitions/CustomTransitionLoader.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Pondle/Transitions/Transition_Gadget.h>

namespace Pondle
{
    CustomTransitionLoader* CustomTransitionLoader::sInstance = nullptr;

    void CustomTransitionLoader::init()
    {
        if (sInstance)
            return;
        // Lives as long as the program: the factory list keeps a callback on it and never lets it go.
        sInstance = new CustomTransitionLoader();
        Kelvane::TransitionLoader::mTransitionFunctions.push_back(
            Kelvane::CreateMemberCallbackPtr(*sInstance, &CustomTransitionLoader::transitionFromName));
    }

    void CustomTransitionLoader::transitionFromName(void* parameters)
    {
        auto* request = static_cast<Kelvane::TransitionLoader::TransitionParams*>(parameters);
        request->transition = nullptr;
        if (request->name == GADGET_TRANSITION)
            request->transition = new Transition_Gadget();
    }
}
