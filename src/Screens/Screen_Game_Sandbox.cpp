/*
 * Runs the normal game screen as a sandbox: the win and lose check is off, the play widgets are
 * hidden, and the sandbox level select is pushed on top. The properties it was opened with pass
 * through it to that level select.
 */
#include <Pondle/Screens/Screen_Game_Sandbox.h>

#include <initializer_list>

#include <Kelvane/GUI/Widgets/Widget_Slider.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    Screen_Game_Sandbox::Screen_Game_Sandbox() : Screen_Game_Sandbox(new GameWorldServices()) {}

    Screen_Game_Sandbox::Screen_Game_Sandbox(GameWorldServices* services) : Screen_Game(services)
    {
        mSandbox = true;
        mResultsPortalWanted = false;
        mCheckWinLose = false;
    }

    void Screen_Game_Sandbox::loadPropertyList(const Kelvane::PropertyList& list)
    {
        // Kept as a member because enter hands the same list on to the level select.
        mProperties = list;
        Screen_Game::loadPropertyList(mProperties);
    }

    void Screen_Game_Sandbox::enter()
    {
        Screen_Game::enter();
        Kelvane::ScreenManager::pushScreen(ST_LEVEL_SELECT_SANDBOX, mProperties);
    }

    void Screen_Game_Sandbox::_finalLoadStep()
    {
        Screen_Game::_finalLoadStep();
        // Comes after the base step, so that what that step shows is hidden as well.
        hideGameUI();
    }

    void Screen_Game_Sandbox::hideGameUI()
    {
        for (int id : std::initializer_list<int>{W_COLLECTIBLE_SLOT, W_COLLECTIBLE_ICON, W_TITLE, W_SHORT_NAME, W_STAR_FIRST, W_STAR_FIRST + 1,
                       W_STAR_LAST, W_PAUSE, W_RETRY, W_RETRY_2, W_CHALLENGE, W_HINT})
            _show(id, false);
        if (mSlider)
            mSlider->setVisible(false);
    }

    void Screen_Game_Sandbox::update(float dt, bool isTop)
    {
        // Holds the whole game still, base update included, while this flag is set.
        if (GameSettings::twitterOpen)
            return;
        Screen_Game::update(dt, isTop);
    }

    void Screen_Game_Sandbox::draw(int layer)
    {
        // The title animation shows some of these again; the level behind the grid stays clean.
        for (int id : std::initializer_list<int>{W_SHORT_NAME, W_TITLE_BACKING, W_TITLE_BACKING_2, W_TITLE, 10})
            _show(id, false);
        Screen_Game::draw(swappedLayer(layer));
    }
}
