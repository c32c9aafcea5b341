// The processing dialogue on the generated content: over a level it pauses it; the platform's answer decides
// whether it keeps spinning or shows the network error, after a fade once it has opened; it closes once.
#include <Pondle/Screens/Screen_Processing.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "HubTestSupport.h"
#include "ScreenManagerState.h"
#include "StandInScreen.h"

using Kelvane::ScreenManager;
using Pondle::Screen_Processing;

namespace PondleTest
{
    class ProcessingTest : public HubContentFixture
    {
    protected:
        /// The dialogue pushed over a level (a stand-in carrying the gameplay screen's id) and entered.
        Screen_Processing& openOverLevel()
        {
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            mLevel = new PondleTest::StandInScreen(Pondle::ST_GAME);
            ScreenManager::mScreenStack.push_back(mLevel);
            ScreenManager::pushScreen(Pondle::ST_PROCESSING, Kelvane::PropertyList());
            ScreenManager::commitScreenChanges();
            ScreenManager::update(0.0f);
            mDialogue = dynamic_cast<Screen_Processing*>(ScreenManager::peekTop());
            EXPECT_NE(mDialogue, nullptr);
            return *mDialogue;
        }
        void frames(float seconds)
        {
            for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
                mDialogue->update(1.0f / 60.0f, true);
        }
        void answer(int connected)
        {
            Kelvane::Message message(16, Pondle::MID_NotifyConnectionTest);
            message.setValueForKey("IsConnected", Kelvane::Property(connected));
            EXPECT_TRUE(mDialogue->messageRx(message));
        }
        Kelvane::Widget* widget(int id) const { return mDialogue->mWidgetManager->getWidget(id); }

        Kelvane::GameScreen* mLevel = nullptr;
        Screen_Processing* mDialogue = nullptr;
    };

    // Offline at once: the answer comes while the dialogue opens, so the error replaces the content without
    // a fade-out. The level below is paused while the dialogue is up.
    TEST_F(ProcessingTest, OfflineWhileOpeningShowsTheErrorAtOnce)
    {
        mPlatform.mConnected = false;
        Screen_Processing& dialogue = openOverLevel();
        ASSERT_TRUE(dialogue.widgetsLoaded());
        EXPECT_TRUE(mLevel->mPaused);
        EXPECT_EQ(mPlatform.requestIds().front(), Pondle::MID_RequestConnectionTest);
        EXPECT_EQ(dialogue.getDialogState(), Screen_Processing::DS_ERROR);
        EXPECT_FALSE(widget(50)->isVisible());
        EXPECT_TRUE(widget(62)->isVisible());
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widget(61))->mText, "No connection.");
    }

    // Online first, then a failed test once it has opened: the content fades out for half a second before the
    // error shows and fades in; the frame grew from half its size while opening.
    TEST_F(ProcessingTest, AFailedTestAfterOpeningFadesToTheError)
    {
        Screen_Processing& dialogue = openOverLevel();
        EXPECT_EQ(dialogue.getDialogState(), Screen_Processing::DS_PROCESSING);
        EXPECT_NEAR(widget(10)->getLocalScale2D().x, 1.0f, 1.0f) << "growing";
        const float angle = widget(50)->getLocalAngleZ();
        frames(0.6f);
        EXPECT_NEAR(widget(10)->getLocalScale2D().x, 1.0f, 0.01f);
        EXPECT_GT(std::fabs(widget(50)->getLocalAngleZ() - angle), 0.5f) << "the spinner turns";
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widget(51))->mTextColor.a, 255);

        answer(0);
        frames(0.25f);
        EXPECT_EQ(dialogue.getDialogState(), Screen_Processing::DS_PROCESSING) << "still fading out";
        EXPECT_LT(static_cast<Kelvane::Widget_Label*>(widget(51))->mTextColor.a, 255);
        frames(0.3f);
        EXPECT_EQ(dialogue.getDialogState(), Screen_Processing::DS_ERROR);
        EXPECT_TRUE(widget(60)->isVisible());
        frames(0.6f);
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widget(60))->mTextColor.a, 255);

        // Connected answers leave the dialogue as it is; the message is the dialogue's.
        answer(1);
        EXPECT_EQ(dialogue.getDialogState(), Screen_Processing::DS_ERROR);
    }

    // Closing fades everything out and pops the dialogue once; the level is resumed when it leaves. Covered by
    // another screen it neither animates nor updates.
    TEST_F(ProcessingTest, ClosesOnceAndResumesTheLevel)
    {
        Screen_Processing& dialogue = openOverLevel();
        frames(0.6f);
        const float angle = widget(50)->getLocalAngleZ();
        dialogue.update(0.25f, false);
        EXPECT_FLOAT_EQ(widget(50)->getLocalAngleZ(), angle) << "not on top";

        Kelvane::Widget::WidgetActionRet ret;
        dialogue.handleEvent(52, ret, widget(52));
        dialogue.backKeyPressed();
        frames(0.3f);
        EXPECT_TRUE(ScreenManager::mPrepList.empty());
        EXPECT_LT(widget(10)->getLocalScale2D().x, 1.0f) << "the frame shrinks";
        frames(0.3f);
        ASSERT_EQ(ScreenManager::mPrepList.size(), 1u) << "one pop";
        EXPECT_EQ(ScreenManager::mPrepList[0].operation, ScreenManager::SO_Pop);
        ScreenManager::update(0.0f);
        EXPECT_EQ(ScreenManager::peekTop(), mLevel);
        EXPECT_FALSE(mLevel->mPaused);
    }
}
