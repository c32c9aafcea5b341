/*
 * Steps through the achievements held by AchievementManager, showing the name, picture and two
 * descriptions of one at a time, and can unlock it to try out its notification. mCurrentId is the
 * map key of the entry in view, and mAtFirst records whether that entry is the first, which lets
 * stepping backwards wrap round. Next and previous move the key and then redraw through
 * _showCurrent. Entering changes the manager's notification time, and exiting restores it and
 * resets achievement progress.
 */
#include <Pondle/Screens/Screen_AchievementsTest.h>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::AchievementManager;

namespace Pondle
{
    const char* const Screen_AchievementsTest::LAYOUT = "/Pondle/Data/SN_AchievementTest.xml";

    namespace
    {
        const float kUnlocked = 100.0f;

        // Returns the manager's own map, not a copy. Its sorted keys set the order in which the
        // screen steps.
        std::map<std::string, Kelvane::Achievement*>& store()
        {
            return AchievementManager::getInstancePtr()->mAchievementMap;
        }
    }

    Screen_AchievementsTest::Screen_AchievementsTest()
        : RWScreen(ST_ACHIEVEMENTS_TEST), mAtFirst(true), mNameLabel(nullptr), mPicture(nullptr),
          mPreEarnedLabel(nullptr), mEarnedLabel(nullptr)
    {
        // With an empty store mCurrentId stays empty, which _unlock checks before reporting
        // anything.
        if (!store().empty())
            mCurrentId = store().begin()->first;
    }

    Screen_AchievementsTest::~Screen_AchievementsTest() = default;

    void Screen_AchievementsTest::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_AchievementsTest::_finishedLoadingWidgets));
        // This setting belongs to the shared manager, so exit has to put the usual time back.
        AchievementManager::getInstancePtr()->mNotificationDisplayTime = NOTIFICATION_TIME;
    }

    void Screen_AchievementsTest::exit()
    {
        AchievementManager* achievements = AchievementManager::getInstancePtr();
        achievements->resetAchievementProgress();
        achievements->mNotificationDisplayTime = USUAL_NOTIFICATION_TIME;
    }

    void Screen_AchievementsTest::_finishedLoadingWidgets(void* result)
    {
        // If the layout was not built, the widget pointers stay null, and the display methods test
        // each one before using it.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        mNameLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_NAME));
        mPicture = mWidgetManager->getWidget(PICTURE);
        mPreEarnedLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_PRE_EARNED));
        mEarnedLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_EARNED));
        _showCurrent();
    }

    void Screen_AchievementsTest::update(float dt, bool)
    {
        mWidgetManager->update(dt);
    }

    void Screen_AchievementsTest::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        // This blend mode suits textures whose colours are already multiplied by their alpha.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mWidgetManager->drawAll(mSpriteBatch);
        // The batch gathers sprites, so they have to be flushed before the pass ends.
        mSpriteBatch.flush();
    }

    void Screen_AchievementsTest::backKeyPressed()
    {
        if (mLeaving)
            return;
        mLeaving = true;
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_AchievementsTest::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case BUTTON_NEXT:
            _next();
            break;
        case BUTTON_PREVIOUS:
            _previous();
            break;
        case BUTTON_BACK:
            backKeyPressed();
            break;
        case BUTTON_UNLOCK:
            _unlock();
            break;
        default:
            break;
        }
    }

    // Finds the first key after the current one and wraps to the start when there is none. With
    // keys A, B and C, B leads to C, and C leads to A with mAtFirst set. In an empty map begin
    // equals end, and the method returns without showing anything.
    void Screen_AchievementsTest::_next()
    {
        auto& achievements = store();
        auto entry = achievements.upper_bound(mCurrentId);
        mAtFirst = entry == achievements.end();
        if (mAtFirst)
            entry = achievements.begin();
        if (entry == achievements.end())
            return;
        mCurrentId = entry->first;
        _showCurrent();
    }

    void Screen_AchievementsTest::_previous()
    {
        auto& achievements = store();
        if (achievements.empty())
            return;
        // Starts from the current entry, or from the end when the first is in view, and then steps
        // back once. With A, B and C, C leads to B, and A leads to C.
        auto entry = mAtFirst ? achievements.end() : achievements.lower_bound(mCurrentId);
        // Stepping back from begin is undefined, so that case wraps to the end too. The empty map
        // was ruled out above, so there is an entry to land on.
        if (entry == achievements.begin())
            entry = achievements.end();
        --entry;
        mAtFirst = entry == achievements.begin();
        mCurrentId = entry->first;
        _showCurrent();
    }

    void Screen_AchievementsTest::_unlock()
    {
        if (mCurrentId.empty())
            return;
        AchievementManager* achievements = AchievementManager::getInstancePtr();
        achievements->reportAchievement(mCurrentId, ST_ACHIEVEMENTS_TEST, kUnlocked, true);
        // Progress is cleared straight after the report so that the same achievement can be
        // unlocked again.
        achievements->resetAchievementProgress();
    }

    void Screen_AchievementsTest::_showCurrent()
    {
        const Kelvane::Achievement* achievement = AchievementManager::getInstancePtr()->getAchievement(mCurrentId);
        // An empty store has nothing to show.
        if (!achievement)
            return;
        if (mNameLabel)
            mNameLabel->setText(Kelvane::TextManager::getString(achievement->id));
        if (mPicture)
            mPicture->setTexture(0, Kelvane::TextureManager::getManager()->getTexture(
                                        achievement->image, Kelvane::SharedPtr<Kelvane::Callback>(),
                                        Kelvane::FileManager::PP_PlatformSpecific, false));
        _showDescription(mPreEarnedLabel, achievement->preEarnedDescription);
        _showDescription(mEarnedLabel, achievement->earnedDescription);
    }

    // Wraps the text to the label's width and aligns it to the top left. Wrapping is measured at
    // DESCRIPTION_SCALE, so the label must be given that same scale or the line breaks would not
    // fit. A label without a font gets the text unwrapped.
    void Screen_AchievementsTest::_showDescription(Kelvane::Widget_Label* label, const std::string& key)
    {
        if (!label)
            return;
        const std::string text = Kelvane::TextManager::getString(key);
        const float width = label->getSize().x;
        label->setText(label->mFont ? label->mFont->wrapString(text, DESCRIPTION_SCALE, width) : text);
        label->mBaseTextScale = DESCRIPTION_SCALE;
        label->mTextScale = DESCRIPTION_SCALE;
        label->mVAlign = Kelvane::Widget_Label::VA_TOP;
        label->mHAlign = Kelvane::Widget_Label::HA_LEFT;
        label->_setTextTopLeft();
    }
}
