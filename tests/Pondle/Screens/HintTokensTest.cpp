// The hint tokens on a copy of the generated save database (counts, spending, the cloud text and its one
// adoption) and the hint dialogue that spends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AtlasImages.h"
#include "MenuScreenBench.h"
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/TextTableFormat.h>
#include <Pondle/Core/CurrencySystem.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/LevelSkipper.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Hints.h>

using Pondle::CurrencySystem;
using PondleTest::MenuScreenFixture;

namespace
{
    // Kept as a plain int so it goes to the same calls as the literal 1, which the first test uses
    // as a type that does not exist.
    const int HINTS = CurrencySystem::CT_HintTokens;

    // Sums the rows of that name in the database itself, past any CurrencySystem, so a test can
    // compare the stored count with the cached one. With one row per name the sum is that row's
    // value.
    int playerValue(const std::string& name)
    {
        return Kelvane::DatabaseManager::sumColAsInt(PondleConstants::SaveDatabaseKey, "EventValue", "PlayerData",
                                                     "EventName = ?", {Kelvane::DatabaseValue(name)});
    }

    // Binds value to the first placeholder and name to the second. A CurrencySystem that is
    // already initialised is not told, so its cached count goes stale; the first test relies on
    // that.
    void setPlayerValue(const std::string& name, int value)
    {
        Kelvane::DatabaseManager::updateEntry(PondleConstants::SaveDatabaseKey, "PlayerData", "EventValue = ?",
                                              "EventName = ?", {Kelvane::DatabaseValue(value), Kelvane::DatabaseValue(name)});
    }

    /// Counts the token broadcasts.
    class TokenRequests : public Kelvane::MessageReceiver
    {
    public:
        TokenRequests() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == Pondle::MID_UseHintToken)
                ++count;
            // The message is reported as not consumed: this receiver only counts.
            return false;
        }
        int count = 0;
    };

    /// A pause overlay that writes down its skips.
    class SkippingOverlay : public Pondle::RWScreen, public Pondle::LevelSkipper
    {
    public:
        // Carries the pause overlay's screen type, which is the "529" that stackText() shows once
        // the dialogue above it has gone.
        SkippingOverlay() : RWScreen(Pondle::ST_MENU_OVERLAY) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        void skipLevel() override { ++skips; }
        int skips = 0;
    };

    // The action result given to handleEvent() in place of a real touch. The tests pass it with a
    // null widget, so only the button id tells the dialogue what was pressed.
    Kelvane::Widget::WidgetActionRet pressed()
    {
        Kelvane::Widget::WidgetActionRet ret;
        ret.valBool = true;
        return ret;
    }

    class HintTokensTest : public MenuScreenFixture
    {
    protected:
        void TearDown() override
        {
            // The dialogue tests fill this static counter from their own database copy. A fresh
            // object keeps one test's count from reaching the next.
            Pondle::GameSettings::currency = CurrencySystem();
            MenuScreenFixture::TearDown();
        }
        // Separate from GameSettings::currency and not initialised here, so that each test can
        // change rows before it calls init().
        CurrencySystem tokens;
    };
}

TEST_F(HintTokensTest, TheSaveDatabaseStartsWithThreeTokensThatSpendDownToZero)
{
    tokens.init();
    EXPECT_EQ(3, tokens.getCount(HINTS));
    EXPECT_FALSE(tokens.shouldSync());
    EXPECT_EQ("H:3;", tokens.serialize());
    // Starting from 3, the fourth spend finds 0 and leaves 0. The count never goes to -1, and the
    // call still returns true.
    for (int expected : {2, 1, 0, 0})
    {
        EXPECT_TRUE(tokens.decreaseCount(HINTS)); // spending always lets the hint through
        EXPECT_EQ(expected, playerValue("HintCurrency"));
        EXPECT_EQ(expected, tokens.getCount(HINTS));
    }
    // The order of these three checks matters: spending makes a sync due, and serialize() is what
    // clears that again.
    EXPECT_TRUE(tokens.shouldSync());
    EXPECT_EQ("H:0;", tokens.serialize());
    EXPECT_FALSE(tokens.shouldSync());
    // The database is the authority: a count changed under the counter is what spending starts from.
    setPlayerValue("HintCurrency", 5);
    // The cached count is 0 and the row holds 5. A spend from the cache would stay at 0; the
    // expected 4 proves that the row was read first.
    EXPECT_TRUE(tokens.decreaseCount(HINTS));
    EXPECT_EQ(4, playerValue("HintCurrency"));
    // Only one type exists.
    EXPECT_EQ(-1, tokens.getCount(1));
    // An unknown type reads as -1, which keeps it apart from 0, a known type with no tokens left.
    // Spending it is the case that returns false.
    EXPECT_EQ(-1, tokens.getCountFromDB(1));
    EXPECT_FALSE(tokens.decreaseCount(1));
}

TEST_F(HintTokensTest, TheCloudCountIsAdoptedOnceAndRecordedEveryTime)
{
    // Written before init(), so that the cache and the row both start at 2, below the remote 5.
    setPlayerValue("HintCurrency", 2);
    tokens.init();
    // Adoption changes three things together: the cached count, the stored count, and the
    // HintCurrencySet row, whose 1 stops later remote counts from being taken.
    EXPECT_TRUE(tokens.deserialize("H:5;"));
    EXPECT_EQ(5, tokens.getCount(HINTS));
    EXPECT_EQ(5, playerValue("HintCurrency"));
    EXPECT_EQ(1, playerValue("HintCurrencySet"));
    // Later remote counts are recorded as synchronised but no longer raise the local count.
    EXPECT_TRUE(tokens.deserialize("H:9;"));
    // The first "H:9;" returns true although the local count stays 5, and the second returns
    // false. The result therefore tells whether the recorded remote count changed, not whether
    // tokens were gained.
    EXPECT_EQ(5, tokens.getCount(HINTS));
    EXPECT_TRUE(tokens.shouldSync());
    EXPECT_FALSE(tokens.deserialize("H:9;"));
    // Other keys, pieces without one ":" and text that is no number change nothing.
    const struct
    {
        const char* text;
        bool changed;
    } table[] = {{"X:4;H;", false}, {"H:9:1;", false}, {"", false}, {"H:x;", true}, {"H:99999999999999;", true}};
    // The rows run on one object, so each starts from the remote count the row before it left.
    // Even for the rows that return true, the local count must still be 5 afterwards.
    for (const auto& row : table)
        EXPECT_EQ(row.changed, tokens.deserialize(row.text)) << row.text;
    EXPECT_EQ(5, playerValue("HintCurrency"));
    EXPECT_EQ("H:5;", tokens.serialize());
}

TEST_F(HintTokensTest, WithoutTheAdoptionRowARemoteCountIsNeverTaken)
{
    // Adoption needs the HintCurrencySet row to exist. With it gone, "H:8;" is still reported as a
    // change, but the 3 tokens stay.
    execute("DELETE FROM PlayerData WHERE EventName = 'HintCurrencySet'");
    tokens.init();
    EXPECT_TRUE(tokens.deserialize("H:8;"));
    EXPECT_EQ(3, tokens.getCount(HINTS));
    execute("DELETE FROM PlayerData WHERE EventName = 'HintCurrency'");
    // A missing count row reads as 0, not as the -1 of an unknown type. The cache still holds 3
    // here, so "H:0;" after the spend shows again that spending starts from the database.
    EXPECT_EQ(0, tokens.getCountFromDB(HINTS));
    EXPECT_TRUE(tokens.decreaseCount(HINTS));
    EXPECT_EQ("H:0;", tokens.serialize());
}

TEST(HintDialogueText, OnlyTheFirstIntegerPlaceholderIsFilled)
{
    const struct
    {
        const char* text;
        const char* shown;
    } table[] = {{"Use %d token?", "Use 1 token?"}, {"%i", "1"},          {"%s and %n %d", "%s and %n 1"},
                 {"100%% sure %d", "100%% sure 1"},  {"no number", "no number"}, {"ends with %", "ends with %"},
                 {"%d %d", "1 %d"}};
    // Everything but the first %d or %i must come through unchanged: "%%" stays two characters, %s
    // and %n stay as text, and a lone % at the very end has no letter after it to look at.
    for (const auto& row : table)
        EXPECT_EQ(row.shown, Pondle::TextTableFormat::fillNumber(row.text, 1)) << row.text;
}

TEST_F(HintTokensTest, TheDialogueShowsTheCountAndSpendsThroughItsBroadcast)
{
    // The dialogue reads the shared counter, not the fixture's tokens, so this is the one to load.
    Pondle::GameSettings::currency.init();
    // A text-table entry with more conversions than the dialogue gives: only the count is filled in.
    const auto savedTexts = Kelvane::TextManager::mDictionary;
    // The entry must be in place before the push, because the dialogue fills its label while it is
    // being entered. The dictionary is static, hence the saved copy.
    Kelvane::TextManager::mDictionary[Kelvane::TextManager::mCurrentLanguage]["HINT_UNLOCK_MSG"] =
        "Spend %d token %s%n?";
    TokenRequests requests;
    Kelvane::PropertyList properties;
    properties.setValueForKey("UnlockStep", Kelvane::Property(true));
    auto* dialogue = dynamic_cast<Pondle::Screen_Hints*>(push(Pondle::ST_HINTS, properties));
    ASSERT_NE(nullptr, dialogue);
    ASSERT_TRUE(dialogue->isActive());
    // Without "SkipButton" in the properties the button is not merely hidden: looking up its
    // widget gives null.
    EXPECT_FALSE(dialogue->hasSkipButton());
    EXPECT_EQ(nullptr, widgetOf(dialogue, Pondle::Screen_Hints::W_SKIP_LEVEL));
    EXPECT_EQ("3", dynamic_cast<Kelvane::Widget_Label*>(widgetOf(dialogue, 100))->mText);
    const std::string message = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(dialogue, 110))->mText;
    EXPECT_EQ("Spend 1 token %s%n?", message);
    Kelvane::TextManager::mDictionary = savedTexts;
    EXPECT_EQ("page_view location=Screen_Hints", game.eventText(game.events.size() - 1, {"location"}));

    dialogue->handleEvent(Pondle::Screen_Hints::W_USE_TOKEN, pressed(), nullptr);
    EXPECT_EQ(1, requests.count);
    // The press only queues the pop. The dialogue leaves the stack in the next frame, which is why
    // frames(1) comes before the stack is checked.
    EXPECT_EQ("pop", queueText());
    frames(1);
    EXPECT_EQ("", stackText());
}

// The question wraps onto lines of its label rather than shrinking to one line across it.
TEST_F(HintTokensTest, TheDialoguesQuestionWrapsToFitItsLabelAtAReadableSize)
{
    const auto savedTexts = Kelvane::TextManager::mDictionary;
    Kelvane::TextManager::mDictionary[Kelvane::TextManager::mCurrentLanguage]["HINT_UNLOCK_MSG"] =
        "Use %d hint token to see how this level is solved?";
    Kelvane::PropertyList properties;
    properties.setValueForKey("UnlockStep", Kelvane::Property(true));
    auto* dialogue = dynamic_cast<Pondle::Screen_Hints*>(push(Pondle::ST_HINTS, properties));
    // Put back before the first assertion, so a failure below cannot leave the changed text
    // behind. The label already has its own text by now.
    Kelvane::TextManager::mDictionary = savedTexts;
    ASSERT_NE(nullptr, dialogue);
    const auto* message = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(dialogue, 110));
    ASSERT_NE(nullptr, message);
    // Wrapping shows in the label's text itself, as inserted line breaks.
    ASSERT_NE(std::string::npos, message->mText.find('\n')) << message->mText;
    const Kelvane::Vector2 size = message->getSize();
    // The scale at which the whole question would just fill the label's width on one line. If the
    // label were 200 wide and the text measured 500 at scale 1, this would be 0.4, and the wrapped
    // text would have to be drawn above 0.6.
    const float oneLineScale =
        size.x / message->mFont->measureString("Use 1 hint token to see how this level is solved?", 1.0f).x;
    EXPECT_GT(message->mTextScale, 1.5f * oneLineScale);
    // mTextSize is measured before scaling, so both sides are multiplied by the scale before they
    // are compared with the label.
    EXPECT_LE(message->mTextSize.y * message->mTextScale, size.y);
    EXPECT_LE(message->mTextSize.x * message->mTextScale, size.x * 1.05f); // a blank ends each wrapped line
}

// Drawn headless: the panel lies over the dimmed level, undimmed itself, and its buttons lie on it, each button
// inside the panel and at the size the layout gives it.
TEST_F(HintTokensTest, TheDialoguesButtonsAreDrawnOverItsPanel)
{
    PondleTest::loadAtlasAfresh("/Pondle/Textures/ui_atlas.imagelist",
                                {"/Pondle/Textures/panel.png", "/Pondle/Textures/btn_wide.png",
                                 "/Pondle/Textures/btn_wide_blue.png", "/Pondle/Textures/btn_back.png"});
    Kelvane::PropertyList properties;
    properties.setValueForKey("UnlockStep", Kelvane::Property(true));
    auto* dialogue = dynamic_cast<Pondle::Screen_Hints*>(push(Pondle::ST_HINTS, properties));
    ASSERT_NE(nullptr, dialogue);
    // Black adds nothing to the colour sum checked below, so an undrawn panel would give 0 and
    // fail.
    clear(Kelvane::Color(0, 0, 0, 255));
    dialogue->draw(1);
    const Kelvane::Widget* panel = widgetOf(dialogue, 20);
    const Kelvane::Vector2 panelCentre = panel->getWorldPosition2D();
    const Kelvane::Vector2 panelHalf = panel->getSize() * 0.5f;
    // Samples a tenth of the panel's width in from its left edge. With a centre of 160 and a half
    // width of 100, the panel starts at 60 and the sample lies at 80.
    const Kelvane::Color inside = pixelAt(int(panelCentre.x - 0.8f * panelHalf.x), int(panelCentre.y));
    // Full white is 765, so 600 asks for an average of over 200 a channel.
    EXPECT_GT(inside.r + inside.g + inside.b, 600) << "the panel is not dimmed";
    for (int id : {Pondle::Screen_Hints::W_USE_TOKEN, Pondle::Screen_Hints::W_CLOSE})
    {
        SCOPED_TRACE(id);
        const Kelvane::Widget* button = widgetOf(dialogue, id);
        const Kelvane::Vector2 centre = button->getWorldPosition2D();
        const Kelvane::Vector2 half = button->getSize() * 0.5f;
        EXPECT_LT(half.y, 0.5f * half.x) << "a wide button stays wide";
        EXPECT_LT(centre.y + half.y, panelCentre.y + panelHalf.y) << "the button stays on the panel";
        // Left of the caption, inside the button's face: the button's own colour, not the cream panel.
        const Kelvane::Color face = pixelAt(int(centre.x - 0.8f * half.x), int(centre.y));
        EXPECT_FALSE(PondleTest::sameColor(inside, face));
    }
}

// Opened by the pause menu's Skip: the question asks about skipping first, and the skip button skips only
// through the pause overlay.
TEST_F(HintTokensTest, TheSkipButtonSkipsOnlyThroughThePauseOverlay)
{
    Kelvane::PropertyList properties;
    properties.setValueForKey("UnlockStep", Kelvane::Property(true));
    properties.setValueForKey("SkipButton", Kelvane::Property(true));
    const auto savedTexts = Kelvane::TextManager::mDictionary;
    auto& texts = Kelvane::TextManager::mDictionary[Kelvane::TextManager::mCurrentLanguage];
    // Both questions are set, with different wording, so the label shows which of the two was
    // chosen.
    texts["HINT_UNLOCK_MSG"] = "Use %d token?";
    texts["HINT_SKIP_MSG"] = "Skip, or use %d token?";
    auto* dialogue = dynamic_cast<Pondle::Screen_Hints*>(push(Pondle::ST_HINTS, properties));
    Kelvane::TextManager::mDictionary = savedTexts;
    ASSERT_NE(nullptr, dialogue);
    ASSERT_NE(nullptr, widgetOf(dialogue, Pondle::Screen_Hints::W_SKIP_LEVEL));
    EXPECT_EQ("Skip, or use 1 token?", dynamic_cast<Kelvane::Widget_Label*>(widgetOf(dialogue, 110))->mText);
    // Without the pause overlay the skip button does nothing and the dialogue stays.
    dialogue->handleEvent(Pondle::Screen_Hints::W_SKIP_LEVEL, pressed(), nullptr);
    // Both checks are needed: nothing is queued, and the dialogue is still the only screen on the
    // stack.
    EXPECT_EQ("", queueText());
    EXPECT_EQ("552", stackText());

    resetScreens();
    auto* overlay = new SkippingOverlay();
    // Placed on the stack directly, with no queued operation, so the queue read below holds only
    // what the dialogue adds.
    Kelvane::ScreenManager::mScreenStack.push_back(overlay);
    dialogue = dynamic_cast<Pondle::Screen_Hints*>(push(Pondle::ST_HINTS, properties));
    ASSERT_NE(nullptr, dialogue);
    dialogue->handleEvent(Pondle::Screen_Hints::W_SKIP_LEVEL, pressed(), nullptr);
    // One press reaches the overlay once and also closes the dialogue, leaving the overlay alone
    // on the stack.
    EXPECT_EQ(1, overlay->skips);
    EXPECT_EQ("pop", queueText());
    frames(1);
    EXPECT_EQ("529", stackText());

    // The back key closes the dialogue once.
    dialogue = dynamic_cast<Pondle::Screen_Hints*>(push(Pondle::ST_HINTS, properties));
    // A second pop would take the overlay beneath as well, so the second press must queue nothing.
    dialogue->backKeyPressed();
    dialogue->backKeyPressed();
    EXPECT_EQ("pop", queueText());
}
