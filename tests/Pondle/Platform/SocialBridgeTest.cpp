// The social messages of the game: every one answered by the offline network at once, and the likes flow of a
// shared level on a fake network, from the like request to its result.
#include <Pondle/Platform/ViewController/SocialBridge.h>

#include <gtest/gtest.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Platform/Services/OfflineSocialNetworkClient.h>

#include "FakeSocialNetwork.h"

namespace
{
    /// Notes the answers ("1071 isLoggedIn=0") and hands the likes flow's own messages back to the bridge, as
    /// the view controller's bridge does.
    class SocialAnswers : public Kelvane::MessageReceiver
    {
    public:
        SocialAnswers() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            std::string text = std::to_string(message.mID);
            // Properties come out in order of their keys and not of insertion, so "LevelID"
            // precedes "LevelPackID" in the expected texts. A bool prints as 0 or 1.
            for (const auto& entry : message.mProperties)
                text += " " + entry.first + "=" + entry.second.asString();
            answers.push_back(text);
            // Done after the text is stored, because the bridge may broadcast again from within
            // handleMessage and those answers have to follow the message that caused them. With no
            // bridge set, messages are only recorded.
            if (bridge && (message.mID == 1104 || message.mID == 1107))
                bridge->handleMessage(message);
            return false;
        }
        std::vector<std::string> answers;
        // Not owned. The offline test leaves it null, so nothing is fed back there.
        Pondle::SocialBridge* bridge = nullptr;
    };

    // Builds the message that the likes flow starts from: a pack and a level within it, both
    // passed as text.
    Kelvane::Message levelMessage(int id, const char* pack, const char* level)
    {
        Kelvane::Message message(Kelvane::MC_Game, id);
        message.mProperties.setValueForKey("LevelPackID", Kelvane::Property(pack));
        message.mProperties.setValueForKey("LevelID", Kelvane::Property(level));
        return message;
    }

    class SocialBridgeTest : public ::testing::Test
    {
    protected:
        // Both tests provoke failures or run without a real network, so lower severities are
        // silenced. The threshold is static and is put back in TearDown along with the feature
        // switch.
        void SetUp() override { Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL; }
        void TearDown() override
        {
            Pondle::GameSettings::enabledFeatures[Pondle::GameSettings::FEATURE_SocialNetwork] = false;
            Kelvane::Logger::mMinimalSeverityToLog = 0;
        }
    };
}

// Sends each message once through a bridge on the offline client and compares both the return
// value and the answers broadcast.
TEST_F(SocialBridgeTest, TheOfflineNetworkAnswersEveryMessageAtOnceAsALoggedOutPlayerWould)
{
    Pondle::OfflineSocialNetworkClient client;
    Pondle::NoSocialTokenStore tokens;
    Pondle::FacebookManager manager(Pondle::FacebookManager::Configuration(), client, tokens, nullptr);
    Pondle::SocialBridge bridge(manager, nullptr, Pondle::SocialBridge::Configuration());
    Pondle::GameSettings::enabledFeatures[Pondle::GameSettings::FEATURE_SocialNetwork] = true;
    SocialAnswers answers;

    // Being consumed and being answered are separate: 1068 is answered but not consumed, 1073 is
    // consumed without an answer, and 1079 is neither.
    const struct
    {
        int id;
        bool consumed;
        std::vector<std::string> expected;
    } cases[] = {
        {1068, false, {"1069 isAvailable=1"}},
        {1070, true, {"1071 isLoggedIn=0"}},
        {1072, true, {"1071 isLoggedIn=0"}}, // the login fails at once
        {1073, true, {}},
        {1075, true, {"1076 hasPublishPermissions=0"}},
        {1077, true, {"1078 hasPublishPermissions=0"}},
        {1079, false, {}},
        {1103, true, {}},
        {1104, true, {}},
        {1105, true, {}},
        {1107, true, {}},
        {1109, true, {}},
    };
    for (const auto& c : cases)
    {
        answers.answers.clear();
        Kelvane::Message message = levelMessage(c.id, "P1", "3");
        message.mProperties.setValueForKey("message", Kelvane::Property("hello"));
        // Every message carries all the keys, so one loop serves every id and no case fails for
        // want of a property.
        for (const char* key : {"ActionType", "ObjectType", "ObjectId", "Locale"})
            message.mProperties.setValueForKey(key, Kelvane::Property("x"));
        EXPECT_EQ(bridge.handleMessage(message), c.consumed) << c.id;
        // Failures of queries arrive through the manager's queue, so it has to run before the
        // answers are compared.
        manager.runMainQueue(); // the queries fail at once
        EXPECT_EQ(answers.answers, c.expected) << c.id;
        EXPECT_TRUE(manager.getRequests().empty()) << c.id << ": nothing left waiting";
    }
    EXPECT_FALSE(manager.IsLoggedIn());
    // Left over from the 1107 case; 1109, which came after it, did not clear it.
    EXPECT_TRUE(bridge.hasPendingLike()) << "the like waits for an album reply that never comes; nothing blocks";
}

// Steps a like through album, photo and like request by answering one request at a time. The
// bridge moves on by broadcasting messages that the receiver hands back to it.
TEST_F(SocialBridgeTest, LikingALevelWhoseAlbumIsNotCachedFetchesTheAlbumThenThePhotoThenLikesIt)
{
    PondleTest::FakeSocialClient client;
    PondleTest::MemoryTokenStore tokens;
    PondleTest::FakeLevelPackageStore store;
    Pondle::FacebookManager::Configuration configuration;
    Pondle::FacebookManager manager(configuration, client, tokens, nullptr);
    Pondle::SocialBridge::Configuration social;
    // Becomes the first part of the albums request below, "page/albums".
    social.pageID = "page";
    Pondle::SocialBridge bridge(manager, &store, social);
    manager.loginTryPermissions(nullptr);
    SocialAnswers answers;
    // Closes the loop: without it the 1104 and 1107 that the bridge broadcasts would not come
    // back, and the flow would stop after the album reply.
    answers.bridge = &bridge;
    answers.answers.clear();

    // The photo to like is not known yet, so the bridge keeps the like as pending and asks for the
    // page's albums first.
    bridge.handleMessage(levelMessage(1107, "P1", "3"));
    EXPECT_TRUE(bridge.hasPendingLike());
    manager.runMainQueue();
    // Requests go out when the queue runs. An ASSERT, since the next line reads the first element.
    ASSERT_EQ(client.requests.size(), 1u);
    EXPECT_EQ(client.requests[0].graphPath, "page/albums?fields=id,name&access_token=token-1");
    client.answer(R"([{"id": "a1", "name": "P1"}])");
    EXPECT_EQ(answers.answers, std::vector<std::string>{"1104 LevelID=3 LevelPackID=P1"}) << "the likes refresh";
    EXPECT_TRUE(bridge.hasPendingLike());

    manager.runMainQueue();
    ASSERT_EQ(client.requests.size(), 1u);
    // The id a1 comes from the album reply, where the album's name P1 matched the pack.
    EXPECT_NE(client.requests[0].graphPath.find("album_object_id='a1'"), std::string::npos);
    // The caption " 03 " has to be matched to level "3", so blanks around it and the leading zero
    // must not count.
    client.answer(R"([{"object_id": "p3", "caption": " 03 ", "album_object_id": "a1"}])");
    EXPECT_FALSE(bridge.hasPendingLike());
    ASSERT_EQ(client.requests.size(), 1u) << "the photo is known now: 1107 again, and it likes it";
    EXPECT_EQ(client.requests[0].graphPath, "p3/likes");
    client.answer(R"({"result": "true"})");
    EXPECT_EQ(answers.answers.back(), "1108 LikeSuccessful=1");

    // A cached level: 1105 answers from the cache, then refreshes the likes.
    store.cachedLikes = {"12", "1"};
    answers.answers.clear();
    // The cached numbers are answered within this call, before the queue runs. The network is
    // asked only afterwards, and its reply goes to the store under the photo's id, p3.
    bridge.handleMessage(levelMessage(1105, "P1", "3"));
    EXPECT_EQ(answers.answers, std::vector<std::string>{"1106 NumberLikes=12 UserLikes=1"});
    manager.runMainQueue();
    client.answer(R"([{"object_id": "p3", "like_info": {"like_count": 13}}])");
    EXPECT_EQ(store.updates, std::vector<std::string>{"p3 {\"like_count\":13}"});

    // A photo still unknown after the photos arrive: the pending like is dropped.
    bridge.handleMessage(levelMessage(1107, "P1", "9"));
    manager.runMainQueue();
    // The empty reply has no photo for level 9. Dropping the like here, with no request left open,
    // keeps the bridge from asking for the same photos over and over.
    client.answer(R"([])");
    EXPECT_FALSE(bridge.hasPendingLike());
    EXPECT_TRUE(client.requests.empty());
}
