// Building the level grid over the live level: enter, the layout, the header and the level list. The frame,
// the tooltips, the buttons and the share messages are in Screen_LevelSelect_SandboxInput.cpp.
#include <Pondle/Screens/Screen_LevelSelect_Sandbox.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/LevelButtons.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Widgets/Widget_ToolTip.h>

namespace Pondle
{
    // The bases are built before the members, so mWidgetManager already exists when the list, the
    // tooltip and the share part are handed it here.
    Screen_LevelSelect_Sandbox::Screen_LevelSelect_Sandbox()
        : RWScreen(ST_LEVEL_SELECT_SANDBOX), Kelvane::MessageReceiver(16), mList(*mWidgetManager, W_LOOK_LOCKED),
          mToolTip(W_TOOLTIP, *mWidgetManager, mTimeline),
          mShare(*mWidgetManager, true), mSandboxEventSent(false), mBackKeyHandled(false)
    {
    }

    std::string Screen_LevelSelect_Sandbox::_packContext() const
    {
        return GameSettings::levelPackNameForAnalytics(GameSettings::currentIAPPackIndex, GameSettings::currentLevelPackIndex,
                                                       GameSettings::currentStoryline, GameSettings::currentLevelIsBonus);
    }

    void Screen_LevelSelect_Sandbox::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView(LOCATION, _packContext()));
        // Comes before _buildUI because the rows are made when the layout has loaded, and by then
        // the pack's first level has to be open.
        LevelList::unlockFirstLevel(GameSettings::currentLevelPackName);
        _buildUI();
    }

    void Screen_LevelSelect_Sandbox::_buildUI()
    {
        mLayoutPath = LevelList::packLayoutPath("SandboxLevelSelectXML", GameSettings::currentLevelPackName, DEFAULT_LAYOUT);
        Kelvane::WidgetHelper::loadWidgetsXML(
            mLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_LevelSelect_Sandbox::_finishedLoadingWidgets));
    }

    // The title, the list and the reset button depend on a built layout. The music, the badge
    // template and the star check below run whatever the result is.
    void Screen_LevelSelect_Sandbox::_finishedLoadingWidgets(void* result)
    {
        const std::string& pack = GameSettings::currentLevelPackName;
        // A null result counts as not built; otherwise it points to an int holding the load code.
        if (result && *static_cast<int*>(result) == Kelvane::WidgetHelper::LR_Built)
        {
            auto* title = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_TITLE));
            if (title)
            {
                title->setText(GameSettings::getChapterTitle(pack));
                mToolTip.takeTextScaleFrom(*title);
            }
            if (auto* shortTitle = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_SHORT_TITLE)))
                shortTitle->setText(GameSettings::getChapterTitleShort(pack));
            mShare.setPackTitle(GameSettings::getChapterTitleShort(pack));
            // The callback ignores the row state it is given and hands the rest to _dressPlayable.
            // It captures this, so the screen must outlive any call of it.
            mList.load([this](int row, const LevelListRow& info, LevelRowState, Kelvane::Widget_PushButton& button) {
                _dressPlayable(row, info, button);
            });
            if (Kelvane::Widget* reset = mWidgetManager->getWidget(W_RESET))
                reset->setVisible(true);
        }
        // Storyline 1001 takes its music from group 3 and every other storyline from group 2.
        if (GameSettings::musicOn)
            Kelvane::SoundManager::getInstancePtr()->playMusicFromGroup(GameSettings::currentStoryline == 1001 ? 3 : 2,
                                                                        false);
        if (Kelvane::Widget* badge = mWidgetManager->getWidget(LevelButtons::BADGE_TEMPLATE))
            badge->setVisible(false);
        if (GameSettings::getStarCountForChapter(pack) == GameSettings::getTotalStarCountForChapter(pack))
            TriStarShare::requestAvailability();
    }

    // The look ids must run on from each base without gaps: base + 0 to base + 3 for the stars and
    // base + 4 for a best score. Row 3 with 2 stars and a lower score gives W_LOOK_ODD + 2; row 4
    // at BEST_SCORE gives W_LOOK_EVEN + 4, whatever its stars. A star count outside 0 to 3 falls
    // back to base + 0, so it cannot run into another look.
    int Screen_LevelSelect_Sandbox::playableLook(int row, int stars, int bestScore)
    {
        const int base = row % 2 == 0 ? W_LOOK_EVEN : W_LOOK_ODD;
        if (bestScore >= BEST_SCORE)
            return base + 4;
        // The layout has looks for 0 to 3 stars only.
        return base + (stars >= 0 && stars <= 3 ? stars : 0);
    }

    void Screen_LevelSelect_Sandbox::_dressPlayable(int row, const LevelListRow& info, Kelvane::Widget_PushButton& button)
    {
        if (Kelvane::TextManager::mCurrentLanguage == Kelvane::JAPANESE)
        {
            // The shift is a share of the button's height, so it follows the layout's size: a
            // height of 100 gives -11. The highlighted offset gets the same value, or the number
            // would jump when the button lights up.
            button.mTextOffset = Kelvane::Vector2(0.0f, -0.11f * button.mBaseSize.y);
            button.mHilightTextOffset = button.mTextOffset;
        }
        LevelButtons::showNumber(button, row);
        LevelButtons::applyLook(button, *mWidgetManager, playableLook(row, info.stars, info.bestScore));
        LevelButtons::addBadge(*mWidgetManager, button, row, info.collectible, true);
    }
}
