/*
 * Pins down the ownership rules of SharedPtr and WeakPtr by watching both the reported counts and
 * the real lifetime of the objects. Tracked raises a static counter when built and lowers it when
 * destroyed, and the derived types add the awkward shapes: a weak pointer to oneself and a chain
 * of owners. The fixture zeroes the counter before a test and expects zero again afterwards, so a
 * leak or an extra delete fails even a test that never looks at it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include <Kelvane/Containers/SharedPtr.h>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using Kelvane::SharedPtr;
using Kelvane::WeakPtr;

namespace
{
    // Counts live instances so a test can see exactly when an object is deleted.
    struct Tracked
    {
        // Only the int constructor raises this. An implicit copy of a Tracked would not be
        // counted, yet its destructor would lower the value, so objects are made with new and
        // shared, not copied.
        static int sAlive;
        int value;
        explicit Tracked(int v = 0) : value(v) { ++sAlive; }
        // Virtual because a Derived may be deleted through a pointer to Tracked, as when a cast
        // copy is the last owner.
        virtual ~Tracked() { --sAlive; }
    };
    int Tracked::sAlive = 0;

    struct Derived : Tracked
    {
        explicit Derived(int v) : Tracked(v) {}
    };

    // Holds a weak pointer to itself, which dies with it while its count block is being released.
    struct SelfObserver : Tracked
    {
        WeakPtr<SelfObserver> self;
    };

    // Owns the next node: releasing a head releases the chain from inside a destructor.
    struct Node : Tracked
    {
        SharedPtr<Node> next;
    };
}

class SharedPtrTest : public ::testing::Test
{
protected:
    void SetUp() override { Tracked::sAlive = 0; }
    // Runs after the test body has returned, so its local pointers have already released their
    // objects.
    void TearDown() override { EXPECT_EQ(Tracked::sAlive, 0); }
};

TEST_F(SharedPtrTest, EmptyPointerHasNoCountBlock)
{
    SharedPtr<Tracked> empty;
    // A null raw pointer must act like no pointer at all: the strong count is 0, not 1.
    SharedPtr<Tracked> fromNull(static_cast<Tracked*>(nullptr));
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(fromNull);
    EXPECT_EQ(fromNull.getStrongCount(), 0);

    SharedPtr<Tracked> copy(fromNull);
    copy = empty;
    EXPECT_EQ(copy.getStrongCount(), 0);
    copy.reset();
    EXPECT_TRUE(copy == nullptr);

    WeakPtr<Tracked> weak(empty);
    EXPECT_FALSE(weak.isValid());
    EXPECT_FALSE(weak.lock());
}

TEST_F(SharedPtrTest, CopiesShareOneObjectAndLastReleaseDeletes)
{
    SharedPtr<Tracked> a(new Tracked(7));
    EXPECT_EQ(a.getStrongCount(), 1);
    EXPECT_EQ(a.getWeakCount(), 0);
    {
        SharedPtr<Tracked> b(a);
        SharedPtr<Tracked> c;
        // Assigning into an empty pointer adds an owner: a, b and c make 3, and leaving the block
        // brings it back to 1.
        c = b;
        EXPECT_EQ(a.getStrongCount(), 3);
        EXPECT_EQ(c->value, 7);
        EXPECT_EQ((*b).value, 7);
        EXPECT_TRUE(a == c);
    }
    EXPECT_EQ(a.getStrongCount(), 1);
    EXPECT_EQ(Tracked::sAlive, 1);
    a.reset();
    EXPECT_EQ(Tracked::sAlive, 0);
}

TEST_F(SharedPtrTest, AssigningSameObjectLeavesCountsUnchanged)
{
    SharedPtr<Tracked> a(new Tracked);
    SharedPtr<Tracked> b(a);
    SharedPtr<Tracked>& self = a;
    // Neither true self-assignment nor assignment from another owner of the same object may change
    // the count of 2 or delete the object on the way.
    a = self;
    EXPECT_EQ(a.getStrongCount(), 2);
    a = b;
    EXPECT_EQ(a.getStrongCount(), 2);
    EXPECT_EQ(Tracked::sAlive, 1);
}

TEST_F(SharedPtrTest, AssignmentReleasesPreviousObject)
{
    SharedPtr<Tracked> a(new Tracked(1));
    SharedPtr<Tracked> b(new Tracked(2));
    // Object 1 loses its only owner here, so the live count falls from 2 to 1.
    a = b;
    EXPECT_EQ(Tracked::sAlive, 1);
    EXPECT_EQ(a->value, 2);
    EXPECT_EQ(b.getStrongCount(), 2);

    SharedPtr<Tracked> moved(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(moved.getStrongCount(), 2);
}

TEST_F(SharedPtrTest, AssigningFromObjectOwnedByCurrentTargetIsSafe)
{
    // head = head->next: the old head owns the node being assigned from.
    SharedPtr<Node> head(new Node);
    head->next = SharedPtr<Node>(new Node);
    head->next->value = 2;
    // The source pointer is a member of the old head and dies with it. The second node must
    // therefore gain its new owner before the old head is released; in the other order it would be
    // deleted before head could take it.
    head = head->next;
    EXPECT_EQ(Tracked::sAlive, 1);
    EXPECT_EQ(head->value, 2);
    EXPECT_EQ(head.getStrongCount(), 1);
}

TEST_F(SharedPtrTest, SwapExchangesWithoutCountChanges)
{
    SharedPtr<Tracked> a(new Tracked(1));
    SharedPtr<Tracked> a2(a);
    SharedPtr<Tracked> b(new Tracked(2));
    // Counts belong to the objects, not to the pointer variables: object 1 keeps its two owners,
    // a2 and now b, while object 2 keeps one.
    a.swap(b);
    EXPECT_EQ(a->value, 2);
    EXPECT_EQ(b->value, 1);
    EXPECT_EQ(a.getStrongCount(), 1);
    EXPECT_EQ(b.getStrongCount(), 2);
}

TEST_F(SharedPtrTest, WeakPointerSeesObjectDieAndFreesBlockLast)
{
    WeakPtr<Tracked> weak;
    {
        SharedPtr<Tracked> strong(new Tracked(5));
        weak = strong;
        EXPECT_EQ(strong.getWeakCount(), 1);
        EXPECT_TRUE(weak.isValid());
        // A successful lock() is a further strong owner, hence 2 while locked is in scope.
        SharedPtr<Tracked> locked = weak.lock();
        EXPECT_EQ(strong.getStrongCount(), 2);
        EXPECT_EQ(locked->value, 5);
    }
    // The object went with its last strong pointer although a weak one remains.
    EXPECT_EQ(Tracked::sAlive, 0);
    EXPECT_FALSE(weak.isValid());
    EXPECT_FALSE(weak.lock());

    // Copies of a dead weak pointer are not valid and delete nothing; ASan checks the block is freed once.
    WeakPtr<Tracked> copy(weak);
    WeakPtr<Tracked> assigned;
    assigned = copy;
    EXPECT_FALSE(copy.isValid());
    EXPECT_FALSE(assigned.lock());
}

TEST_F(SharedPtrTest, ObjectHoldingWeakPointerToItselfDiesCleanly)
{
    SharedPtr<SelfObserver> p(new SelfObserver);
    p->self = p;
    EXPECT_EQ(p.getWeakCount(), 1);
    // Deleting the object also destroys its weak pointer, so the weak count drops to 0 in the
    // middle of the strong release. The count block must still exist when that release continues.
    p.reset();
    EXPECT_EQ(Tracked::sAlive, 0);
}

TEST_F(SharedPtrTest, LongChainReleasesRecursively)
{
    SharedPtr<Node> head(new Node);
    Node* tail = head.get();
    for (int i = 0; i < 100; ++i)
    {
        tail->next = SharedPtr<Node>(new Node);
        tail = tail->next.get();
    }
    EXPECT_EQ(Tracked::sAlive, 101);
    // One head plus 100 appended nodes makes 101; TearDown confirms that this single reset frees
    // the whole chain.
    head.reset();
}

TEST_F(SharedPtrTest, StaticPointerCastSharesCountBlock)
{
    SharedPtr<Derived> derived(new Derived(3));
    SharedPtr<Tracked> base = Kelvane::static_pointer_cast<Tracked>(derived);
    EXPECT_EQ(derived.getStrongCount(), 2);
    EXPECT_EQ(base->value, 3);

    // Casting down is valid only because the object really is a Derived; a static cast does not
    // check this.
    SharedPtr<Derived> back = Kelvane::static_pointer_cast<Derived>(base);
    EXPECT_EQ(back.get(), derived.get());
    EXPECT_EQ(back.getStrongCount(), 3);

    derived.reset();
    back.reset();
    EXPECT_EQ(Tracked::sAlive, 1);
    EXPECT_EQ(base.getStrongCount(), 1);

    // The temporary's share ends with the statement, leaving 1.
    SharedPtr<Tracked> implicitUpcast = SharedPtr<Derived>(new Derived(4));
    EXPECT_EQ(implicitUpcast.getStrongCount(), 1);

    EXPECT_FALSE(Kelvane::static_pointer_cast<Tracked>(SharedPtr<Derived>()));
}

TEST(SharedPtrAssertionTest, DereferencingEmptyPointerIsProgrammingError)
{
    SharedPtr<int> empty;
    EXPECT_THAT(PondleTest::assertionFailedDuring([&] { (void)*empty; }), HasSubstr("mResource != 0"));
    SharedPtr<Tracked> emptyObject;
    EXPECT_THAT(PondleTest::assertionFailedDuring([&] { (void)emptyObject->value; }), HasSubstr("mResource != 0"));
}
