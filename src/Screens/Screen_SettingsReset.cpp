/*
 * Lets the player wipe saved progress by tapping seeds in a set order. handleEvent turns a button
 * press into an index, mTapLock follows the order, and a completed one opens a confirmation
 * dialogue. Its acceptance comes back through messageRx and starts an animation on mTimeline that
 * ends in _resetGame, which opens a second dialogue. The answer to that one starts a countdown in
 * update, and the countdown leaves through backKeyPressed. mIsResetting and mCloseCountdown keep
 * these stages from overlapping.
 */
#include <Pondle/Screens/Screen_SettingsReset.h>

#include <algorithm>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Actions/Action_ObjectTweens.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PlayerDataSerializer.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Core/VerifiedScripts.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "PQXPondle";
        const char* const kLayoutPath = "/Pondle/Data/SN_SettingsReset.xml";
        const char* const kPressCurvePath = "/Pondle/Curves/one_to_one_bounce_fade.xml";
        const char* const kSeedFile = "/Pondle/Objects/star.hs";
        const float kSeedWidthFactor = 0.2f; // of the screen width
        const float kBounceScale = 1.2f;
        const float kBounceTime = 0.1f;    // seconds each way
        const float kSwellScale = 10.0f;
        const float kSwellTime = 0.25f;    // seconds, also the fade's
        const float kResetDelay = 0.35f;   // seconds after the swell
        const int kAcceptedTapSounds = 10;
        const int kBrokenOrderSounds = 11;
        const int kBrokenOrderSound = 1;
        const int kSeedTrack = 0;
    }

    // The numbers are tap indices counted from W_FIRST_SEED, so this order means the first seed,
    // the third, then the second twice.
    const std::vector<int> Screen_SettingsReset::RESET_ORDER = {0, 2, 1, 1};
    const std::vector<int> Screen_SettingsReset::VERSION_ORDER = {3, 2, 2};

    bool Screen_SettingsReset::hasDebugOrder()
    {
#if PONDLE_DEVELOPER_BUILD
        return true;
#else
        return false;
#endif
    }

    // A fade factor of 1 leaves the colours unchanged, and a countdown of -1 means that none is
    // running. Without the developer build the lock gets an empty second order.
    Screen_SettingsReset::Screen_SettingsReset()
        : RWScreen(ST_SETTINGS_RESET), Kelvane::MessageReceiver(Kelvane::MC_Game), mFadeFactor(1.0f),
          mCloseCountdown(-1), mBackKeyHandled(false),
          mTapLock(RESET_ORDER, hasDebugOrder() ? VERSION_ORDER : std::vector<int>()), mIsResetting(false)
    {
    }

    Screen_SettingsReset::~Screen_SettingsReset()
    {
        // The timeline's tweens point at the seeds.
        mTimeline.clearActions();
        for (StarSeed* seed : mStarSeeds)
            delete seed;
    }

    void Screen_SettingsReset::enter()
    {
        Kelvane::CurveManager::getManager()->getCurve(
            &mPressCurve, kPressCurvePath,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_SettingsReset::_curveLoadCallback));
        _buildUI();
    }

    void Screen_SettingsReset::_curveLoadCallback(void*)
    {
        // The curve is already in mPressCurve; nothing else waits for it.
    }

    void Screen_SettingsReset::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_SettingsReset::_finishedLoadingWidgets));
    }

    void Screen_SettingsReset::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        auto* text = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_TEXT));
        auto* subtext = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_SUBTEXT));
        if (text)
            ScreenSettings::wrapTextInLabel(text, 1.0f);
        // The subtext copies the scale that wrapping has just given the main text, so this has to
        // follow the wrap. Its top left corner is then worked out again for the new scale.
        if (text && subtext)
        {
            subtext->mTextScale = text->mTextScale;
            subtext->_setTextTopLeft();
        }
        // Destroyed rather than hidden, so that no press can come from it in this build.
        if (!hasDebugOrder())
            if (Kelvane::Widget* debugButton = mWidgetManager->getWidget(W_DEBUG_BUTTON))
                mWidgetManager->destroyWidget(debugButton);
        _makeSeeds();
        // _makeSeeds can stop early and leave fewer seeds, in which case these fixed indices might
        // not exist and the moods are left unset.
        if (mStarSeeds.size() == SEED_COUNT)
        {
            mStarSeeds[0]->makeAfraid();
            mStarSeeds[1]->makeSad();
            mStarSeeds[2]->makeHappy();
        }
    }

    // Places one seed on each seed button. It stops at the first missing button but keeps the
    // seeds made so far, so other code must go by the size of mStarSeeds and not by SEED_COUNT.
    void Screen_SettingsReset::_makeSeeds()
    {
        Kelvane::Widget* first = mWidgetManager->getWidget(W_FIRST_SEED);
        if (!first)
            return;
        // Every seed takes the first button's scale, so the three stand the same size.
        const Kelvane::Vector2 buttonScale = first->getLocalScale2D();
        const float width = Kelvane::ScreenCoord::sScreenSize.x * kSeedWidthFactor;
        for (int index = 0; index < SEED_COUNT; ++index)
        {
            Kelvane::Widget* place = mWidgetManager->getWidget(W_FIRST_SEED + index);
            if (!place)
            {
                Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "%s lacks seed button %d\n", kLayoutPath,
                                        W_FIRST_SEED + index);
                return;
            }
            auto* seed = new StarSeed(place->getLocalPosition2D(), place->getLocalAngleZ(), place->getLocalScale2D());
            seed->init(kSeedFile, Kelvane::PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
            const bool hasSprite = !seed->mBackgroundSprites.empty() || !seed->mForegroundSprites.empty();
            // Sprite 0 may only be measured if there is one. A zero size stands for "none" and
            // keeps the division below from being reached.
            const Kelvane::Vector2 size = hasSprite ? seed->getSpriteWorldSizeAt(0) : Kelvane::Vector2(0.0f, 0.0f);
            // Each axis is scaled on its own towards the same target length. On a screen 1000 wide
            // the target is 200, so at button scale 1 a sprite of 400 by 250 gets the scales 0.5
            // and 0.8.
            if (size.x != 0.0f && size.y != 0.0f)
                seed->setLocalScale2D(Kelvane::Vector2(buttonScale.x * width / size.x, buttonScale.y * width / size.y));
            else
                Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "%s has no sized sprite: seed %d keeps its scale\n",
                                        kSeedFile, index);
            seed->updateShapes();
            seed->mDecorative = true;
            // This class owns the seeds and deletes them in its destructor. The base scale is
            // stored in the same step, so one index fits both lists.
            mStarSeeds.push_back(seed);
            // The resting size is kept separately because the seed's own scale is a moving value
            // during a bounce.
            mSeedBaseScales.push_back(seed->getLocalScale2D());
        }
    }

    void Screen_SettingsReset::update(float dt, bool)
    {
        // Runs first so that _fadeSeeds below sees this frame's fade factor.
        mTimeline.execute(dt);
        // Counts update calls, not seconds. At -1 it is idle and this test fails.
        if (mCloseCountdown > 0 && --mCloseCountdown == 0)
        {
            // Must be cleared before the call, because backKeyPressed refuses to act while the
            // countdown is 0 or more.
            mCloseCountdown = -1;
            backKeyPressed();
        }
        mWidgetManager->update(dt);
        for (StarSeed* seed : mStarSeeds)
            seed->update(dt);
        if (mIsResetting)
            _fadeSeeds();
    }

    void Screen_SettingsReset::_fadeSeeds()
    {
        if (mFadeFactor == 0.0f)
            return;
        // Each pass darkens the colour the seed has now, so the fade compounds until the factor reaches 0.
        for (StarSeed* seed : mStarSeeds)
        {
            // For example, factors of 0.8 and then 0.6 take a channel from 255 to 204 and on to
            // 122, which is darker than 0.6 alone would give.
            const Kelvane::Color now = seed->mColor;
            seed->setColor(Kelvane::Color(static_cast<int>(now.r * mFadeFactor), static_cast<int>(now.g * mFadeFactor),
                                          static_cast<int>(now.b * mFadeFactor), static_cast<int>(now.a * mFadeFactor)));
        }
    }

    void Screen_SettingsReset::draw(int layer)
    {
        if (layer == 0)
            return;
        _drawWidgets();
        // The seeds get their own batch after the widgets, so they appear on top of the buttons
        // they belong to.
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        for (StarSeed* seed : mStarSeeds)
            seed->draw(&mSpriteBatch, InteractiveObject::DL_Front, false, 0.0f);
        mSpriteBatch.flush();
    }

    void Screen_SettingsReset::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId == W_BACK)
        {
            backKeyPressed();
            return;
        }
        const int index = widgetId - W_FIRST_SEED;
        // Once the reset has begun, taps no longer count. The range takes in the seed buttons and
        // the debug button, and everything outside it is ignored.
        if (mIsResetting || index < 0 || index > W_DEBUG_BUTTON - W_FIRST_SEED)
            return;
        // A button without a seed still counts as a tap but has nothing to bounce.
        if (index < static_cast<int>(mStarSeeds.size()))
            _bounce(index);
        _tap(index);
    }

    void Screen_SettingsReset::_bounce(int seed)
    {
        const Kelvane::Vector2 base = mSeedBaseScales[static_cast<size_t>(seed)];
        // Drops a bounce that is still running, so that quick taps do not queue up. It cannot
        // remove the reset animation, because handleEvent lets no tap through once that has
        // started.
        mTimeline.mTracks[kSeedTrack]->clear();
        auto* bounce = new Kelvane::ActionSequence();
        // Both steps use the stored base scale, so repeated taps do not let the seed grow: up to
        // 1.2 times the base in 0.1 seconds, then back to exactly the base in another 0.1.
        bounce->addAction(new Action_ScaleInteractiveObject(mStarSeeds[static_cast<size_t>(seed)], base * kBounceScale,
                                                            kBounceTime, true));
        bounce->addAction(new Action_ScaleInteractiveObject(mStarSeeds[static_cast<size_t>(seed)], base, kBounceTime, true));
        mTimeline.addActionToTrack(kSeedTrack, bounce);
    }

    // Feeds one tap to the lock and answers with one sound, which tells the player whether the
    // order was broken. Completing the reset order only opens the question; nothing is wiped until
    // it is accepted.
    void Screen_SettingsReset::_tap(int index)
    {
        const ResetTapLock::TapResult result = mTapLock.tap(index);
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        if (result.broken)
            sound->playSoundSpecific(kBrokenOrderSounds, kBrokenOrderSound, 1.0f);
        else
            sound->playSoundFromGroup(kAcceptedTapSounds, 1.0f, 1.0f);
        if (result.completed == ResetTapLock::TM_Reset)
            _openDialogue(CONFIRM_DIALOGUE, 2, "ARE_YOU_SURE", "CANNOT_BE_UNDONE");
#if PONDLE_DEVELOPER_BUILD
        else if (result.completed == ResetTapLock::TM_Debug)
            ScreenSettings::goDebugMenu(true);
#endif
    }

    void Screen_SettingsReset::_openDialogue(int id, int type, const char* headerKey, const char* bodyKey)
    {
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Kelvane::Property(type));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString(headerKey)));
        properties.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString(bodyKey)));
        // The id is what messageRx uses to tell which of the two dialogues an answer belongs to.
        properties.setValueForKey("ID", Kelvane::Property(id));
        ScreenSettings::goDialogue(properties);
    }

    bool Screen_SettingsReset::messageRx(const Kelvane::Message& message)
    {
        const Kelvane::Property* idProperty = message.mProperties.getValueForKey("ID");
        // A message without an ID gets -1, which must not be used as a dialogue id.
        const int dialogueId = idProperty ? idProperty->asInt() : -1;
        // The last condition keeps a repeated acceptance from queueing a second reset.
        if (message.mID == MID_DialogueAccepted && dialogueId == CONFIRM_DIALOGUE && !mIsResetting)
        {
            _startReset();
            return true;
        }
        if (message.mID == MID_DialogueThirdChoice && dialogueId == NOTICE_DIALOGUE)
        {
            // Done after the reset, because the notice dialogue is only opened once _resetGame has
            // replaced the stored data.
            GameSettings::setLanguageInDB();
            // Leaving is put off by this many updates, and the back key is refused in the
            // meantime.
            mCloseCountdown = CLOSE_COUNTDOWN;
            return true;
        }
        return false;
    }

    // Plays the farewell animation and leaves the real work to its last step. Each seed grows to
    // ten times its scale while the fade factor falls from 1 to 0, both within 0.25 seconds.
    // _resetGame follows 0.35 seconds later, about 0.6 seconds after the swell began.
    void Screen_SettingsReset::_startReset()
    {
        for (StarSeed* seed : mStarSeeds)
            seed->makeHappy();
        auto* swell = new Kelvane::ActionConcurrent();
        for (StarSeed* seed : mStarSeeds)
            swell->addAction(new Action_ScaleInteractiveObject(seed, seed->getLocalScale2D() * kSwellScale, kSwellTime,
                                                               false));
        swell->addAction(new Kelvane::Action_FloatLerpTo(&mFadeFactor, 0.0f, kSwellTime));
        auto* reset = new Kelvane::ActionSequence();
        reset->addAction(swell);
        reset->addAction(new Kelvane::Action_TimedCallback(
            kResetDelay, Kelvane::CreateMemberCallbackPtr(*this, &Screen_SettingsReset::_resetGame), nullptr));
        mTimeline.addActionToTrack(kSeedTrack, reset);
        mIsResetting = true;
    }

    void Screen_SettingsReset::_resetGame(void*)
    {
        // Copied before anything is wiped, since the calls below may change these settings. The
        // copies are written back near the end.
        const bool musicOn = GameSettings::musicOn;
        const bool soundOn = GameSettings::soundOn;
        const int key = PondleGame::SAVE_DATABASE_KEY;
        if (PondleGame* game = PondleGame::getInstance())
            game->resetUserDatabase(key);
        Kelvane::AchievementManager::getInstancePtr()->resetAchievementProgress();
        PlayerDataSerializer::resetAll();
        PlayerDataSerializer::initAndMergeLocalInfo();
        // Runs once the database has been reset, because whatever these scripts had put there
        // before went with it.
        _reapplyDownloadedScripts();
        broadcastMessage(MID_RequestFacebookLogout);
        // The kept settings are stored after every reset step; written any earlier, they could be
        // wiped again.
        SaveKeys::setSetting(PondleConstants::SN_MusicOn, musicOn ? 1 : 0);
        SaveKeys::setSetting(PondleConstants::SN_AudioOn, soundOn ? 1 : 0);
        // The stored age survives, so the age gate is not asked again.
        SaveKeys::setEventValue(PondleConstants::PDE_EDOB, GameSettings::currentAge);
        _openDialogue(NOTICE_DIALOGUE, 0, "RESET", "GAME_IS_RESET");
    }

    // One path names a folder, from which only the .sql files are run, and the other names a
    // single script. An empty path means that there is nothing to run for it.
    void Screen_SettingsReset::_reapplyDownloadedScripts()
    {
        const int key = PondleGame::SAVE_DATABASE_KEY;
        const std::string& folder = GameSettings::LOTWVANTUpdateScriptPath;
        if (!folder.empty())
            for (const std::string& script :
                 Kelvane::FileManager::getInstancePtr()->mFileMapper.getFilenamesAtPath(folder, true))
                if (Kelvane::StringHelper::getExtension(script) == ".sql")
                    VerifiedScripts::rerun(key, script);
        if (!GameSettings::IAPVANTUpdateScriptPath.empty())
            VerifiedScripts::rerun(key, GameSettings::IAPVANTUpdateScriptPath);
    }

    void Screen_SettingsReset::backKeyPressed()
    {
        // The screen leaves only once, and not while the countdown is running. update sets the
        // countdown to -1 before its own call, which is how that call gets through.
        if (mBackKeyHandled || mCloseCountdown >= 0)
            return;
        mBackKeyHandled = true;
        ScreenSettings::goSettings(false, Kelvane::PropertyList());
    }
}
