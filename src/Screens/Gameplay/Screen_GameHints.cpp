// The gameplay screen's side of the level's visual hint: loading it with the level, opening and hiding the hint
// overlay, and drawing the hint faded during play once the overlay has been closed.

#include <Pondle/Screens/Gameplay/Screen_Game.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Hints/Screen_VisualHints.h>
#include <Pondle/Screens/Hints/VisualHint.h>

namespace Pondle
{
    void Screen_Game::_loadLevelHints()
    {
        // A replay keeps the steps it has; everything else reads the level's hint file again.
        if (mReloading)
        {
            _onHintsLoaded(nullptr);
            return;
        }
        mHintsLoaded = false;
        mVisualHint->reset();
        if (Screen_VisualHints* overlay = _hintOverlay())
            overlay->resetHints();
        mVisualHint->initHints(mCamera, &mInitialCameraSize, mLevelPath, mCameFromEditor);
        mVisualHint->checkHintFileExists(true, Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_onHintsLoaded));
    }

    bool Screen_Game::_hintFileExists() const { return mVisualHint->hintFileExists(); }

    Screen_VisualHints* Screen_Game::_hintOverlay() const
    {
        return dynamic_cast<Screen_VisualHints*>(Kelvane::ScreenManager::getScreenWithName(ST_VISUAL_HINTS));
    }

    bool Screen_Game::_hintOverlayShowsHints() const
    {
        const Screen_VisualHints* overlay = _hintOverlay();
        return overlay && overlay->showingHints();
    }

    void Screen_Game::_activateVisualHints(bool on)
    {
        _showTopMenuBar(!on);
        if (!on)
            return;
        // The hint's steps take the player's eye from the first frame; the level's title would stand under them.
        // A bonus level's title line carries its countdown and stays.
        if (mTitleTimer > 0.0f && !isBonusLevel())
            _endLevelTitle();
        if (Screen_VisualHints* overlay = _hintOverlay())
            overlay->reEnter();
        else
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("Hints", Kelvane::Property(static_cast<const void*>(mVisualHint)));
            Kelvane::ScreenManager::pushScreen(ST_VISUAL_HINTS, properties);
            Kelvane::ScreenManager::commitScreenChanges();
        }
    }

    void Screen_Game::_hideHints(bool hide, bool remember, bool hideTooltip)
    {
        if (Screen_VisualHints* overlay = _hintOverlay())
        {
            if (remember)
                mHintOverlayWasShowing = overlay->isShowing();
            overlay->showHints(!hide);
        }
        if (hideTooltip)
            _showTooltip(false);
    }

    void Screen_Game::_drawHintsDuringPlay(int pass)
    {
        Screen_VisualHints* overlay = _hintOverlay();
        if (!overlay || overlay->consumesInput() || !overlay->isShowing())
            return;
        // The overlay draws through its own batch and projections; the HUD's pass resumes after it.
        const bool hudPass = mSpriteBatch.getMode() != Kelvane::SpriteBatch::BM_NONE;
        if (hudPass)
            mSpriteBatch.flush();
        overlay->drawHints(pass);
        if (hudPass)
            _startScreenPass();
    }
}
