/*
 * Plays a puppet show with an optional title and soundtrack, then leads on to a level or to the
 * chapter select. loadPropertyList() comes before enter(): it reads the title that enter() puts on
 * the widgets and starts the file check and the soundtrack load, whose callbacks feed mShow.
 * During the screen transition update() lets the show load almost without advancing it, and
 * releases the transition once the show is ready or has failed. After that the end of the show, or
 * a second tap while the skip hint is up, calls _moveOn(), and mFinished keeps the screen from
 * moving on twice.
 */
#include <Pondle/Screens/Screen_PuppetShow.h>

#include <GLES/gl.h>

#include <algorithm>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        // The title's brightness (premultiplied, so also its opacity) for a fade that has run `share` of the way.
        float fadeLevel(float share) { return share > 0.0f ? std::min(share, 1.0f) : 0.0f; }
    }

    const char* const Screen_PuppetShow::REPLAY_SHOW = "/PuppetShows/intro_01.ps";

    Screen_PuppetShow::Screen_PuppetShow() : RWScreen(ST_PUPPET_SHOW) {}

    Screen_PuppetShow::~Screen_PuppetShow() = default;

    void Screen_PuppetShow::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        const std::string path =
            properties.keyExists("PuppetShowFile") ? properties["PuppetShowFile"].asString() : std::string();
        // The level to play afterwards is copied now, so that _moveOn() does not depend on what
        // the global settings hold by the time the show ends.
        if (GameSettings::mAtPreoff)
        {
            mPlayLevelAfter = true;
            mLevelAfter = GameSettings::mLevelAfterPreoff;
        }
        if (properties.keyExists("SoundtrackID"))
        {
            mSoundtrackGroup = properties["SoundtrackID"].asInt();
            Kelvane::SoundManager::getInstancePtr()->newSoundFromGroup(
                mSoundtrackGroup, Kelvane::CreateMemberCallbackPtr(*this, &Screen_PuppetShow::_gotSoundtrack),
                Kelvane::PropertyList());
        }
        if (properties.keyExists("TitleText"))
        {
            // The duration is read only together with a text. A duration of 0 or less switches the
            // title off in _buildUI() and _updateTitle().
            mTitleText = properties["TitleText"].asString();
            mTitleDuration = properties.keyExists("TitleDuration") ? properties["TitleDuration"].asFloat()
                                                                   : DEFAULT_TITLE_DURATION;
        }
        Kelvane::FileManager::getInstancePtr()->fileExists(
            path, Kelvane::CreateMemberCallbackPtr(*this, &Screen_PuppetShow::_fileExists), properties,
            Kelvane::FileManager::PP_PlatformSpecific);
        mHoldsTransition = true;
    }

    void Screen_PuppetShow::_fileExists(void* params)
    {
        auto* answer = static_cast<Kelvane::FileManager::FileExistsCallbackParameters*>(params);
        if (answer->exists)
        {
            mShow.init(answer->path);
            return;
        }
        Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "Puppet show %s not found\n",
                                answer->path.c_str());
        // Nothing will load, so the held transition must go on to the chapter select.
        mTransitionReady = true;
        // Set before leaving, so that update() does not call _moveOn() for a show that was never
        // initialised.
        mFinished = true;
        ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
    }

    void Screen_PuppetShow::_gotSoundtrack(void* params)
    {
        auto* loaded = static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(params);
        // The sound arrives by callback, possibly after the show has been set up, so it is handed
        // over separately from init().
        mSoundtrack = loaded->sound;
        mShow.setSoundtrack(mSoundtrack);
    }

    void Screen_PuppetShow::enter()
    {
        _buildUI();
        mShow.start();
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // Music already playing would run over the show and its soundtrack.
        sound->stopMusic();
        if (GameSettings::musicOn)
            sound->setMusicVolume(PondleConstants::MUSIC_VOL);
    }

    void Screen_PuppetShow::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML("/Pondle/Data/SN_PuppetShow.xml", mWidgetManager,
                                              Kelvane::SharedPtr<Kelvane::Callback>());
        if (mTitleDuration <= 0.0f)
            return;
        if (auto* title = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_TITLE)))
        {
            title->setText(mTitleText);
            title->setVisible(true);
        }
    }

    void Screen_PuppetShow::exit()
    {
        if (!mSoundtrack)
            return;
        // The order matters: the sound is stopped, this screen's reference dropped and the now
        // empty pointer given to the show, so that neither still holds the sound when its group is
        // freed.
        mSoundtrack->stop();
        mSoundtrack.reset();
        mShow.setSoundtrack(mSoundtrack);
        Kelvane::SoundManager::getInstancePtr()->freeGroup(mSoundtrackGroup, true);
    }

    void Screen_PuppetShow::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        if (Kelvane::ScreenManager::isTransitioning())
        {
            // Loading goes on a node per frame while the clock almost stands still; a show that cannot load
            // lets the transition go on too, and the screen leaves once it has.
            mShow.update(dt * TRANSITION_TIME_SCALE);
            if (mShow.isLoaded() || mShow.hasFailed())
                mTransitionReady = true;
            return;
        }
        const bool running = mShow.update(dt);
        if (!running && !mFinished)
        {
            if (mShow.hasFailed())
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR,
                                        "Puppet show %s cannot be played; moving on\n", mShow.getPath().c_str());
            // Reached both when the show has played to its end and when it could not be played; a
            // failed show therefore does not leave the player on a dead screen.
            _moveOn();
        }
        _updateTitle();
        _updateSkipHint(dt);
    }

    void Screen_PuppetShow::_moveOn()
    {
        if (mFinished)
            return;
        mFinished = true;
        if (mPlayLevelAfter)
            GameSettings::goPlayLevel(mLevelAfter, false, -1, false, false);
        else
            ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
    }

    void Screen_PuppetShow::_updateTitle()
    {
        if (mTitleDuration <= 0.0f)
            return;
        auto* title = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_TITLE));
        if (!title)
            return;
        // Timed by the show's clock rather than by dt, so the title waits whenever the show is
        // paused.
        const float t = mShow.getClock();
        const float d = mTitleDuration;
        if (t >= d)
        {
            title->setVisible(false);
            return;
        }
        float level = 1.0f;
        // Both fades take half a second at two units a second, within the TITLE_FADE window at
        // each end. With d = 4, t = 0.2 gives 0.4, and so does t = 3.8. If the windows of a short
        // title overlap, the fade-in wins.
        if (t < TITLE_FADE)
            level = fadeLevel(2.0f * t);
        else if (t > d - TITLE_FADE)
            level = fadeLevel(2.0f * (d - t));
        // Colour and alpha carry the same level, which suits the GL_ONE source factor set in
        // draw(): with full colour and a low alpha the text would stay bright.
        title->mTextColor = Kelvane::Color(level, level, level, level);
    }

    void Screen_PuppetShow::_updateSkipHint(float dt)
    {
        // A countdown at or below 0 means that no hint is showing.
        if (mSkipCountdown <= 0.0f)
            return;
        mSkipCountdown -= dt;
        if (mSkipCountdown > 0.0f)
            return;
        // Disarmed, so that the next tap shows the hint again even when the countdown landed on 0 exactly.
        mSkipCountdown = -1.0f;
        _showWidget(W_SKIP_HINT, false);
    }

    void Screen_PuppetShow::_showWidget(int id, bool visible)
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            widget->setVisible(visible);
    }

    void Screen_PuppetShow::draw(int layer)
    {
        if (layer == 0)
            return;
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The show goes first, so that the title and the skip hint lie over it.
        mShow.draw();
        _drawWidgets();
    }

    void Screen_PuppetShow::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        if (widgetId == W_TAP_AREA && ret.valInt == TAP_EVENT)
        {
            // The first tap only shows the hint and opens the window of SKIP_WINDOW seconds. A tap
            // before it runs out skips the show; a later one counts as a first tap again.
            if (mSkipCountdown < 0.0f)
            {
                mSkipCountdown = SKIP_WINDOW;
                _showWidget(W_SKIP_HINT, true);
                return;
            }
            // The subtitle belongs to the notification singleton and not to this screen's widgets,
            // so it has to be taken down separately.
            NotificationSingleton::getInstancePtr()->hideSubtitle();
            _moveOn();
        }
        else if (widgetId == W_REPLAY)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("PuppetShowFile", Kelvane::Property(REPLAY_SHOW));
            ScreenSettings::refreshStack(properties, 0, true);
        }
    }

    void Screen_PuppetShow::beingStacked()
    {
        RWScreen::beingStacked();
        // Paired with the resume in regainedTop(): a screen stacked above must not let the show
        // run on unseen.
        mShow.pause();
    }

    void Screen_PuppetShow::regainedTop() { mShow.resume(); }

    void Screen_PuppetShow::backKeyPressed()
    {
        // A second press while the level select is on its way must not request it again.
        if (mLeaving)
            return;
        mLeaving = true;
        ScreenSettings::goLevelSelect(Kelvane::PropertyList());
    }

    void Screen_PuppetShow::recreateGraphicsContext() { mShow.recreateGraphicsContext(); }
}
