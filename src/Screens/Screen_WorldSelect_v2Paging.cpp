// The per-frame life of the episode and pack select: the delayed download check, the page reports, the clouds,
// the one-page limit of a drag, the card scaling, the touches through the camera, the press feedback of the
// title cards and the drawing.
#include <Pondle/Screens/Screen_WorldSelect_v2.h>

#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        const float kDownloadCheckDelay = 1.0f;
        const float kSnapSeconds = 0.425f;
        // Added to kCentreGain this gives a card's scale range: 0.9 from half a screen away
        // outwards, up to about 1.12 at the centre.
        const float kRestScale = 0.9f;
        const float kCentreGain = 0.22000003f;
        const int kFirstCard = 702;
        const int kCardCount = 48;
        // Distance from a card's id to its title bar's id: card 702 has bar 952, card 749 has bar
        // 999.
        const int kTitleBarOffset = 250;
        const int kBackButton = 1;
        const int kBackDownSound = 142;
        const int kBackUpSound = 143;

        bool isTitleCard(int id) { return id >= kFirstCard && id < kFirstCard + kCardCount; }
    }

    // Nothing runs until the layout has loaded, because the steps below use the camera and the
    // page scroller without a null check.
    void Screen_WorldSelect_v2::update(float dt, bool)
    {
        if (!mWidgetsLoaded)
            return;
        // The flag also blocks touches and focus events, so input stays ignored until the delay
        // has passed and the connection test is requested.
        if (mShowDownloadPrompt)
        {
            mDownloadPromptTimer += dt;
            if (mDownloadPromptTimer > kDownloadCheckDelay)
            {
                mShowDownloadPrompt = false;
                _requestConnectionTest();
            }
        }
        // The page is read from the scroller further down, so a page change is reported on the
        // update after the one that notices it.
        if (mCurrentPage != mLastReportedPage)
        {
            AnalyticsEvents::send(AnalyticsEvents::pageView(_location()));
            mLastReportedPage = mCurrentPage;
        }
        mWidgetManager->update(dt);
        // The camera moves before the cards are scaled, since their scale and layer depend on its
        // position in this frame.
        mCamera->update(dt);
        _updateScrollScaleBounce();
        _moveClouds(dt);
        if (mPageScroller->getCurrentIndex() != mCurrentPage)
            mCurrentPage = mPageScroller->getCurrentIndex();
        // Needs the page index refreshed just above, as it compares that index with the page where
        // the drag began.
        _limitDragToOnePage();
        if (GameSettings::musicOn)
            _playMusicForCurrentScreen();
        // The flag makes this a single request, although the method runs every frame.
        if (!mCatalogueCheckSent)
        {
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(Kelvane::Message(16, MID_RequestAssetCatalogCheck));
            mCatalogueCheckSent = true;
        }
    }

    // Cloud i is widget 501 + i and has its speed in mCloudSpeeds[i]. Missing clouds are skipped
    // without shifting the pairing of the others.
    void Screen_WorldSelect_v2::_moveClouds(float dt)
    {
        const Kelvane::Widget* backdrop = mWidgetManager->getWidget(0);
        if (!backdrop)
            return;
        // Positions are treated as centres, hence the half widths. With a backdrop at 500 that is
        // 1000 wide and a cloud 200 wide, the cloud drifts left until its x is below -100, then
        // reappears at 1100, still fully outside the picture.
        const float backdropX = backdrop->getLocalPosition2D().x;
        const float backdropWidth = backdrop->getSize().x * backdrop->getWorldScale2D().x;
        for (size_t i = 0; i < mCloudSpeeds.size(); ++i)
        {
            Kelvane::Widget* cloud = mWidgetManager->getWidget(501 + int(i));
            if (!cloud)
                continue;
            const Vector2 position = cloud->getLocalPosition2D();
            const float cloudWidth = cloud->getSize().x * cloud->getWorldScale2D().x;
            // A cloud wholly past the backdrop's left edge comes back just beyond its right edge.
            if (position.x >= backdropX - backdropWidth / 2.0f - cloudWidth / 2.0f)
                cloud->setLocalPosition2D(Vector2(position.x - mCloudSpeeds[i] * dt, position.y));
            else
                cloud->setLocalPosition2D(Vector2(backdropX + backdropWidth / 2.0f + cloudWidth / 2.0f, position.y));
        }
    }

    // Ends a drag once it has gone past the page next to the one it started from, and snaps back
    // to that neighbour.
    void Screen_WorldSelect_v2::_limitDragToOnePage()
    {
        const int step = mCurrentPage - mSettledPage;
        const float position = mPageScroller->getCurrentIndexPercentage();
        // The fractional position must have passed the new page, not merely come nearest to it.
        // Starting from page 2, a drag forward is stopped at 3.1 but not at 2.8, and a drag
        // backward at 0.9.
        if ((step == 1 && position > float(mCurrentPage)) || (step == -1 && position < float(mCurrentPage)))
        {
            // Moving the settled page up to the current one makes the step zero, so the snap is
            // not started again on the next frame.
            mSettledPage = mCurrentPage;
            mPageScroller->setIndex(mCurrentPage, kSnapSeconds);
            mWidgetManager->_clearFingers();
        }
    }

    // Derives each card's scale, star counter place and title bar from its distance to the camera
    // centre, then raises the nearest card. Everything is set from fixed base values rather than
    // adjusted, so repeated frames do not add up.
    void Screen_WorldSelect_v2::_updateScrollScaleBounce()
    {
        // Widgets 751 and 951 lie just outside the ranges the loop rescales (702 to 749 and 952 to
        // 999). Taking the base scale from a card inside the range would multiply the factor in
        // again every frame.
        const Kelvane::Widget* cardReference = mWidgetManager->getWidget(751);
        const Kelvane::Widget* barReference = mWidgetManager->getWidget(951);
        if (!cardReference || !barReference)
            return;
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const float centreX = mCamera->getPosition().x;
        const Vector2 cardScale = cardReference->getWorldScale2D();
        const Vector2 barScale = barReference->getLocalScale2D();
        int best = 10000;
        int nearest = -1;
        for (int i = 0; i < kCardCount; ++i)
        {
            Kelvane::Widget* counter = mWidgetManager->getWidget(602 + i);
            Kelvane::Widget* card = mWidgetManager->getWidget(kFirstCard + i);
            Kelvane::Widget* bar = mWidgetManager->getWidget(952 + i);
            // A card needs its counter and bar too; an incomplete set is left as it is and cannot
            // become the nearest.
            if (!counter || !card || !bar)
                continue;
            const float distance = centreX - card->getWorldPosition2D().x;
            const float t = distance / (screen.x / 2.0f);
            // Maps half a screen on either side to 0 to pi, so the sine is 1 at the centre and 0
            // at the edges. On a screen 1000 wide with the camera at 500, a card at 750 gives t =
            // -0.5, angle pi/4, nearness about 0.71 and a factor of about 1.06. The clamps keep
            // the sine from rising again further out.
            const float angle = t <= -1.0f ? 0.0f : t >= 1.0f ? float(M_PI) : t * float(M_PI) / 2.0f + float(M_PI) / 2.0f;
            const float nearness = std::sin(angle);
            // The counter sits at its home when the card is centred and is a full slide away at
            // rest. mStarCounterHomes needs an entry for each card index that has its widgets.
            counter->setLocalPosition2D(mStarCounterHomes[i] + Vector2(STAR_COUNTER_SLIDE_AMOUNT.x * screen.x,
                                                                       STAR_COUNTER_SLIDE_AMOUNT.y * screen.y) *
                                                                   (1.0f - nearness));
            const float factor = kRestScale + kCentreGain * nearness;
            card->setLocalScale2D(Vector2(factor * cardScale.x, factor * cardScale.y));
            // The bar keeps its place on the card at every scale of the card (the card's base size times its
            // scale, not its scaled size scaled again), so that it lies over the name plate of the card's picture.
            const Vector2 cardPosition = card->getLocalPosition2D();
            const Vector2 cardSize = card->mBaseSize;
            const Vector2 cardWorldScale = card->getWorldScale2D();
            bar->setLocalPosition2D(Vector2(cardPosition.x + TITLE_BAR_UNLOCKED_OFFSET.x * cardSize.x * cardWorldScale.x,
                                            cardPosition.y + TITLE_BAR_UNLOCKED_OFFSET.y * cardSize.y * cardWorldScale.y));
            bar->setLocalScale2D(Vector2(factor * barScale.x, factor * barScale.y));
            // Distances are compared in whole units and only a smaller one wins, so of two cards
            // at 12.7 and 12.2 the lower id stays nearest.
            const int truncated = int(std::fabs(distance));
            if (truncated < best)
            {
                best = truncated;
                nearest = kFirstCard + i;
            }
        }
        const Kelvane::Widget* cardTemplate = mWidgetManager->getWidget(701);
        const int base = cardTemplate ? cardTemplate->getLayer() : 0;
        // One layer above its neighbours lets the enlarged centre card overlap them. If no card
        // qualified, nearest is still -1 and all cards get the base layer.
        for (int id = kFirstCard; id < kFirstCard + kCardCount; ++id)
            if (Kelvane::Widget* card = mWidgetManager->getWidget(id))
                card->setLayer(id == nearest ? base + 1 : base);
    }

    // The null tests come first so that mState is read only through a valid scroller. Callers also
    // rely on the camera test before they use _cameraShift.
    bool Screen_WorldSelect_v2::_touchesIgnored() const
    {
        return mShowDownloadPrompt || !mPageScroller || !mCamera ||
               mPageScroller->mState == Kelvane::Widget_ScrollableCamera::SC_TIMED_MOVE;
    }

    // Offset from screen to world coordinates, zero while the camera stands at the screen's
    // middle. With a screen 1000 wide and the camera at x 1500, a touch at 200 lands on world x
    // 1200.
    Vector2 Screen_WorldSelect_v2::_cameraShift() const
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        return Vector2(mCamera->getPosition().x - screen.x / 2.0f, mCamera->getPosition().y - screen.y / 2.0f);
    }

    void Screen_WorldSelect_v2::touchDown(int id, Vector2 position)
    {
        if (!_touchesIgnored())
            mWidgetManager->touchDown(id, position + _cameraShift());
    }

    void Screen_WorldSelect_v2::touchMoved(int id, Vector2 position, Vector2 previousPosition)
    {
        if (_touchesIgnored())
            return;
        // Both points get the same shift, so the horizontal distance moved stays that of the
        // finger even if the camera has scrolled between the two events.
        const float shiftX = _cameraShift().x;
        mWidgetManager->touchMoved(id, Vector2(position.x + shiftX, position.y),
                                   Vector2(previousPosition.x + shiftX, previousPosition.y));
    }

    void Screen_WorldSelect_v2::touchUp(int id, Vector2 position)
    {
        if (!_touchesIgnored())
            mWidgetManager->touchUp(id, position + _cameraShift());
    }

    void Screen_WorldSelect_v2::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        if (mShowDownloadPrompt || !widget)
            return;
        // The type is checked before the static cast; other widgets get null and skip the button
        // feedback, yet still reach the page bookkeeping at the end.
        auto* button = widget->mType == Kelvane::WT_PUSH_BUTTON ? static_cast<Kelvane::Widget_PushButton*>(widget)
                                                               : nullptr;
        if (button)
        {
            const int id = widget->getWidgetNameAsInt();
            // Disabled buttons and those that react on touch down make no sound here.
            const bool audible = button->mEnabled && !button->mReactOnDown;
            Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
            const int upSound = id == kBackButton ? kBackUpSound : BUTTON_UP_SOUND_GROUP;
            switch (event)
            {
            case Kelvane::FE_FINGER_DOWN:
                if (audible)
                    sound->playSoundFromGroup(id == kBackButton ? kBackDownSound : BUTTON_DOWN_SOUND_GROUP, 1.0f, 1.0f);
                if (audible && id == kBackButton)
                    break;
                if (isTitleCard(id))
                {
                    // -1 marks a card without a shadow widget, so it is not looked up.
                    const int shadow = mButtonInfos[id].shadowWidgetId;
                    if (Kelvane::Widget* shadowWidget = shadow == -1 ? nullptr : mWidgetManager->getWidget(shadow))
                        shadowWidget->setVisible(false);
                    _offsetTitlecard(id, 1.0f);
                }
                break;
            case Kelvane::FE_FINGER_LEFT:
                if (!button->mReactOnDown && button->mEnabled)
                    sound->playSoundFromGroup(upSound, 1.0f, 1.0f);
                break;
            case Kelvane::FE_FINGER_UP:
                if (audible)
                    sound->playSoundFromGroup(upSound, 1.0f, 1.0f);
                _titlecardTouchLost(id, button);
                break;
            default:
                _titlecardTouchLost(id, button);
                break;
            }
        }
        // Records where a drag starts, for any widget: _limitDragToOnePage counts its one page
        // from here.
        if (event == Kelvane::FE_FINGER_ENTERED)
            mSettledPage = mCurrentPage;
    }

    void Screen_WorldSelect_v2::_titlecardTouchLost(int widgetId, Kelvane::Widget_PushButton*)
    {
        if (isTitleCard(widgetId))
            _offsetTitlecard(widgetId, -1.0f);
    }

    // Moves a card and its title bar together. The offset is a fraction of the screen, and
    // direction 1 and -1 give opposite amounts, so one press and one release cancel out.
    void Screen_WorldSelect_v2::_offsetTitlecard(int widgetId, float direction)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Kelvane::Vector3 offset(direction * TITLECARD_PRESSED_OFFSET.x * screen.x,
                                      direction * TITLECARD_PRESSED_OFFSET.y * screen.y, 0.0f);
        for (int id : {widgetId, widgetId + kTitleBarOffset})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->applyPositionOffset(offset);
    }

    // Draws in every pass except layer 0, once the widgets and camera exist.
    void Screen_WorldSelect_v2::draw(int layer)
    {
        if (layer == 0 || !mWidgetsLoaded || !mCamera)
            return;
        // This blend function expects colours already multiplied by their alpha.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The bands follow on without gap or overlap. Each is flushed before the next starts, so
        // sprites of a lower band are submitted before those above it.
        const int bands[4][2] = {{0, 1}, {2, 6}, {7, 8}, {9, -1}};
        for (const auto& band : bands)
        {
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mCamera->updateViewport(true);
            mWidgetManager->drawLayerRange(mSpriteBatch, mCamera, band[0], band[1]);
            mSpriteBatch.flush();
        }
    }
}
