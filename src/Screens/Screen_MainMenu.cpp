/*
 * Runs the root menu from first launch to normal use: it loads a widget layout, shifts the widgets
 * sideways and eases them into their resting places. On a first load, enter() queues boot steps
 * and update() runs them until mBootDone turns true; otherwise the layout is built and placed at
 * once. The layout callback records home positions and measures the offsets, and the slides depend
 * on both, so it must have run before a slide starts. Two slides follow a boot in order: first the
 * whole layout, then the settings and social buttons.
 */
#include <Pondle/Screens/Screen_MainMenu.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/FluidTextures.h>
#include <Pondle/Screens/HubCalendar.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_MainMenu.xml";
        const char* const kInterfaceAtlas = "/Pondle/Textures/ui_atlas.imagelist";
        const char* const kHolidayTexture = "GVK_LoadingMain4.webp";
        const char* const kLogoPrefix = "/Pondle/Textures/ui_logo_";
        // Widgets with these ids take part in the layout's slides.
        const int kFirstPlacedWidget = 0;
        const int kLastPlacedWidget = 401;
        const float kFirstLoadShift = -0.2355f;   // of the loading picture's width
        const float kButtonStartFactor = 1.15f;   // of the settings button's resting y
        const int kSilentButtons[] = {300, 310, 320, 330, 410};

        /// The eased share of a slide `time` seconds into `length` seconds: 0 at the start, 1 at the end.
        float easedShare(float time, float length)
        {
            // A zero length counts as already over: the infinite ratio is clamped to pi below,
            // which gives a share of exactly 1. Halfway through a slide the angle is pi/2 and the
            // share 0.5.
            const float u = length > 0.0f ? time / length : INFINITY;
            const float angle = std::min(std::max(float(M_PI) * u, 0.0f), float(M_PI));
            return 0.5f - 0.5f * std::cos(angle);
        }

        /// The current local wall-clock time written as Unix seconds, as the event table's dates are.
        long localUnixSeconds()
        {
            const std::time_t now = HubCalendar::now();
            std::tm local{};
            if (!localtime_r(&now, &local))
                return static_cast<long>(now);
            // timegm reads the local calendar fields as if they were UTC. At 12:00 in a zone two
            // hours ahead of UTC the result is therefore 7200 more than the real Unix time.
            return static_cast<long>(timegm(&local));
        }
    }

    Screen_MainMenu::Screen_MainMenu() : RWScreen(ST_MAIN_MENU), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    // True while the local time lies between the start and end dates of a row with this name, both
    // ends included. SQLite reads the stored dates as UTC, which is why the bound time is local
    // time written the same way. A failed query counts as no event.
    bool Screen_MainMenu::isTimebasedEvent(const std::string& name)
    {
        Kelvane::DatabaseIterator rows(
            PondleGame::SAVE_DATABASE_KEY,
            "SELECT COUNT(*) FROM TimebasedEventInfo WHERE EventName = ? AND "
            "? BETWEEN CAST(strftime('%s', StartDate) AS INTEGER) AND CAST(strftime('%s', EndDate) AS INTEGER)",
            {Kelvane::DatabaseValue(name), Kelvane::DatabaseValue(localUnixSeconds())});
        return rows.isValid() && rows.next() && rows.getIntAtIndex(0) > 0;
    }

    // A widget without a recorded home, null included, gets a default-constructed vector and is
    // not added to the map.
    Kelvane::Vector2 Screen_MainMenu::homePosition(Kelvane::Widget* widget) const
    {
        const auto found = mHomePositions.find(widget);
        return found == mHomePositions.end() ? Kelvane::Vector2() : found->second;
    }

    void Screen_MainMenu::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // A first load rewinds the boot counters, including the static atlas index that outlives a
        // screen object. It returns early because the last line of this method would mark the boot
        // as done and skip the steps.
        if (properties.keyExists("FirstLoad"))
        {
            mFirstLoad = true;
            mFirstLoadWidgets = true;
            mBootDone = false;
            mCurrentAtlas = 0;
            mStepsDone = 0;
            mProgressTotal = mAtlasesToLoadCount;
            return;
        }
        // The interface atlas is not in mAtlasesToLoad, so it is reloaded separately from the loop
        // over that table.
        if (properties.keyExists("ReloadAtlases"))
        {
            Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
            textures->reloadTextureAtlas(kInterfaceAtlas, Kelvane::SharedPtr<Kelvane::Callback>());
            for (int atlas = 0; atlas < mAtlasesToLoadCount; ++atlas)
                textures->reloadTextureAtlas(mAtlasesToLoad[atlas].path, Kelvane::SharedPtr<Kelvane::Callback>());
            FluidTextures::reloadFluidTextures();
        }
        mBootDone = true;
    }

    void Screen_MainMenu::enter()
    {
        Kelvane::TextureManager::getManager()->loadTextureAtlas(kInterfaceAtlas, Kelvane::SharedPtr<Kelvane::Callback>());
        if (mFirstLoad)
        {
            // The layout is not requested here: the first boot frame does that, in _updateBoot().
            _queueBootSteps();
        }
        else
        {
            _buildUI();
            // Uses the home positions and the end offset that _fullBuild() sets from the layout
            // callback, so it must come after _buildUI() and relies on that callback having run.
            // It puts the widgets where the boot's slide would have ended.
            _offsetWidgets(mSlideEndOffset);
            _goEnter();
        }
        Kelvane::SoundManager::getInstancePtr()->stopMusic();
    }

    void Screen_MainMenu::update(float dt, bool isTop)
    {
        // A covered menu stands still: boot steps, widgets and slides all wait until it is on top
        // again.
        if (!isTop)
            return;
        if (mBootDone)
            _updateMenu(dt);
        else
            _updateBoot(dt);
    }

    void Screen_MainMenu::draw(int layer)
    {
        if (layer != 1)
            return;
        // This blend mode expects colours already multiplied by their alpha, which is why the
        // holiday fade changes all four channels together.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const int bands[][2] = {{-1, 4}, {5, 9}, {10, -1}};
        loadScreenProjection();
        for (const auto& band : bands)
        {
            // Each band is flushed before the next one starts, so batching cannot reorder sprites
            // across bands.
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mWidgetManager->drawLayerRange(mSpriteBatch, band[0], band[1]);
            mSpriteBatch.flush();
        }
    }

    void Screen_MainMenu::backKeyPressed()
    {
        // The key is passed on only when this menu is the top screen, has finished booting and no
        // transition is running. Otherwise the press is dropped.
        const Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop();
        if (top && top->mName == ST_MAIN_MENU && mBootDone && !Kelvane::ScreenManager::isTransitioning())
            broadcastMessage(MID_BackKeyOnRootScreen);
    }

    // Returns -1 for the push buttons in kSilentButtons, and handleFocus() takes a negative group
    // as a reason to skip the base class handling altogether.
    int Screen_MainMenu::focusSoundGroup(const Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        if (widget && widget->mType == Kelvane::WT_PUSH_BUTTON &&
            std::find(std::begin(kSilentButtons), std::end(kSilentButtons), widget->getWidgetNameAsInt()) !=
                std::end(kSilentButtons))
            return -1;
        return buttonSoundGroup(widget, event);
    }

    void Screen_MainMenu::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        if (focusSoundGroup(widget, event) >= 0)
            RWScreen::handleFocus(widget, event);
    }

    // ---- the layout ----

    void Screen_MainMenu::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_MainMenu::_finishedLoadingWidgets));
    }

    void Screen_MainMenu::_finishedLoadingWidgets(void* result)
    {
        // Any result other than a completed build leaves home positions and offsets untouched.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        if (mFirstLoadWidgets)
            _firstLoadBuild();
        _fullBuild();
    }

    // Prepares the start pose of the boot. The settings and social buttons begin at 1.15 times
    // their resting y, so one resting at 200 starts at 230. The resting y of the settings button
    // is saved first, because it is the target of the later button slide.
    void Screen_MainMenu::_firstLoadBuild()
    {
        if (mFirstLoad)
        {
            if (Kelvane::Widget* settings = mWidgetManager->getWidget(W_SETTINGS))
            {
                mButtonSlideTo = settings->getLocalPosition2D().y;
                mButtonSlideFrom = kButtonStartFactor * mButtonSlideTo;
            }
            for (int id : {W_SETTINGS, W_SOCIAL_PAGE})
                if (Kelvane::Widget* button = mWidgetManager->getWidget(id))
                {
                    const Kelvane::Vector2 at = button->getLocalPosition2D();
                    button->setLocalPosition2D(Kelvane::Vector2(at.x, kButtonStartFactor * at.y));
                }
        }
        // Homes are taken after the buttons were moved and before the sideways shift. They thus
        // hold the buttons' starting y, and the shift is not counted twice.
        _recordHomePositions();
        mFirstLoadOffset = _measureFirstLoadOffset();
        if (mFirstLoad)
            _offsetWidgets(mFirstLoadOffset);
    }

    void Screen_MainMenu::_fullBuild()
    {
        broadcastMessage(MID_RequestVersion, "verbose", Kelvane::Property(1));

        Kelvane::Widget* logo = mWidgetManager->getWidget(W_LOGO);
        const std::string code = Kelvane::TextManager::getISOCodeForCurrentLanguage();
        // The layout's own logo serves Language(0); other languages ask whether a logo file with
        // their ISO code exists, and _fileExistsCallback() swaps it in.
        if (logo && logo->getTexture(0).get() &&
            code != Kelvane::TextManager::getISOCodeForLanguage(Kelvane::Language(0)))
        {
            Kelvane::PropertyList request;
            request.setValueForKey("loc_texture", Kelvane::Property(1));
            Kelvane::FileManager::getInstancePtr()->fileExists(
                kLogoPrefix + code + ".png", Kelvane::CreateMemberCallbackPtr(*this, &Screen_MainMenu::_fileExistsCallback),
                request, Kelvane::FileManager::PP_PlatformSpecific);
        }
        for (int id : {W_ANIMATION_TEST, W_ACHIEVEMENTS_TEST})
            if (Kelvane::Widget* developer = mWidgetManager->getWidget(id))
                developer->setVisible(false);
        // On a first load the widgets are already shifted by now, so recording again would make
        // the shifted places the homes.
        if (!mFirstLoad)
            _recordHomePositions();
        mFirstLoadOffset = _measureFirstLoadOffset();
        Kelvane::Widget* picture = mWidgetManager->getWidget(W_LOADING_PICTURE);
        Kelvane::Widget* reference = mWidgetManager->getWidget(W_OFFSET_REFERENCE);
        // The end offset is the distance from the reference to the picture: with the picture at x
        // 100 and the reference at 340 it is -240. A shift applied to both cancels out.
        if (picture && reference)
            mSlideEndOffset = picture->getLocalPosition2D().x - reference->getLocalPosition2D().x;
        if (Kelvane::Widget* social = mWidgetManager->getWidget(W_SOCIAL_PAGE))
            social->setLayer(20);
        if (mFirstLoad)
            _offsetWidgets(mFirstLoadOffset);
    }

    void Screen_MainMenu::_fileExistsCallback(void* result)
    {
        auto* answer = static_cast<Kelvane::FileManager::FileExistsCallbackParameters*>(result);
        if (!answer || !answer->exists || !answer->userData || !answer->userData->keyExists("loc_texture"))
            return;
        // The logo is looked up again instead of being carried through the request, so a missing
        // widget is simply skipped.
        if (Kelvane::Widget* logo = mWidgetManager->getWidget(W_LOGO))
            logo->setTexture(0, Kelvane::TextureManager::getManager()->getTexture(answer->path));
    }

    void Screen_MainMenu::_recordHomePositions()
    {
        // The keys are raw widget pointers, so entries from an earlier layout must go before the
        // new ones are recorded.
        mHomePositions.clear();
        for (int id = kFirstPlacedWidget; id <= kLastPlacedWidget; ++id)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                mHomePositions[widget] = widget->getWorldPosition2D();
    }

    // The offset is negative, so the layout starts to the left: a picture 1000 wide at scale 1
    // gives -235.5. Without the picture there is no shift.
    float Screen_MainMenu::_measureFirstLoadOffset() const
    {
        const Kelvane::Widget* picture = mWidgetManager->getWidget(W_LOADING_PICTURE);
        return picture ? picture->mBaseSize.x * picture->getWorldScale2D().x * kFirstLoadShift : 0.0f;
    }

    void Screen_MainMenu::_offsetWidgets(float offset)
    {
        // Offsets are applied to the recorded home and not to the current position, so repeated
        // calls do not add up. This also resets y to its home value.
        for (const auto& home : mHomePositions)
            home.first->setLocalPosition2D(home.second + Kelvane::Vector2(offset, 0.0f));
    }

    void Screen_MainMenu::_offsetFBSettingsWidgets(float y)
    {
        for (int id : {W_SETTINGS, W_SOCIAL_PAGE})
            if (Kelvane::Widget* button = mWidgetManager->getWidget(id))
                button->setLocalPosition2D(Kelvane::Vector2(button->getLocalPosition2D().x, y));
    }

    // ---- the slides ----

    void Screen_MainMenu::_updateSlide(float dt)
    {
        mSlideTime += dt;
        float share = 1.0f;
        // Past the end, the share stays 1 so the widgets land exactly on the target. The zero
        // length then stops the callers from running the slide again.
        if (mSlideTime > mSlideLength)
        {
            mSlideLength = 0.0f;
            mSlideFinished = true;
        }
        else
        {
            share = easedShare(mSlideTime, mSlideLength);
        }
        _offsetWidgets(mSlideStart.x + share * (mSlideEnd.x - mSlideStart.x));
    }

    void Screen_MainMenu::_updateButtonSlide(float dt)
    {
        // The first call starts the slide; after that, a zero length means it has ended and the
        // buttons are left alone.
        if (!mButtonSlideStarted)
        {
            mButtonSlideStarted = true;
            mButtonSlideTime = 0.0f;
            mButtonSlideLength = SLIDE_LENGTH;
        }
        else if (mButtonSlideLength == 0.0f)
        {
            return;
        }
        mButtonSlideTime += dt;
        // On the last frame the zero length makes easedShare() return 1, which puts both buttons
        // exactly on mButtonSlideTo.
        if (mButtonSlideTime > SLIDE_LENGTH)
            mButtonSlideLength = 0.0f;
        const float share = easedShare(mButtonSlideTime, mButtonSlideLength);
        _offsetFBSettingsWidgets(mButtonSlideFrom + share * (mButtonSlideTo - mButtonSlideFrom));
    }

    // ---- the holiday theme ----

    bool Screen_MainMenu::_ensureHolidayPicture()
    {
        // True only if the picture existed before this call. The frame that creates it still
        // returns false, so callers begin to use it on the next frame.
        if (mWidgetManager->getWidget(W_HOLIDAY_PICTURE))
            return true;
        auto* picture = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_LOADING_PICTURE));
        if (!picture)
            return false;
        if (Kelvane::Widget_Label* holiday = ScreenSettings::copyAndFormatLabel(
                picture, W_HOLIDAY_PICTURE, Kelvane::Vector2(), std::string(), kHolidayTexture))
            mWidgetManager->addWidget(holiday, 2);
        return false;
    }

    void Screen_MainMenu::_dressHolidayButton()
    {
        auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(W_HOLIDAY_BUTTON));
        auto* look = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(W_HOLIDAY_BUTTON_LOOK));
        if (!button || !look)
            return;
        // The button draws from its own texture members, not the widget's texture slots.
        button->mNormalTexture = look->mNormalTexture;
        // The highlight takes the normal texture too, so pressing the button does not bring back
        // its earlier look. Both textures are set before the tile is applied.
        button->mHilightTexture = look->mNormalTexture;
        button->_applyTile();
    }
}
