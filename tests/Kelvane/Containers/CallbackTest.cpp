/*
 * Exercises callbacks that pass one untyped pointer to a free function or to a member function of
 * a given object. The targets only record what reached them, the free function in two globals and
 * Receiver in its own fields, and the tests compare those records after invoke(). Callbacks are
 * mostly held as SharedPtr<Callback>, so a call through the base type must still reach the member
 * version.
 */
#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>

using Kelvane::Callback;
using Kelvane::CreateCallbackPtr;
using Kelvane::CreateMemberCallbackPtr;
using Kelvane::MemberCallback;
using Kelvane::SharedPtr;

namespace
{
    int gCalls = 0;
    void* gLastParams = nullptr;

    void plainFunction(void* params)
    {
        ++gCalls;
        gLastParams = params;
    }

    struct Receiver
    {
        int calls = 0;
        int lastValue = 0;
        void _gotValue(void* params)
        {
            ++calls;
            lastValue = *static_cast<int*>(params);
        }
    };

    struct DerivedReceiver : Receiver
    {
    };
}

TEST(CallbackTest, PlainFunctionIsCalledWithParameters)
{
    // The counter is global and outlives a test, so it is zeroed before exact counts are compared.
    gCalls = 0;
    SharedPtr<Callback> cb = CreateCallbackPtr(&plainFunction);
    EXPECT_EQ(cb.getStrongCount(), 1);
    int record = 4;
    cb->invoke(&record);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gLastParams, &record);

    // A null function makes invoke() a no-op: the count stays at the 1 left by the call above.
    CreateCallbackPtr(nullptr)->invoke(&record);
    EXPECT_EQ(gCalls, 1);
}

TEST(CallbackTest, MemberCallbackCallsMemberOnceWithParameters)
{
    Receiver receiver;
    SharedPtr<Callback> cb = CreateMemberCallbackPtr(receiver, &Receiver::_gotValue);
    EXPECT_EQ(cb.getStrongCount(), 1);
    int value = 42;
    cb->invoke(&value);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastValue, 42);

    // A member inherited from a base class binds to the derived object.
    DerivedReceiver derived;
    CreateMemberCallbackPtr(derived, &DerivedReceiver::_gotValue)->invoke(&value);
    EXPECT_EQ(derived.calls, 1);
}

TEST(CallbackTest, UnsetMemberOrObjectDoesNothing)
{
    Receiver receiver;
    CreateMemberCallbackPtr<Receiver>(receiver, nullptr)->invoke(nullptr);
    // The helper takes the object itself, so a null object has to go through the constructor.
    MemberCallback<Receiver> noObject(nullptr, &Receiver::_gotValue);
    noObject.invoke(nullptr);
    EXPECT_EQ(receiver.calls, 0);
}

TEST(CallbackTest, CastCopyKeepsMemberCallbackAlive)
{
    Receiver receiver;
    SharedPtr<MemberCallback<Receiver>> member(new MemberCallback<Receiver>(&receiver, &Receiver::_gotValue));
    SharedPtr<Callback> asCallback = Kelvane::static_pointer_cast<Callback>(member);
    EXPECT_EQ(member.getStrongCount(), 2);
    // Drops the count from 2 to 1, leaving the cast copy as sole owner when invoke() runs.
    member.reset();
    EXPECT_EQ(asCallback.getStrongCount(), 1);
    int value = 9;
    asCallback->invoke(&value);
    EXPECT_EQ(receiver.lastValue, 9);
}
