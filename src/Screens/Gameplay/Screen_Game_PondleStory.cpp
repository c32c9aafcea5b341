/*
 * Prepares the collectible slot when a level loads, and turns a loss into a reason string. That
 * string goes both to the level's analytics action and, as the location, to the voice controller,
 * so the spellings returned by failureReason() must match what both expect. Each override also
 * runs the base screen's version; pause() drops the fingers before it, the others do their own
 * work after it.
 */
#include <Pondle/Screens/Gameplay/Screen_Game_PondleStory.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/Collectible.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Gameplay/VoiceController.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    void Screen_Game_PondleStory::pause(bool paused)
    {
        Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
        if (paused && top && top != this && (top->mName == ST_RESULTS_PORTAL || top->mName == ST_VISUAL_HINTS))
            mWidgetManager->_clearFingers();
        Screen_Game::pause(paused);
    }

    // Gives the first match in the world's own order, or null without a world or a match. Only the
    // type tag is compared, so callers still cast the result.
    InteractiveObject* Screen_Game_PondleStory::_firstObjectOfType(int type) const
    {
        if (!mWorld)
            return nullptr;
        for (InteractiveObject* object : mWorld->objects())
            if (object->mInteractiveType == type)
                return object;
        return nullptr;
    }

    void Screen_Game_PondleStory::_finalLoadStep()
    {
        Screen_Game::_finalLoadStep();
        mCollectibleID.clear();
        mCollectibleTimer = 0.0f;
        std::string levelCollectible;
        // A null result casts to null, so a level without a collectible leaves the string empty
        // and takes the branch that hides the slot.
        if (const auto* collectible = dynamic_cast<const Collectible*>(_firstObjectOfType(IT_Collectible)))
            levelCollectible = collectible->mCollectibleID;
        if (!levelCollectible.empty())
        {
            if (auto* slot = dynamic_cast<Kelvane::Widget_Label*>(_widget(W_COLLECTIBLE_SLOT)))
            {
                slot->setVisible(true);
                slot->mBGColor = Kelvane::Color(255, 255, 255, 255);
                slot->mTextColor = Kelvane::Color(255, 255, 255, 255);
            }
            const int index = GameSettings::getCollectibleTextureIndex(levelCollectible);
            // Texture holders have consecutive ids: index 3 reads the widget
            // W_COLLECTIBLE_TEXTURES + 3. If there is no such widget, the icon keeps the texture
            // it had.
            Kelvane::Widget* holder = _widget(W_COLLECTIBLE_TEXTURES + index);
            Kelvane::Widget* icon = _widget(W_COLLECTIBLE_ICON);
            if (holder && icon)
                icon->setTexture(0, holder->getTexture(0));
        }
        else
            _show(W_COLLECTIBLE_SLOT, false);
        // Hidden on both paths: loading only readies the icon's texture.
        _show(W_COLLECTIBLE_ICON, false);
    }

    std::string Screen_Game_PondleStory::failureReason(int lossReason, const InteractiveObject* object)
    {
        const auto* generator = dynamic_cast<const Generator*>(object);
        if (!generator)
            return "unknown_failure";
        if (lossReason == 2)
        {
            // The sign decides: 40 gives "hot_ooze", -5 gives "cold_ooze" and exactly 0 gives
            // "black_ooze".
            if (generator->mKillTemperature > 0.0f)
                return "hot_ooze";
            return generator->mKillTemperature < 0.0f ? "cold_ooze" : "black_ooze";
        }
        if (lossReason == 1)
        {
            // Water is tested first, so a generator that allows both water and steam reports
            // "out_of_vudad". One that allows neither falls through to "unknown_failure".
            if (generator->mAllowedFluids.count(PondleConstants::FT_Water))
                return "out_of_vudad";
            if (generator->mAllowedFluids.count(PondleConstants::FT_Steam))
                return "out_of_steam";
        }
        return "unknown_failure";
    }

    void Screen_Game_PondleStory::_gameLost()
    {
        Screen_Game::_gameLost();
        // Without a world the reason is 0, which failureReason() maps to "unknown_failure".
        const int reason = mWorld ? mServices->gameState(*mWorld).lossReason : 0;
        const std::string why = failureReason(reason, _firstObjectOfType(IT_Generator));
        _sendLevelAction("fail", why, GameSettings::currentLevelIndex);
        _speakLossLine(why);
    }

    void Screen_Game_PondleStory::_speakLossLine(const std::string& reason)
    {
        // The fail lines of the bonus levels are a type of their own.
        const int type = isBonusLevel() ? LOSS_LINE_TYPE_BONUS : LOSS_LINE_TYPE;
        // Not forced, so the type's event threshold can keep a loss silent. With fallback on, a
        // reason that has no line is retried without a location.
        VoiceController::getInstancePtr()->notifyEvent(type, reason, false, true, 0.0f);
    }
}
