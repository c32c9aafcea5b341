// The social manager on a fake network: the login and permission flows, the token record, every request's
// path and type, and how answers and failures come back.
#include <Pondle/Platform/Services/FacebookManager.h>

#include <Pondle/Platform/Downloads/ShellAlerts.h>

#include <gtest/gtest.h>

#include "FakeSocialNetwork.h"
#include "LogCapture.h"

namespace
{
    /// Notes each delegate call as text.
    class RecordingDelegate : public Pondle::FacebookManagerDelegateProtocol
    {
    public:
        void permissionsSuccess() override { calls.push_back("permissionsSuccess"); }
        void reauthorizationFailed(bool cancelled) override
        {
            calls.push_back(std::string("reauthorizationFailed ") + (cancelled ? "cancelled" : "failed"));
        }
        void loginSuccess() override { calls.push_back("loginSuccess"); }
        // The flag is dropped here, so tests can see that a login failed but not what the flag
        // said.
        void loginFailed(bool) override { calls.push_back("loginFailed"); }
        void logoutSuccess() override { calls.push_back("logoutSuccess"); }
        // Keeps the request's type number and the compact JSON, so one string comparison checks
        // both, as in "requestSuccessful 3 [{"a":1},{"b":2}]".
        void requestSuccessful(int type, const nlohmann::json& results) override
        {
            calls.push_back("requestSuccessful " + std::to_string(type) + " " + results.dump());
        }
        // Records the type alone; the error itself is not kept.
        void requestFailed(int type, const Pondle::SocialNetworkClient::Error*) override
        {
            calls.push_back("requestFailed " + std::to_string(type));
        }
        std::vector<std::string> calls;
    };

    class FacebookManagerTest : public ::testing::Test
    {
    protected:
        // Builds a manager over the fixture's client, token store and delegate. Calling it again
        // acts as a restart: the stored tokens stay while the manager is new. The old manager is
        // destroyed then, so references from earlier calls must not be used afterwards.
        Pondle::FacebookManager& make()
        {
            configuration.appNamespace = "pondlegame";
            configuration.objectBaseAddress = "https://objects.invalid/pqx";
            manager.reset(new Pondle::FacebookManager(configuration, client, tokens, &delegate));
            return *manager;
        }

        Pondle::FacebookManager::Configuration configuration;
        PondleTest::FakeSocialClient client;
        PondleTest::MemoryTokenStore tokens;
        RecordingDelegate delegate;
        // Declared last so that it is destroyed first, as it is handed the members above.
        std::unique_ptr<Pondle::FacebookManager> manager;
    };
}

// Goes through the successful logins by table, then makes the last manager fail a login and
// follows the error to the alert, the log, the delegate and the token record.
TEST_F(FacebookManagerTest, LoginAsksForThePhotosAndForAGivenListOnlyWithoutThePlatformsAccount)
{
    using Permissions = std::vector<std::string>;
    const Permissions publish = {"publish_actions"};
    // A given list counts only when the platform has no account: with one, {"publish_actions"}
    // still opens with user_photos alone. Without one, the list is opened with user_photos added
    // at the end and the system account is not used.
    const struct
    {
        bool systemAccount;
        const Permissions* asked;
        Permissions opened;
        bool withSystemAccount;
    } cases[] = {
        {false, nullptr, {"user_photos"}, true},
        {true, &publish, {"user_photos"}, true},
        {false, &publish, {"publish_actions", "user_photos"}, false},
    };
    for (const auto& c : cases)
    {
        // Assigned in place, so the fake starts each case without sessions from the one before.
        client = PondleTest::FakeSocialClient();
        client.systemAccount = c.systemAccount;
        Pondle::FacebookManager& facebook = make();
        EXPECT_FALSE(facebook.IsLoggedIn());
        delegate.calls.clear();
        facebook.loginTryPermissions(c.asked);
        EXPECT_EQ(client.sessions.back(), c.opened) << c.systemAccount;
        EXPECT_EQ(client.openedWithSystemAccount.back(), c.withSystemAccount) << c.systemAccount;
        EXPECT_TRUE(facebook.IsLoggedIn());
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"loginSuccess"});
    }

    client.loginSucceeds = false;
    client.loginError = true;
    client.error.description = "the network said no";
    // Set by hand so that the deletion can be seen; had no record been held, the check at the end
    // would pass without one.
    tokens.held = true;
    delegate.calls.clear();
    Pondle::ShellAlerts alerts;
    manager->setAlerts(&alerts);
    const std::string log = PondleTest::loggedDuring([&] { manager->loginTryPermissions(nullptr); });
    ASSERT_TRUE(alerts.isShowing()) << "the player is shown the error";
    EXPECT_EQ(alerts.current().title, "Error");
    EXPECT_EQ(alerts.current().message, "the network said no");
    EXPECT_EQ(alerts.current().buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(manager->IsLoggedIn());
    // The manager was logged in from the last case, and the failed attempt closes that session.
    // The delegate hears of the logout and gets no loginFailed.
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"logoutSuccess"});
    EXPECT_FALSE(tokens.held) << "a closed session deletes the record";
    EXPECT_NE(log.find("Error: the network said no"), std::string::npos) << log;
}

// Follows one record through being written, restored, and deleted once it has expired, with make()
// standing in for each start of the game.
TEST_F(FacebookManagerTest, TheTokenRecordIsWrittenOnlyWhenLoggedInAndRestoresTheSessionAtTheNextStart)
{
    Pondle::FacebookManager& facebook = make();
    // Asking for publish permissions without a login still reports success to the delegate, but
    // leaves no record behind.
    facebook.requestPublishPermissions();
    EXPECT_EQ(tokens.writes, 0) << "not logged in: nothing written";
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"permissionsSuccess"});

    facebook.loginTryPermissions(nullptr);
    facebook.requestPublishPermissions();
    // One write in total for the login and the permission request together.
    ASSERT_EQ(tokens.writes, 1);
    EXPECT_EQ(tokens.record.accessToken, "token-1");
    EXPECT_FALSE(tokens.record.hasPublishPermissions) << "only logout writes the flag, and it writes false";
    EXPECT_TRUE(facebook.hasPublishPermissions());

    // The new client knows no token, so the "token-1" found in it below can only have come from
    // the record.
    client = PondleTest::FakeSocialClient();
    Pondle::FacebookManager& restarted = make();
    EXPECT_TRUE(restarted.IsLoggedIn()) << "the stored record opened the session";
    EXPECT_EQ(client.token.token, "token-1");

    client.grantPermissions = false;
    client.error.userCancelled = true;
    delegate.calls.clear();
    restarted.requestPublishPermissions();
    // A cancelled permission request makes two calls, the login failure first and then the
    // cancelled reauthorization.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"loginFailed", "reauthorizationFailed cancelled"}));

    // The record has to be changed before make(), because a manager restores its session when it
    // is built.
    tokens.record.expiryDate = 1; // long past
    tokens.held = true;
    client = PondleTest::FakeSocialClient();
    Pondle::FacebookManager& expired = make();
    EXPECT_FALSE(expired.IsLoggedIn());
    expired.authenticateSession();
    EXPECT_FALSE(tokens.held) << "an invalid session deletes the record";
}

// Sends each kind of request once and compares what reaches the client. It then looks at the
// object addresses that published actions carry.
TEST_F(FacebookManagerTest, EachRequestGoesOutOnItsPathAndMethodUnderItsType)
{
    Pondle::FacebookManager& facebook = make();
    facebook.loginTryPermissions(nullptr);
    // The GET rows are queued and the POST rows go out at once. "earn" has a path of its own,
    // me/achievements, while "play" is put under the configured namespace as me/pondlegame:play. A
    // quote in an album name is escaped with a backslash inside the query.
    const struct
    {
        std::function<void()> send;
        bool queued;
        std::string path;
        std::string method;
        int type;
    } cases[] = {
        {[&] { facebook.fetchAlbums("page"); }, true, "page/albums?fields=id,name&access_token=token-1", "GET", 0},
        {[&] { facebook.fetchPhotos("a1"); }, true,
         "SELECT object_id, caption, album_object_id, like_info FROM photo WHERE album_object_id='a1'", "GET", 1},
        {[&] { facebook.getLikesForItem("p1"); }, true, "SELECT like_info, object_id FROM photo WHERE object_id='p1'",
         "GET", 2},
        {[&] { facebook.likeItem("p1"); }, false, "p1/likes", "POST", 3},
        {[&] { facebook.postImageToWall("PNG", "hi"); }, false, "me/photos?access_token=token-1", "POST", 4},
        {[&] { facebook.publishActionWithType("earn", "achievement", "7", "fr_FR"); }, false, "me/achievements",
         "POST", 5},
        {[&] { facebook.publishActionWithType("play", "level", "7", "fr_FR"); }, false, "me/pondlegame:play", "POST", 5},
        {[&] { facebook.fetchAlbumByName("Mo's Pack", "page"); }, true,
         "SELECT object_id, name FROM album WHERE owner='page' AND name='Mo\\'s Pack'", "GET", 6},
        {[&] { facebook.fetchPhotoByIndex(" 03 ", "a1"); }, true,
         "SELECT object_id, caption, album_object_id, src_big FROM photo WHERE album_object_id='a1' AND "
         "strpos(caption,' 03 ')>=0",
         "GET", 7},
        {[&] { facebook.postImageToNewsFeed("o1"); }, false, "me/feed", "POST", 8},
    };
    for (const auto& c : cases)
    {
        client.requests.clear();
        c.send();
        EXPECT_EQ(client.requests.empty(), c.queued) << c.path << ": queries wait for the main queue";
        // Run for the immediate requests as well; the count of one then also shows that nothing
        // was sent a second time from the queue.
        facebook.runMainQueue();
        ASSERT_EQ(client.requests.size(), 1u) << c.path;
        EXPECT_EQ(client.requests[0].graphPath, c.path);
        EXPECT_EQ(client.requests[0].method, c.method) << c.path;
        // None of these requests is answered, so earlier ones may still be in flight; the newest
        // is read from the end.
        EXPECT_EQ(facebook.getRequests().rbegin()->second, c.type) << c.path;
    }
    client.requests.clear();
    facebook.publishActionWithType("earn", "achievement", "7", "fr_FR");
    // The locale is passed in here too, but an achievement's address leaves it out while a level's
    // includes it.
    EXPECT_EQ(client.requests[0].parameters.at("achievement"), "https://objects.invalid/pqx/open_graph_achievement_object.php?id=7");
    facebook.publishActionWithType("play", "level", "7", "fr_FR");
    EXPECT_EQ(client.requests[1].parameters.at("level"),
              "https://objects.invalid/pqx/open_graph_level_object.php?id=7&locale=fr_FR");
    // The longer overload builds its address from the title instead of an id. The title is
    // percent-encoded: the quote becomes %27, the question mark %3F and the space %20.
    facebook.publishActionWithType("play", "level", "Mo's? Pack", "ph", "fr_FR", "img");
    EXPECT_EQ(client.requests[2].parameters.at("level"),
              "https://objects.invalid/pqx?object_type=level&object_title=Mo%27s%3F%20Pack&fbid=ph&locale=fr_FR&image_url=img");
}

// Answers requests by hand through the fake client, first with results and then with errors, and
// ends with the dialogs and the hex helper.
TEST_F(FacebookManagerTest, AnswersReachTheDelegateAsListsAndFailuresDeleteTheRecordAndLogOutOnOAuthErrors)
{
    Pondle::FacebookManager& facebook = make();
    facebook.loginTryPermissions(nullptr);
    delegate.calls.clear();
    facebook.likeItem("p1");
    // A single object is wrapped in a list before the delegate gets it, while the list in the
    // second answer passes through as it is.
    client.answer(R"({"result": "true"})");
    facebook.likeItem("p2");
    client.answer(R"([{"a": 1}, {"b": 2}])");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"requestSuccessful 3 [{\"result\":\"true\"}]",
                                                        "requestSuccessful 3 [{\"a\":1},{\"b\":2}]"}));
    EXPECT_TRUE(facebook.getRequests().empty());
    facebook.handleRequestLoaded("unknown", nlohmann::json::array());
    EXPECT_EQ(delegate.calls.size(), 2u) << "an answer to no request in flight is ignored";

    // A logout needs both the type and the code to fit. The type is matched without regard to
    // case, as "oauthexception" with 190 shows; 3501 under the same type keeps the session, and so
    // does 190 under another type.
    const struct
    {
        const char* type;
        int code;
        bool logsOut;
    } failures[] = {{"oauthexception", 190, true}, {"OAuthException", 3501, false}, {"Other", 190, false}};
    for (const auto& f : failures)
    {
        // The first failure ends the session, so each turn logs in again; otherwise the later
        // cases could not show that a session is kept.
        client.loginSucceeds = true;
        facebook.loginTryPermissions(nullptr);
        // Set after the login, so that the deletion seen below belongs to this turn's failure.
        tokens.held = true;
        client.logouts = 0;
        delegate.calls.clear();
        client.error = Pondle::SocialNetworkClient::Error();
        client.error.hasParsedResponse = true;
        client.error.responseType = f.type;
        client.error.responseCode = f.code;
        facebook.likeItem("p1");
        client.answer("");
        EXPECT_EQ(client.logouts, f.logsOut ? 1 : 0) << f.type << " " << f.code;
        EXPECT_EQ(facebook.IsLoggedIn(), !f.logsOut) << f.type << " " << f.code;
        EXPECT_FALSE(tokens.held) << "every failure deletes the record";
        // The failure is reported last, after the call that a logout adds.
        EXPECT_EQ(delegate.calls.back(), "requestFailed 3");
    }

    client.dialogs.clear();
    const Pondle::SocialNetworkClient::Parameters parameters = {{"caption", "look"}};
    // Types 0 and 2 open the "feed" and "apprequests" dialogs, and the parameters may be null. An
    // unknown type such as 7 opens nothing and is only logged.
    facebook.createDialogOfType(0, &parameters);
    facebook.createDialogOfType(2, nullptr);
    const std::string log = PondleTest::loggedDuring([&] { facebook.createDialogOfType(7, nullptr); });
    EXPECT_EQ(client.dialogs, (std::vector<std::string>{"feed look", "apprequests"}));
    EXPECT_NE(log.find("unknown/invalid actionId 7"), std::string::npos) << log;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. Each byte becomes two lower-case digits, so 0x00 is kept as "00".
    EXPECT_EQ(Pondle::FacebookManager::getHexStringFromData(std::string("\x00\xab\x10", 3)), "00ab10");
    EXPECT_EQ(Pondle::FacebookManager::getHexStringFromData(""), "");
    EXPECT_TRUE(facebook.handleURL("fbreturn://"));
}
