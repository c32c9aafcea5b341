// The native-message bridge on a booted headless game: each request's answers (broadcast before the bridge
// returns) and whether it is consumed, as a table; the pages it opens; the age gate's features.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <climits>
#include <fstream>
#include <iterator>

#include <GLES/gl.h>
#include <nlohmann/json.hpp>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/Textures/TextureDecoding.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <Pondle/Platform/Services/SocialRecord.h>
#include <ReferralStore/lib/ZVNReferralStoreWebView.h>
#include <VANTlib/FileBytes.h>

#include "MessageLog.h"
#include "ShellFixture.h"

namespace PondleTest
{
    /// Notes the pages handed to the desktop's browser.
    class RecordingOpener : public ZVN::ZVNSystemURLOpener
    {
    public:
        // Keeps the addresses in call order, repeats included, and opens nothing, so a test can
        // compare the whole list at once.
        void openURL(const std::string& url) override { opened.push_back(url); }
        std::vector<std::string> opened;
    };

    // Boots a controller with fixed shell values and leaves the game at the age gate. A test sends
    // a message with request() and then reads mRecorder for the answers, mOpener for the pages
    // that left the game, or the controller's own records.
    class NativeMessageBridgeTest : public ShellFixture
    {
    protected:
        // The log is made last, so broadcasts sent during the boot are not in it. If the age gate
        // is never reached, the ASSERT ends SetUp early and googletest skips the test body but
        // still runs TearDown, where mRecorder may be null.
        void SetUp() override
        {
            ShellFixture::SetUp();
            Pondle::ShellServices shell = services();
            // The shell gets the address of a fixture member, so mOpener has to live as long as
            // the controller may open a page.
            shell.urlOpener = &mOpener;
            // These values come back in the answers checked by TheAnswersCarryTheirValues: the
            // verbose version reads "v2.4 BUILD 77 (2026-12-15)" and the country is the "US" of
            // "en_US". Changing one here means changing the text expected there.
            shell.bundleVersion = "2.4";
            shell.buildNumber = "77";
            shell.buildDate = "2026-12-15";
            shell.buildInfo = "linux";
            shell.localeIdentifier = "en_US";
            makeController(shell);
            boot();
            ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE));
            mRecorder.reset(new MessageLog());
        }

        void TearDown() override
        {
            // The log goes before the base fixture, the reverse of SetUp, so nothing broadcast
            // while the shell goes down reaches it.
            mRecorder.reset();
            // Environment variables belong to the process and would carry over into the next test.
            // Unsetting a name that was never set does no harm, so the list serves every test.
            for (const char* name : {"PONDLE_OPEN_LINKS_IN_BROWSER", "PONDLE_CORPORATE_SITE", "PONDLE_REDIRECT_BASE",
                                     "PONDLE_SOCIAL_PAGE_APP_LINK"})
                ::unsetenv(name);
            ShellFixture::TearDown();
        }

        /// The bridge's answer to `id` with `properties`: consumed or not; the broadcasts are in mRecorder.
        bool request(int id, const Kelvane::PropertyList& properties = Kelvane::PropertyList())
        {
            // Clearing first makes properties[0] the first answer to this request. Anything a test
            // still needs from an earlier answer must be read before the next call.
            mRecorder->clear();
            Kelvane::Message message(Kelvane::MC_Game, id);
            message.mProperties = properties;
            return mController->messageRx(message);
        }

        // Builds a list with a single key. T follows the argument, so 8 is stored from an int and
        // 40.0f from a float; further keys are added with setValueForKey, as the share test does
        // for "capture_screen".
        template <typename T>
        static Kelvane::PropertyList with(const char* key, T value)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey(key, Kelvane::Property(value));
            return properties;
        }

        RecordingOpener mOpener;
        // Held by pointer because it must be made after the boot and dropped before the base
        // TearDown.
        std::unique_ptr<MessageLog> mRecorder;
    };
}

using PondleTest::NativeMessageBridgeTest;

// The rows run in order against one controller, so what a row leaves behind is still there for the
// later ones and for the checks after the loop.
TEST_F(NativeMessageBridgeTest, EachRequestIsAnsweredDuringTheBroadcastAndConsumedAsItsRowSays)
{
    // The loop variable is a reference, so the shared flags themselves are cleared. The rows that
    // say "not allowed" rely on this.
    for (bool& feature : Pondle::GameSettings::enabledFeatures)
        feature = false;
    // Consumed and answered are independent: 1060 is answered with 1061 yet passes on, while 1003
    // is consumed without an answer.
    struct Case
    {
        const char* what;
        int id;
        Kelvane::PropertyList properties;
        bool consumed;
        // The exact ids in broadcast order. An empty list means that nothing at all may be
        // broadcast.
        std::vector<int> answers;
    };
    // Several rows come in pairs around a limit. For 1149 a size of 0 gives only 1141, while -1
    // adds 1150 after it. For 1026 the values 8 and -1 lie just outside the accepted pages. The
    // row for 1010 stands before the one for 1037, and the list of recorded kinds below depends on
    // that order.
    const Case cases[] = {
        {"unknown ids pass on", 1004, {}, false, {}},
        {"unknown ids pass on", 1006, {}, false, {}},
        {"the editor's file list is consumed quietly", 1003, {}, true, {}},
        {"a retired id is consumed quietly", 1118, {}, true, {}},
        {"a level's load notice is consumed quietly", 1038, {}, true, {}},
        {"another dialogue's answer passes on", 1013, with("ID", 3), false, {}},
        {"version", 1016, {}, true, {1017}},
        {"build info", 1018, {}, true, {1019}},
        {"push registration is answered even when not allowed", 1022, {}, true, {1023}},
        {"an outside page out of range", 1026, with("URLName", 8), true, {}},
        {"an outside page below range", 1026, with("URLName", -1), true, {}},
        {"an in-game page out of range", 1082, with("URLName", 6), true, {}},
        {"connection test", 1027, {}, true, {1028}},
        {"launch check without push allowed", 1033, {}, true, {1034}},
        {"micro-blog not allowed at this age", 1060, {}, false, {1061}},
        {"the share sheet closes done", 1066, with("message", "hi"), false, {1067}},
        {"the referral store's page is recorded", 1010, {}, true, {}},
        {"the store link is recorded", 1037, {}, true, {}},
        {"the cloud-sync question's answer", 1014, with("ID", 17), true, {}},
        {"the game has loaded", 1035, {}, true, {}},
        {"the water demo's archive", 1052, {}, true, {1053}},
        {"the water demo's download passes on", 1054, with("AssetName", "demo"), false, {}},
        {"social network availability passes on", 1068, {}, false, {1069}},
        {"the social login state", 1070, {}, true, {1071}},
        {"a feed dialog while logged out passes on", 1079, with("message", "hi"), false, {}},
        {"reload the text tables", 1081, {}, true, {}},
        {"an in-game page", 1082, with("URLName", 2), true, {}},
        {"a cloud fetch passes on", 1097, {}, false, {}},
        {"cloud availability", 1098, {}, true, {1099}},
        {"a publish action missing a key does nothing", 1109, with("ActionType", "beat"), true, {}},
        {"the localised voice folder", 1121, {}, true, {}},
        {"clearing the cloud passes on", 1123, {}, false, {}},
        {"stopping the pack download", 1144, {}, true, {}},
        {"stopping the weekly level's download", 1152, {}, true, {}},
        {"country", 1133, {}, true, {1134}},
        {"the voice-over check asks for the download, nested", 1135, {}, true, {}},
        {"the pack download asks for the catalogue, nested", 1139, {}, true, {}},
        {"room for nothing", 1149, with("downloadSize", 0), false, {1141}},
        {"a negative size never fits", 1149, with("downloadSize", -1), false, {1141, 1150}},
        {"the time until a date", 1164, with("gulloTime", "2030-01-01 00:00:00"), true, {1165}},
        {"a movie request passes on", 1112, {}, false, {}},
        {"the movie frame passes on", 1113, with("ShrinkHeight", 40.0f), false, {}},
        {"the age gate", 1190, {}, true, {}},
    };
    for (const Case& c : cases)
    {
        // Both checks are EXPECTs, so a failing row does not hide the rows after it; the row's
        // text tells which one failed.
        const bool consumed = request(c.id, c.properties);
        EXPECT_EQ(consumed, c.consumed) << c.what;
        // Only the answers reach the recorder: the request was handed to the bridge, not broadcast.
        EXPECT_EQ(mRecorder->ids, c.answers) << c.what;
    }
    EXPECT_TRUE(mOpener.opened.empty()) << "nothing was allowed to leave the game";
    std::vector<std::string> kinds;
    // Pages are recorded even though none was opened. Only 1010 and 1037 add an entry, in table
    // order, so a new row that records a page must be added to the expected kinds too.
    for (const Pondle::PageRecord::Page& page : mController->getPageRecord().getPages())
        kinds.push_back(Pondle::PageRecord::kindName(page.kind));
    EXPECT_EQ(kinds, (std::vector<std::string>{"referral-store", "store"}))
        << "pages out of range are not recorded; the in-game page without an address goes nowhere";
    // The nested requests reached the downloads, which made the managers they needed.
    EXPECT_NE(mController->getDownloads()->voiceOverAssetManager(), nullptr);
    // The rows for 1135 and 1139 list no answers, so the managers are what shows here that their
    // nested requests had an effect.
    EXPECT_NE(mController->getDownloads()->iapAssetManager(), nullptr);
}

// Where the table compares only ids, this test reads the properties inside the answers, including
// those for odd input.
TEST_F(NativeMessageBridgeTest, TheAnswersCarryTheirValues)
{
    // Without this flag the sheet is refused, as in the table's row for 1060; with it the same
    // request must answer 1 below.
    Pondle::GameSettings::enabledFeatures[2] = true;
    // Only a "verbose" of 1 gives the long text. The value 2 gives the same "2.4" as no key at
    // all, so the presence of the key is not enough.
    const std::pair<Kelvane::PropertyList, std::string> versions[] = {
        {{}, "2.4"}, {with("verbose", 2), "2.4"}, {with("verbose", 1), "v2.4 BUILD 77 (2026-12-15)"}};
    for (const auto& version : versions)
    {
        request(1016, version.first);
        // Fatal, because the next line indexes the first answer and would read past the end if
        // there were none.
        ASSERT_EQ(mRecorder->ids, std::vector<int>{1017});
        EXPECT_EQ(mRecorder->properties[0]["version"].asString(), version.second);
    }
    // The build info and the version text travel as two properties of one answer, and the version
    // here has its own layout, with a line break before the date.
    request(1018, with("verbose", 1));
    EXPECT_EQ(mRecorder->properties[0]["buildInfo"].asString(), "linux");
    EXPECT_EQ(mRecorder->properties[0]["version"].asString(), "Version: 2.4 - PCL: 77\n2026-12-15");

    request(1133);
    EXPECT_EQ(mRecorder->properties[0]["CountryCode"].asString(), "US");
    request(1060);
    EXPECT_EQ(mRecorder->properties[0]["isAvailable"].asInt(), 1) << "this machine's share sheet, and the age allows";
    // The request is in bytes and the answer in units of 1024 * 1024 bytes: 1048576 / 1048576 =
    // 1.0.
    request(1149, with("downloadSize", 1048576));
    EXPECT_TRUE(mRecorder->properties[0]["isDownloadAvailable"].asBool());
    EXPECT_FLOAT_EQ(mRecorder->properties[0]["downloadSize"].asFloat(), 1.0f);
    // The lowest int has no positive counterpart, so it is the hardest case of a negative size. It
    // must be refused like the -1 in the table.
    request(1149, with("downloadSize", INT_MIN));
    EXPECT_FALSE(mRecorder->properties[0]["isDownloadAvailable"].asBool());
    // Text that cannot be read as a date still gets an answer, with an interval of 0.
    request(1164, with("gulloTime", "yesterday"));
    EXPECT_EQ(mRecorder->properties[0]["timeInterval"].asInt(), 0) << "not a date";
    // The request passes on without an answer, so its effect is read from the movie view: 480 - 40
    // = 440 high, with the width of 320 unchanged.
    request(1113, with("ShrinkHeight", 40.0f));
    EXPECT_FLOAT_EQ(mController->getMovieView().frame().height, 440.0f);
    EXPECT_FLOAT_EQ(mController->getMovieView().frame().width, 320.0f);
}

// The addresses are set after the boot and still take effect, so they are read when a page is
// requested and not at start-up.
TEST_F(NativeMessageBridgeTest, PagesOpenInTheDesktopsBrowserOnlyWhenAllowedAndOnlyWhereSet)
{
    ::setenv("PONDLE_CORPORATE_SITE", "http://127.0.0.1:9", 1);
    ::setenv("PONDLE_REDIRECT_BASE", "http://127.0.0.1:8", 1);
    ::setenv("PONDLE_SOCIAL_PAGE_APP_LINK", "social://page/1", 1);
    // The site is already set at this point, so an empty list can only come from the missing
    // permission. The same request is repeated below with the permission given.
    request(1026, with("URLName", 4));
    EXPECT_TRUE(mOpener.opened.empty()) << "off unless the setting allows it";

    ::setenv("PONDLE_OPEN_LINKS_IN_BROWSER", "1", 1);
    // Six requests follow and five addresses are expected, in request order; the missing one is
    // the help site, for which no address is set.
    request(1026, with("URLName", 4));
    request(1026, with("URLName", 5));
    request(1026, with("URLName", 0));
    request(1026, with("URLName", 6));
    request(1082, with("URLName", 1));
    request(1082, with("URLName", 3));
    // Comparing the whole list also catches an extra page or a changed order. The privacy page is
    // expected twice, since a repeated address is opened again.
    EXPECT_EQ(mOpener.opened, (std::vector<std::string>{
                                  "http://127.0.0.1:9/corporate/terms-appapp.html", "http://127.0.0.1:9/corporate/pp.html",
                                  "http://127.0.0.1:8/trv/fb", "http://127.0.0.1:8/trv/tw",
                                  "http://127.0.0.1:9/corporate/pp.html"}))
        << "an application link opens its redirect page; the unset help site opens nothing";
}

// Five requests make five entries, and each is checked twice: in the controller's memory and as
// one JSON line in the record file.
TEST_F(NativeMessageBridgeTest, EveryPageLandsInThePageRecordWithItsKindAndWhetherItOpened)
{
    ::setenv("PONDLE_CORPORATE_SITE", "http://127.0.0.1:9", 1);
    ::setenv("PONDLE_STORE_LINK", "market://details?id=other", 1);
    ::setenv("PONDLE_STORE_HOST", "https://127.0.0.1:6", 1);
    ::setenv("PONDLE_STORE_APP_ID", "42", 1);
    ::setenv("PONDLE_REFERRAL_BOOTSTRAP_URL", "http://127.0.0.1:5/mobilenetwork/referralstore/bootstrap/", 1);
    // Sent before the permission is set, so this page is recorded with opened false although its
    // address is an ordinary web address.
    request(1082, with("URLName", 3));
    ::setenv("PONDLE_OPEN_LINKS_IN_BROWSER", "1", 1);
    // Here the permission is given, but the "market:" address is not a web one, so it is recorded
    // and not opened.
    request(1037);
    request(1026, with("URLName", 3));
    request(1010);
    request(1082, with("URLName", 2));
    // TearDown does not know these names. Clearing them before the first assertion means that a
    // fatal failure below cannot leave them set for the next test.
    for (const char* name : {"PONDLE_STORE_LINK", "PONDLE_STORE_HOST", "PONDLE_STORE_APP_ID",
                             "PONDLE_REFERRAL_BOOTSTRAP_URL"})
        ::unsetenv(name);

    struct Expected
    {
        const char* kind;
        std::string address;
        bool opened;
    };
    // One row for each request above, in the same order. The first two are unopened for different
    // reasons, the permission and the scheme; the three true rows match the three addresses
    // counted at the end.
    const Expected expected[] = {
        {"in-game", "http://127.0.0.1:9/corporate/pp.html", false},
        {"store", "market://details?id=other", false},
        {"store", "https://127.0.0.1:6/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=42&onlyLatestVersion=true"
                  "&pageNumber=0&sortOrdering=1&type=Purple+Software", true},
        {"referral-store", "http://127.0.0.1:5/mobilenetwork/referralstore/bootstrap/", true},
        {"in-game", "http://127.0.0.1:9/corporate/terms-appapp.html", true},
    };
    const std::vector<Pondle::PageRecord::Page>& pages = mController->getPageRecord().getPages();
    // Fatal, because the loop runs over pages and uses the same index in expected.
    ASSERT_EQ(pages.size(), std::size(expected));
    // The file is read while the controller is still alive, so each entry must have been written
    // out when its page was requested and not at shutdown.
    std::ifstream file(mLibrary.file(Pondle::BriskoGameViewController::PAGE_RECORD_FILE));
    std::string line;
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        SCOPED_TRACE(expected[i].address);
        EXPECT_STREQ(Pondle::PageRecord::kindName(pages[i].kind), expected[i].kind);
        EXPECT_EQ(pages[i].address, expected[i].address);
        EXPECT_EQ(pages[i].opened, expected[i].opened) << "only web addresses, and only once allowed";
        ASSERT_TRUE(std::getline(file, line));
        // The last argument turns parse exceptions off: a line that is not JSON gives a discarded
        // value instead.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        EXPECT_EQ(entry.value("page", ""), expected[i].kind);
        EXPECT_EQ(entry.value("address", ""), expected[i].address);
        // The default is the opposite of the expected value, so a line without the "opened" key
        // fails instead of passing by chance.
        EXPECT_EQ(entry.value("opened", !expected[i].opened), expected[i].opened);
    }
    // The file must end here: a sixth line would mean that a page was written twice.
    EXPECT_FALSE(std::getline(file, line));
    EXPECT_EQ(mOpener.opened.size(), 3u) << "the store's own scheme never reaches the browser";
}

// Follows a share from the request to the post in memory, the line in the record file and the
// picture on disk, and then repeats it with no sheet available.
TEST_F(NativeMessageBridgeTest, TheShareSheetPostsIntoTheSocialRecordAndClosesDone)
{
    using Pondle::GameSettings;
    Pondle::SocialRecord* record = mController->getSocialRecord();
    ASSERT_NE(record, nullptr) << "the boot wires the record";
    GameSettings::enabledFeatures[2] = true;
    request(1060);
    EXPECT_EQ(mRecorder->properties.at(0)["isAvailable"].asInt(), 1);

    // "capture_screen" is tried in three forms: 1, 0 and left out. Only the 1 may attach a
    // picture.
    Kelvane::PropertyList captured = with("message", "Three stars!");
    captured.setValueForKey("capture_screen", Kelvane::Property(1));
    Kelvane::PropertyList uncaptured = with("message", "again");
    uncaptured.setValueForKey("capture_screen", Kelvane::Property(0));
    // With the scissor test on, the clear would fill only its rectangle and the rest of the frame
    // would keep the old picture.
    Kelvane::gl().Disable(GL_SCISSOR_TEST);
    // This colour comes back from the PNG as the bytes 255, 0, 255, 255, which no blank black or
    // white picture would give.
    Kelvane::gl().ClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    Kelvane::gl().Clear(GL_COLOR_BUFFER_BIT);
    // Nothing may draw between the clear and this request, because the capture takes the frame as
    // it stands.
    EXPECT_FALSE(request(1066, captured));
    EXPECT_EQ(mRecorder->ids, std::vector<int>{1067}) << "the sheet closed done";
    EXPECT_FALSE(request(1066, uncaptured));
    EXPECT_FALSE(request(1066, with("message", "plain")));
    // After three shares the open and capture flags must be down again and the game running.
    EXPECT_FALSE(GameSettings::twitterOpen);
    EXPECT_FALSE(GameSettings::isTakingScreenShot);
    EXPECT_TRUE(mController->isAnimating());
    EXPECT_EQ(mController->screenShotWidth(), 320) << "a share without a capture keeps the previous one";

    const std::vector<Pondle::SocialRecord::Post>& posts = record->getPosts();
    ASSERT_EQ(posts.size(), 3u);
    // The expected status and picture size of each post. An empty size stands for a post with no
    // picture keys at all.
    const std::pair<std::string, std::string> statuses[] = {{"Three stars!", "320x480"}, {"again", ""}, {"plain", ""}};
    std::ifstream file(mLibrary.file(Pondle::BriskoGameViewController::SOCIAL_RECORD_FILE));
    for (std::size_t i = 0; i < posts.size(); ++i)
    {
        const Pondle::SocialNetworkClient::Parameters& parameters = posts[i].parameters;
        EXPECT_EQ(posts[i].service, Pondle::SocialRecord::MICROBLOG_SERVICE);
        EXPECT_EQ(parameters.at("status"), statuses[i].first);
        // at() throws on a missing key, so count() is asked first and a missing size is compared
        // as empty text.
        EXPECT_EQ(parameters.count("pictureSize") ? parameters.at("pictureSize") : "", statuses[i].second);
        EXPECT_EQ(parameters.count("picture"), statuses[i].second.empty() ? 0u : 1u);
        std::string line;
        ASSERT_TRUE(std::getline(file, line));
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        EXPECT_EQ(entry["parameters"].value("status", ""), statuses[i].first) << line;
        EXPECT_EQ(entry["parameters"].value("picture", ""), parameters.count("picture") ? parameters.at("picture") : "");
    }

    // The shared picture is the captured frame, a PNG beside the record.
    const std::string name = posts[0].parameters.at("picture");
    // The record holds a bare file name without a folder, which is why the test looks it up in the
    // library folder itself.
    EXPECT_EQ(name.find('/'), std::string::npos);
    std::string png;
    // The read is limited to 1 << 20 = 1048576 bytes.
    ASSERT_TRUE(VANT::readFileBounded(mLibrary.file(name), 1u << 20, png)) << name;
    int width = 0;
    int height = 0;
    const char* reason = nullptr;
    unsigned char* decoded = Kelvane::decodeCommonImage(reinterpret_cast<const unsigned char*>(png.data()), png.size(),
                                                        0, width, height, reason);
    ASSERT_NE(decoded, nullptr) << reason;
    // Fatal, because the copy below takes 320 * 480 * 4 = 614400 bytes and would run past the end
    // of a smaller picture.
    ASSERT_EQ(std::make_pair(width, height), std::make_pair(320, 480));
    // The decoder's buffer must go back through freeCommonImage, so the pixels are copied out
    // first and compared afterwards.
    const std::vector<unsigned char> picture(decoded, decoded + 320 * 480 * 4);
    Kelvane::freeCommonImage(decoded);
    EXPECT_EQ(std::vector<int>(picture.begin(), picture.begin() + 4), (std::vector<int>{255, 0, 255, 255}));
    EXPECT_TRUE(picture == mController->getUIImageFromScreen()) << "the frame as it was shared";

    // Without a sheet the request is answered at once and nothing is posted.
    mController->twitterAvailable = false;
    // The feature flag is still on, so the 0 comes from twitterAvailable alone.
    request(1060);
    EXPECT_EQ(mRecorder->properties.at(0)["isAvailable"].asInt(), 0) << "whatever the age allows";
    EXPECT_FALSE(request(1066, with("message", "lost")));
    // The closing answer is sent even when no sheet was shown, so the game is not left waiting for
    // it.
    EXPECT_EQ(mRecorder->ids, std::vector<int>{1067});
    EXPECT_EQ(record->getPosts().size(), 3u);
}

// Logs in, gets the publish permission, posts an action and then a feed message, checking after
// each post that memory and file agree.
TEST_F(NativeMessageBridgeTest, ASocialPostFromPlayLandsInTheRecord)
{
    Pondle::GameSettings::enabledFeatures[3] = true;
    request(1072);
    // Logging in is answered with 1071, the same id that the table expects for the login state
    // request 1070.
    ASSERT_EQ(mRecorder->ids, std::vector<int>{1071});
    EXPECT_EQ(mRecorder->properties[0]["isLoggedIn"].asInt(), 1) << "the local player logs in";
    request(1075);
    EXPECT_EQ(mRecorder->properties.at(0)["hasPublishPermissions"].asInt(), 1);
    Kelvane::PropertyList action;
    // All four keys have to be there: the table shows that 1109 with only "ActionType" is consumed
    // and does nothing.
    for (const char* key : {"ActionType", "ObjectType", "ObjectId", "Locale"})
        action.setValueForKey(key, Kelvane::Property(std::string("beat")));
    action.setValueForKey("ObjectType", Kelvane::Property(std::string("level")));
    EXPECT_TRUE(request(1109, action));
    // A reference and not a copy, so the second post further down shows up through it.
    const std::vector<Pondle::SocialRecord::Post>& posts = mController->getSocialRecord()->getPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].service, Pondle::SocialRecord::SOCIAL_SERVICE);
    EXPECT_NE(posts[0].graphPath.find(":beat"), std::string::npos) << posts[0].graphPath;
    std::ifstream file(mLibrary.file(Pondle::BriskoGameViewController::SOCIAL_RECORD_FILE));
    std::string line;
    // Reading stops at the line break and not at the end of the file, so the same stream can go on
    // to the line that the next post adds.
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(nlohmann::json::parse(line, nullptr, false).value("graphPath", ""), posts[0].graphPath);

    // The level grid's share through the feed dialog lands there too, with the caption the game wrote.
    EXPECT_FALSE(request(1079, with("message", "All three stars")));
    // The table sends the same 1079 while logged out and it passes on; here the login makes it a
    // post, and it still passes on.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].graphPath, Pondle::SocialRecord::FEED_PATH);
    EXPECT_EQ(posts[1].parameters.at("caption"), "All three stars");
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(nlohmann::json::parse(line, nullptr, false)["parameters"].value("caption", ""), "All three stars");
}

// Takes the stored age through three states, no row, 12 and 13, and counts the push registrations
// on the way.
TEST_F(NativeMessageBridgeTest, TheAgeGateSetsTheFeaturesByTheStoredAgeAndPassesTheChangeOn)
{
    using Pondle::GameSettings;
    // No row: the age is unknown and the features stay.
    const int save = Pondle::PondleGame::SAVE_DATABASE_KEY;
    // The row is renamed and not deleted, so it can be put back below. The new value comes before
    // the condition.
    ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(save, "PlayerData", "EventName = 'EDOB-aside'", "EventName = 'EDOB'"));
    ASSERT_FALSE(Pondle::SaveKeys::hasEvent(PondleConstants::PDE_EDOB));
    // Both values are set so that a change would show: the age must drop from 20 to 0, while the
    // feature must stay on.
    GameSettings::currentAge = 20;
    GameSettings::enabledFeatures[1] = true;
    request(1190);
    EXPECT_EQ(GameSettings::currentAge, 0);
    EXPECT_TRUE(GameSettings::enabledFeatures[1]) << "no row changes no feature";
    ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(save, "PlayerData", "EventName = 'EDOB'", "EventName = 'EDOB-aside'"));

    Pondle::RemoteNotifications& push = mController->getRemoteNotifications();
    // The last age below the limit. Feature 1 was on until now, so this also shows that features
    // are switched off and not only left off.
    Pondle::SaveKeys::setEventValue(PondleConstants::PDE_EDOB, 12);
    request(1190);
    EXPECT_EQ(GameSettings::currentAge, 12);
    EXPECT_TRUE(GameSettings::enabledFeatures[0]);
    for (int feature = 1; feature <= 4; ++feature)
        EXPECT_FALSE(GameSettings::enabledFeatures[feature]) << feature;
    EXPECT_EQ(push.registrations(), 0);

    // The first age at the limit: all five features come on.
    Pondle::SaveKeys::setEventValue(PondleConstants::PDE_EDOB, 13);
    request(1190);
    for (int feature = 0; feature <= 4; ++feature)
        EXPECT_TRUE(GameSettings::enabledFeatures[feature]) << feature;
    EXPECT_EQ(push.registrations(), 1) << "12 to 13 crosses the limit: push registration";
    // The whole mask is compared, so asking for a further type would fail as well.
    EXPECT_EQ(push.enabledRemoteNotificationTypes(), Pondle::RemoteNotifications::TYPE_ALERT | Pondle::RemoteNotifications::TYPE_SOUND);

    // A registration that was started but not confirmed does not count, so this request starts
    // another and the count goes from 1 to 2.
    request(1022);
    EXPECT_EQ(push.registrations(), 2) << "allowed and not registered yet";
    // The test delivers the registration reply itself. From here on the flag holds back further
    // registrations, while 1022 is still answered with 1023.
    mController->didRegisterForRemoteNotifications({0x0a, 0xff});
    EXPECT_TRUE(mController->hasRegisteredForPush);
    request(1022);
    EXPECT_EQ(push.registrations(), 2) << "registered already";
    EXPECT_EQ(mRecorder->ids, std::vector<int>{1023});
}
