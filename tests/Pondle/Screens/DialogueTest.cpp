// The modal dialogue on the generated content: its answers by type and button, the once-only back key, the
// layouts it shows per type, a layout that fails to load, the hub it pauses, and its drawing.
#include <Pondle/Screens/Screen_Dialogue.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "LogCapture.h"
#include "MenuScreenBench.h"

using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::Screen_Dialogue;

namespace PondleTest
{
    // Opens the modal dialogue on the real screen stack and checks what it answers, shows, pauses
    // and draws. open() pushes it with its properties, press() or the back key acts on it, and
    // frames() then lets the closing fade run out before a result is read. Answers come from the
    // requests recorded in platform, and the rest from the stack, the queue and the widgets. The
    // widget lookups search the top screen, so they are of use only while the dialogue is there.
    class DialogueScreenTest : public MenuScreenFixture
    {
    protected:
        // The static_cast checks nothing, so ST_DIALOGUE has to create a Screen_Dialogue; a null
        // from push() stays null.
        Screen_Dialogue* open(int type, PropertyList properties = PropertyList())
        {
            properties.setValueForKey("DialogueType", Property(type));
            return static_cast<Screen_Dialogue*>(push(Pondle::ST_DIALOGUE, properties));
        }
        // Calls the handler directly, without pointer input, so a test needs no button position.
        // The sender is null and the id alone tells the buttons apart.
        static void press(Screen_Dialogue* dialogue, int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            dialogue->handleEvent(id, ret, nullptr);
        }
        // Gives null when the id belongs to a widget of another type. The tests use the result
        // unchecked, so pass only ids that are push buttons in the layout.
        Kelvane::Widget_PushButton* button(int id) const
        {
            return dynamic_cast<Kelvane::Widget_PushButton*>(widgetOf(ScreenManager::peekTop(), id));
        }
        Kelvane::Widget_Label* label(int id) const
        {
            return dynamic_cast<Kelvane::Widget_Label*>(widgetOf(ScreenManager::peekTop(), id));
        }
        /// "id:ID" of every dialogue answer received so far.
        std::string answers() const
        {
            std::string text;
            // Answers are joined in recorded order, so a dialogue that answered twice would read
            // "1015:42 1015:42" and fail against the single expected answer.
            for (const PlatformAnswerer::Request& request : platform.mRequests)
                if (request.id == 1013 || request.id == 1014 || request.id == 1015 || request.id == 1066)
                    text += (text.empty() ? "" : " ") + std::to_string(request.id) + ":" +
                            request.properties.getValueForKey("ID")->asString();
            return text;
        }
    };
}

using PondleTest::DialogueScreenTest;

// One answer per dialogue, whatever is pressed and however often; back on types 4 and 5 does nothing (and stays
// usable); a type without buttons still closes on back.
TEST_F(DialogueScreenTest, AnswersOncePerDialogueByTypeAndAction)
{
    struct Case
    {
        int type;
        std::vector<int> actions; ///< widget ids, 0 for the back key
        std::string answer;       ///< "" for none
    };
    // The rows with two actions hold the finer rules. On type 2, 300 followed by 310 gives 1014
    // alone, so a press is not answered at once and a later one replaces it. On type 5, back after
    // 310 changes nothing. On type 4, back is ignored and 320 still answers.
    const Case cases[] = {
        {0, {0}, "1015:42"},           {1, {0}, "1015:42"},       {2, {0, 0}, "1014:42"},
        {3, {0}, "1015:42"},           {4, {0, 0}, ""},           {5, {0}, ""},
        {7, {0}, "1015:42"},           {2, {300}, "1013:42"},     {2, {310}, "1014:42"},
        {0, {320}, "1015:42"},         {4, {400}, "1013:42"},     {4, {410}, "1066:42"},
        {4, {0, 320}, "1015:42"},      {2, {300, 310}, "1014:42"}, {5, {310, 0}, "1014:42"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " first action " << c.actions[0]);
        // answers() reads the whole list, so without this the previous row's answer would show up
        // in this one.
        platform.mRequests.clear();
        PropertyList properties;
        properties.setValueForKey("ID", Property(42));
        Screen_Dialogue* dialogue = open(c.type, properties);
        frames(10);
        for (int action : c.actions)
        {
            if (action == 0)
                dialogue->backKeyPressed();
            else
                press(dialogue, action);
            // Three frames are too few for the dialogue to finish closing, so a second action
            // still reaches a live object through the same pointer.
            frames(3);
        }
        // Long enough for the fade to end and the dialogue to leave the stack. A row without an
        // answer must still find it there, as 509.
        frames(40);
        EXPECT_EQ(answers(), c.answer);
        EXPECT_EQ(stackText(), c.answer.empty() ? "509" : "");
        // Rows without an answer leave their dialogue open, and it would lie under the next one.
        resetScreens();
    }
}

// The message is put together as header, dash, body and tag. No header is passed here, so it
// starts with the dash.
TEST_F(DialogueScreenTest, TweetAnswerCarriesHeaderBodyAndTagAndAbsentIdIsMinusOne)
{
    PropertyList properties;
    properties.setValueForKey("Body", Property("I filled the pond"));
    press(open(4, properties), 410);
    frames(40);
    const auto tweets = messagesWithId(1066);
    // Fatal on a mismatch, because the lines below index the first element.
    ASSERT_EQ(tweets.size(), 1u);
    EXPECT_EQ(tweets[0].properties.getValueForKey("message")->asString(), "-I filled the pond #TRV");
    EXPECT_EQ(tweets[0].properties.getValueForKey("ID")->asInt(), -1);
    EXPECT_FALSE(tweets[0].properties.keyExists("capture_screen"));
}

TEST_F(DialogueScreenTest, ShowsTheButtonsAndTextsOfItsType)
{
    using Kelvane::TextManager;
    PropertyList two;
    two.setValueForKey("YesText", Property(""));
    two.setValueForKey("NoText", Property("Later"));
    two.setValueForKey("Body", Property("Only a body"));
    open(2, two);
    EXPECT_TRUE(button(300)->isVisible());
    EXPECT_EQ(button(300)->mText, TextManager::getString("YES"));
    EXPECT_EQ(button(310)->mText, "Later");
    EXPECT_FALSE(button(320)->isVisible());
    EXPECT_EQ(label(100)->mText, "");
    EXPECT_TRUE(label(110)->isVisible());
    // Looks for a fragment only, so the check does not depend on how the label breaks the text
    // into lines.
    EXPECT_NE(label(110)->mText.find("body"), std::string::npos);
    resetScreens();

    // Without texts the labels keep the layout's; type 5 captions OK and SETTINGS.
    open(5);
    EXPECT_EQ(button(300)->mText, TextManager::getString("OK"));
    EXPECT_EQ(button(310)->mText, TextManager::getString("SETTINGS"));
    EXPECT_FALSE(button(320)->isVisible());
    resetScreens();

    // Type 4 without the tweet button: the share button takes its place and the row is centred on OK's place.
    PropertyList share;
    share.setValueForKey("NoTwitter", Property(1));
    open(4, share);
    // The buttons slide in on opening, so their positions are measured after that has ended.
    frames(40);
    EXPECT_FALSE(button(410)->isVisible());
    EXPECT_TRUE(button(400)->isVisible());
    // Positions are centres, so half a width leads to the outer edge. Buttons 100 wide at x 200
    // and 320 would span 150 to 370, with the row's middle at 260.
    const float left = button(320)->getWorldPosition2D().x - 0.5f * button(320)->getSize().x;
    const float right = button(400)->getWorldPosition2D().x + 0.5f * button(400)->getSize().x;
    EXPECT_NEAR(0.5f * (left + right), 0.5f * float(WIDTH), 0.5f);
    resetScreens();

    // Type 3 lifts yes and no one button height above the rate-later button.
    open(3);
    frames(40);
    EXPECT_EQ(button(320)->mText, TextManager::getString("RATE_LATER"));
    // y grows downwards, so the higher button has the smaller value. At a height of 60 the centres
    // lie 63 apart, which leaves a gap of 3 between buttons of equal height.
    EXPECT_NEAR(button(320)->getLocalPosition2D().y - button(300)->getLocalPosition2D().y,
                1.05f * button(300)->getSize().y, 0.5f);
    EXPECT_FLOAT_EQ(button(300)->getLocalPosition2D().y, button(310)->getLocalPosition2D().y);
}

TEST_F(DialogueScreenTest, OpeningFadeSlidesTheButtonsInAndGrowsThePanel)
{
    Screen_Dialogue* dialogue = open(2);
    ASSERT_TRUE(dialogue->isSetUp());
    // A frame of zero length applies the starting layout without moving the fade on.
    frames(1, 0.0f);
    // At the start the yes button waits off the left edge and the backdrop is clear.
    EXPECT_LT(button(300)->getLocalPosition2D().x, 0.0f);
    EXPECT_EQ(label(10)->mBGColor.a, 0);
    frames(1, 0.25f);
    EXPECT_GT(label(10)->mBGColor.a, 0);
    // Both bounds are strict, so a backdrop that switched at once from clear to opaque would fail.
    EXPECT_LT(label(10)->mBGColor.a, 255);
    // Adds a full second to the 0.25 s already run, which takes the fade to its end, where its
    // timer reads 0.
    frames(20, 0.05f);
    EXPECT_EQ(label(10)->mBGColor.a, 255);
    EXPECT_NEAR(button(300)->getLocalPosition2D().x, 0.3f * float(WIDTH), 0.5f);
    EXPECT_NEAR(widgetOf(dialogue, 20)->mBaseSize.x, 0.85f * float(WIDTH), 0.5f);
    EXPECT_EQ(dialogue->fade().timer(), 0.0f);
}

TEST_F(DialogueScreenTest, ALayoutThatDoesNotLoadClosesWithALogLineAndOneAnswer)
{
    PropertyList properties;
    properties.setValueForKey("Layout", Property("/Pondle/Data/SN_NoSuchDialogue.xml"));
    properties.setValueForKey("ID", Property(7));
    // The log is captured around the push alone, so the layout has to be loaded, and its failure
    // reported, within that call.
    std::string log = PondleTest::loggedDuring([&] { open(2, properties); });
    EXPECT_NE(log.find("SN_NoSuchDialogue.xml did not load"), std::string::npos) << log;
    frames(2);
    // This is the answer that back gives on type 2, with the caller's own ID, so whoever waits for
    // an answer still gets one.
    EXPECT_EQ(answers(), "1014:7");
    EXPECT_EQ(stackText(), "");
}

TEST_F(DialogueScreenTest, HiddenLevelButtonStartsItsLevelWithoutAnAnswer)
{
    PropertyList properties;
    properties.setValueForKey("HasHiddenLevel", Property(Screen_Dialogue::HIDDEN_LEVEL_BRELLIN));
    Screen_Dialogue* dialogue = open(0, properties);
    EXPECT_TRUE(button(998)->isVisible());
    EXPECT_FALSE(button(999)->isVisible());
    press(dialogue, 998);
    // Starting the level does not close the dialogue. No frame runs after the press, so the push
    // is still in the queue when it is read.
    EXPECT_FALSE(dialogue->fade().closing());
    EXPECT_NE(queueText().find("push 518"), std::string::npos) << queueText();
    EXPECT_EQ(answers(), "");
}

TEST_F(DialogueScreenTest, PausesTheMainHubUntilItLeaves)
{
    Kelvane::GameScreen* hub = push(Pondle::ST_MAIN_MENU_V2);
    ASSERT_NE(hub, nullptr);
    Screen_Dialogue* dialogue = open(0);
    EXPECT_TRUE(hub->mPaused);
    dialogue->backKeyPressed();
    frames(40);
    // Shows that the dialogue has really left before the hub is checked; the hub stayed on the
    // stack throughout, so its pointer still holds.
    EXPECT_EQ(stackText(), "526");
    EXPECT_FALSE(hub->mPaused);
}

// Drawn headless: the dimmed screen, the panel over it and the answer button, read back.
TEST_F(DialogueScreenTest, DrawsTheDimmedScreenThePanelAndItsButtons)
{
    Screen_Dialogue* dialogue = open(0);
    frames(40);
    // A white ground makes the dimming measurable: the corner has to fall from 255 to below 200.
    clear(Kelvane::Color(255, 255, 255, 255));
    dialogue->draw(0);
    EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(255, 255, 255, 255), pixelAt(5, 5))) << "nothing on layer 0";
    dialogue->draw(1);
    const Kelvane::Color corner = pixelAt(5, 5);
    // The two heights sample the panel above the button and the button itself. They are only
    // compared for difference, so the layout's colours may change.
    const Kelvane::Color panel = pixelAt(WIDTH / 2, int(0.40f * HEIGHT));
    const Kelvane::Color okButton = pixelAt(WIDTH / 2, int(0.65f * HEIGHT));
    EXPECT_LT(corner.r, 200) << "the backdrop dims the screen";
    EXPECT_FALSE(PondleTest::sameColor(corner, panel));
    EXPECT_FALSE(PondleTest::sameColor(panel, okButton));
}
