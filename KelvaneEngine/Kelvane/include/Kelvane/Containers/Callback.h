#pragma once

#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    /// A plain function invoked with one untyped pointer to a parameter record that the kind of callback
    /// defines. The record belongs to the caller and lives only for the call. Always held in a SharedPtr.
    class Callback
    {
    public:
        typedef void (*CallbackFunction)(void*);

        explicit Callback(CallbackFunction function = nullptr) : mFunction(function) {}
        virtual ~Callback() = default;

        /// Calls the function with `params` when it is set; nothing otherwise.
        virtual void invoke(void* params);

        CallbackFunction mFunction;
    };

    /// Declares the member-function type that CreateMemberCallbackPtr accepts.
    template <typename T>
    struct MemberCallbackPtr
    {
        typedef void (T::*MemberCallbackFunctionPtr)(void*);
    };

    /// An object and one of its member functions. Holds a plain pointer: the object must outlive every
    /// holder that may still invoke the callback.
    template <typename T>
    class MemberCallback : public Callback
    {
    public:
        typedef typename MemberCallbackPtr<T>::MemberCallbackFunctionPtr MemberCallbackFunctionPtr;

        MemberCallback(T* object, MemberCallbackFunctionPtr memberFunction)
            : mObject(object), mMemberFunction(memberFunction) {}

        /// Calls the member function on the object when both are set; nothing otherwise.
        void invoke(void* params) override
        {
            if (mObject && mMemberFunction)
                (mObject->*mMemberFunction)(params);
        }

        T* mObject;
        MemberCallbackFunctionPtr mMemberFunction;
    };

    /// A new Callback holding `function` (strong count 1).
    SharedPtr<Callback> CreateCallbackPtr(Callback::CallbackFunction function);

    /// A new MemberCallback for `object` and `memberFunction`, returned through its Callback base (strong count 1).
    template <typename T>
    SharedPtr<Callback> CreateMemberCallbackPtr(T& object,
                                                typename MemberCallbackPtr<T>::MemberCallbackFunctionPtr memberFunction)
    {
        SharedPtr<MemberCallback<T>> callback(new MemberCallback<T>(&object, memberFunction));
        return static_pointer_cast<Callback>(callback);
    }
}
