/*
 * Checks how the broadcast manager hands a message to its receivers, above all when receivers come
 * and go in the middle of a delivery. A receiver registers when it is constructed and leaves when
 * it is destroyed, so the lifetimes of the local objects decide who is asked and in what order.
 * Each receiver writes to a shared log, and the tests compare that log with the exact sequence
 * expected. Delivery runs inside messageTx, so the log is complete as soon as send returns.
 */
#include <Kelvane/Utilities/BroadcastManager.h>

#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Kelvane::BroadcastManager;
using Kelvane::MC_Game;
using Kelvane::Message;
using Kelvane::MessageReceiver;

namespace
{
    typedef std::vector<std::string> Log;

    // Writes "name:id" for each message it is asked about, runs an optional action, and consumes as configured.
    class Recorder : public MessageReceiver
    {
    public:
        Recorder(const std::string& name, int mask, Log& log, bool consumes = false)
            : MessageReceiver(mask), mName(name), mLog(log), mConsumes(consumes)
        {
        }

        bool messageRx(const Message& message) override
        {
            // Logged before the action runs, so entries from a nested delivery come after this
            // one.
            mLog.push_back(mName + ":" + std::to_string(message.mID));
            if (mAction)
            {
                mAction(message);
            }
            // Reads a member after the action, so an action may destroy other recorders but not
            // its own.
            return mConsumes;
        }

        std::function<void(const Message&)> mAction;

    private:
        std::string mName;
        Log& mLog;
        bool mConsumes;
    };

    // Deletes itself from inside its own delivery.
    class SelfDeleter : public MessageReceiver
    {
    public:
        explicit SelfDeleter(Log& log) : MessageReceiver(MC_Game), mLog(log) {}

        bool messageRx(const Message& message) override
        {
            mLog.push_back("self:" + std::to_string(message.mID));
            // The object must come from new and have no other owner. Nothing after this line may
            // touch a member, so the entry is logged first and the result is a constant.
            delete this;
            return false;
        }

    private:
        Log& mLog;
    };

    // The message lives on the stack, which is enough because messageTx finishes the delivery
    // before it returns.
    void send(int category, int id)
    {
        Message message(category, id);
        BroadcastManager::getInstancePtr()->messageTx(message);
    }

    TEST(BroadcastManagerTest, DeliversByMaskInRegistrationOrder)
    {
        Log log;
        Recorder screen("screen", 16, log);
        // The masks are sets of bits, and a receiver is asked when its mask shares a bit with the
        // category. 63 covers the bits from 1 to 32, so it takes 16 and 32 but not 64.
        Recorder game("game", 63, log);
        Recorder other("other", 32, log);

        send(MC_Game, 1);
        EXPECT_EQ((Log{"screen:1", "game:1"}), log);

        log.clear();
        send(32, 2);
        EXPECT_EQ((Log{"game:2", "other:2"}), log) << "mask 16 never sees category 32; mask 63 does";

        log.clear();
        send(64, 3);
        EXPECT_TRUE(log.empty()) << "a message that no mask matches has no effect";
    }

    TEST(BroadcastManagerTest, AConsumingReceiverStopsTheDelivery)
    {
        Log log;
        Recorder first("first", 16, log, true);
        Recorder second("second", 63, log);
        send(MC_Game, 0);
        // The second receiver's mask matches as well; it is left out only because the first one
        // consumed the message.
        EXPECT_EQ((Log{"first:0"}), log);
    }

    TEST(BroadcastManagerTest, PayloadReachesReceivers)
    {
        Log log;
        Recorder receiver("r", 16, log);
        std::string seen;
        receiver.mAction = [&](const Message& message) { seen = message.mProperties["ach_identifier"].asString(); };

        Message message(MC_Game, 0);
        message.setValueForKey("ach_identifier", Kelvane::Property("first_drop"));
        BroadcastManager::getInstancePtr()->messageTx(message);
        EXPECT_EQ("first_drop", seen);
    }

    TEST(BroadcastManagerTest, DestroyedReceiversAreNotReachedAndOthersKeepTheirOrder)
    {
        Log log;
        Recorder a("a", 16, log);
        auto b = std::make_unique<Recorder>("b", 16, log);
        Recorder c("c", 16, log);
        // Removes the middle receiver before sending, so the order of the two around it can be
        // checked.
        b.reset();
        send(MC_Game, 5);
        EXPECT_EQ((Log{"a:5", "c:5"}), log);
    }

    TEST(BroadcastManagerTest, ReceiversCreatedDuringDeliveryGetTheSameMessage)
    {
        Log log;
        std::unique_ptr<Recorder> late;
        Recorder creator("creator", 16, log);
        creator.mAction = [&](const Message&) {
            // Makes sure that only one late receiver is created, even if the creator is asked
            // again.
            if (!late)
            {
                late = std::make_unique<Recorder>("late", 16, log);
            }
        };
        Recorder existing("existing", 16, log);
        send(MC_Game, 7);
        // A new receiver joins at the end, behind the existing one, and the walk is still running
        // when it gets there.
        EXPECT_EQ((Log{"creator:7", "existing:7", "late:7"}), log);
    }

    TEST(BroadcastManagerTest, AReceiverCreatedDuringDeliveryMissesAConsumedMessage)
    {
        Log log;
        std::unique_ptr<Recorder> late;
        Recorder creator("creator", 16, log);
        creator.mAction = [&](const Message&) { late = std::make_unique<Recorder>("late", 16, log); };
        Recorder consumer("consumer", 16, log, true);
        send(MC_Game, 8);
        // The late receiver is registered behind the consumer, so the delivery stops before it is
        // reached.
        EXPECT_EQ((Log{"creator:8", "consumer:8"}), log);
    }

    TEST(BroadcastManagerTest, RemovalsDuringDeliverySkipNoRemainingReceiver)
    {
        Log log;
        auto earlier = std::make_unique<Recorder>("earlier", 16, log);
        // No pointer is kept because the object deletes itself during the first send. It is
        // therefore absent from the second.
        new SelfDeleter(log);
        auto remover = std::make_unique<Recorder>("remover", 16, log);
        auto next = std::make_unique<Recorder>("next", 16, log);
        auto doomed = std::make_unique<Recorder>("doomed", 16, log);
        auto last = std::make_unique<Recorder>("last", 16, log);
        remover->mAction = [&](const Message&) {
            // Removing an entry before the current position moves the later ones forward. If the
            // walk did not adjust, it would skip "next".
            earlier.reset(); // before the current position
            doomed.reset();  // after it: must not be asked any more
        };

        send(MC_Game, 9);
        EXPECT_EQ((Log{"earlier:9", "self:9", "remover:9", "next:9", "last:9"}), log);

        log.clear();
        // A second message shows that the list is still in order after the three removals.
        send(MC_Game, 10);
        EXPECT_EQ((Log{"remover:10", "next:10", "last:10"}), log);
    }

    TEST(BroadcastManagerTest, NestedDeliveryRunsToItsEndFirstAndKeepsTheOuterWalkInPlace)
    {
        Log log;
        auto first = std::make_unique<Recorder>("first", 16, log);
        Recorder sender("sender", 16, log);
        Recorder after("after", 16, log);
        bool sent = false;
        sender.mAction = [&](const Message&) {
            if (!sent)
            {
                // Must be set before sending: the nested delivery asks this receiver again, and
                // without the flag it would send without end.
                sent = true;
                first.reset();
                send(MC_Game, 2);
            }
        };
        send(MC_Game, 1);
        // Message 2 goes to sender and after before message 1 continues. The outer walk then
        // resumes behind sender although "first" was removed, so "after" gets message 1 exactly
        // once.
        EXPECT_EQ((Log{"first:1", "sender:1", "sender:2", "after:2", "after:1"}), log);
    }

    TEST(BroadcastManagerTest, RemovingAnUnknownReceiverLogsAFatalLineAndChangesNothing)
    {
        Log log;
        Recorder kept("kept", 16, log);
        // The address of an int serves as a receiver that was never registered. It may only be
        // compared with the registered ones, because there is no object behind it to call.
        int notAReceiver = 0;
        testing::internal::CaptureStderr();
        BroadcastManager::getInstancePtr()->_removeReceiver(reinterpret_cast<MessageReceiver*>(&notAReceiver));
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, output.find("[Kelvane] FATAL:not found!  new count ")) << output;
        // The failed removal must not take out another entry, so the registered receiver still
        // gets its message.
        send(MC_Game, 4);
        EXPECT_EQ((Log{"kept:4"}), log);
    }
}
