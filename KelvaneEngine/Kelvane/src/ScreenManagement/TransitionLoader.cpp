/*
 * Turns a transition type number into a new transition object by asking a list of factory
 * callbacks in turn. Each factory gets a request holding the type and an empty result slot, and
 * the first one to fill the slot ends the search. The list starts with the built-in factory, which
 * knows six types and leaves the slot null for others, so factories appended later can serve
 * those.
 */
#include <Kelvane/ScreenManagement/TransitionLoader.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/Transition_Block.h>
#include <Kelvane/ScreenManagement/Transition_Fade.h>
#include <Kelvane/ScreenManagement/Transition_Iris.h>
#include <Kelvane/ScreenManagement/Transition_Slide.h>
#include <Kelvane/ScreenManagement/Transition_Widget_Slide.h>
#include <Kelvane/ScreenManagement/Transition_Wipe.h>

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
            // The local copy keeps the callback alive even if a registration during invoke() makes
            // the vector reallocate.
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
        switch (params->name)
        {
        case TT_Wipe: params->transition = new Transition_Wipe(); break;
        case TT_Fade: params->transition = new Transition_Fade(); break;
        case TT_Block: params->transition = new Transition_Block(); break;
        case TT_Slide: params->transition = new Transition_Slide(); break;
        case TT_Iris: params->transition = new Transition_Iris(); break;
        case TT_WidgetSlide: params->transition = new Transition_Widget_Slide(); break;
        default: params->transition = nullptr; break;
        }
    }
}
