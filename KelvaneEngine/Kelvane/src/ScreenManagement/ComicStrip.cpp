/*
 * Plays a strip of comic panels by moving one camera over images laid side by side. addPanel()
 * stores each panel in a set of parallel arrays; advancePanel() starts the next one by handing its
 * start and end views to the camera controller. update() waits for the controller to go idle, then
 * moves on directly or through a transition that changes panels at its midpoint. handleTouch()
 * takes the same steps early. mCurrent counts the panels started, so the running panel is mCurrent
 * - 1.
 */
#include <Kelvane/ScreenManagement/ComicStrip.h>

#include <string>

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    namespace
    {
        const int COMIC_PANEL_LAYER = 1;
        // The camera's half shake: amplitude in world units, half waves, seconds per half of it.
        const float COMIC_SHAKE_AMPLITUDE = 1.5f;
        const float COMIC_SHAKE_COUNT = 4.0f;
        const float COMIC_SHAKE_DURATION = 0.5f;

        float comicFloat(const PropertyList& properties, const std::string& key, float fallback)
        {
            const Property* value = properties.getValueForKey(key);
            return value ? value->asFloat() : fallback;
        }

        int comicInt(const PropertyList& properties, const std::string& key, int fallback)
        {
            const Property* value = properties.getValueForKey(key);
            return value ? value->asInt() : fallback;
        }
    }

    ComicStrip::ComicStrip()
        : mCurrent(0), mCount(0), mTime(0.0f), mSoundsPlayed(0), mFirstSound(0),
          mCamera(new Camera(ScreenCoord(0.5f, 0.5f, 0.0f, 0.0f).toScreen(), ScreenCoord::sScreenSize)),
          mController(new CameraController())
    {
        mController->initCamera(mCamera.get());
    }

    ComicStrip::~ComicStrip() = default;

    // Each per-panel array gets exactly one entry here, since one index reads them all. The sounds
    // are the exception: they lie in one flat list for the whole strip, and mSoundCounts tells how
    // many belong to each panel.
    void ComicStrip::addPanel(SharedPtr<Texture> texture, PropertyList properties)
    {
        const Vector2 screen = ScreenCoord::sScreenSize;
        const Rect fullView(0.0f, 0.0f, screen.x, screen.y);
        const Property* size = properties.getValueForKey("Size");
        const Property* startRect = properties.getValueForKey("StartRect");
        const Property* endRect = properties.getValueForKey("EndRect");

        // mCount is still this panel's own index, so the panels get 0.5, 1.5, 2.5 and so on as
        // their horizontal coordinate.
        mPositions.push_back(ScreenCoord(static_cast<float>(mCount) + 0.5f, 0.0f, 0.0f, 0.0f).toScreen());
        mSizes.push_back(size ? size->asVector2() : screen);
        mTextures.push_back(texture);
        mStartRects.push_back(startRect ? startRect->asRect() : fullView);
        mEndRects.push_back(endRect ? endRect->asRect() : fullView);
        mPrePauses.push_back(comicFloat(properties, "PrePause", 0.0f));
        mPostPauses.push_back(comicFloat(properties, "PostPause", 0.0f));
        mDurations.push_back(comicFloat(properties, "Duration", 5.0f));
        mTransitions.push_back(comicInt(properties, "Transition", -1));
        mTransitionLengths.push_back(comicFloat(properties, "TransitionLength", 1.0f));
        mShakes.push_back(comicInt(properties, "CameraShake", 0));
        mShakeDelays.push_back(comicFloat(properties, "CameraShakeDelay", 0.0f));

        int sounds = 0;
        // Keys are numbered from 0 without a gap: with SoundIndex0 and SoundIndex2 given, the loop
        // stops at 1 and reads one sound.
        while (true)
        {
            const std::string n = std::to_string(sounds);
            const Property* group = properties.getValueForKey("SoundIndex" + n);
            if (!group)
                break;
            mSoundGroups.push_back(group->asInt());
            // An entry without its delay plays at the panel start.
            mSoundDelays.push_back(comicFloat(properties, "SoundDelay" + n, 0.0f));
            ++sounds;
        }
        mSoundCounts.push_back(sounds);
        ++mCount;
    }

    bool ComicStrip::advancePanel()
    {
        const int p = mCurrent;
        if (p >= mCount)
            return false;
        if (p > 0)
        {
            // Skips the sounds of the earlier panels: with counts 2, 0 and 3, panel 2 starts at
            // entry 2 of the flat list.
            mFirstSound = 0;
            for (int i = 0; i < p; ++i)
                mFirstSound += mSoundCounts[static_cast<size_t>(i)];
        }
        mSoundsPlayed = 0;

        const size_t i = static_cast<size_t>(p);
        // The old panel's queue is dropped because a touch can advance while the camera is still
        // moving.
        mController->clearQueue();
        mController->setMovement(mPositions[i] + mStartRects[i].getPosition(), mStartRects[i].getSize());
        mController->queueMovement(mPositions[i] + mEndRects[i].getPosition(), mEndRects[i].getSize(), mDurations[i],
                                   mPrePauses[i], mPostPauses[i], false);
        mCurrent = p + 1;
        mTime = 0.0f;
        return true;
    }

    // Returns true only if a transition now runs and will start the next panel. False leaves the
    // move to the caller: no panel runs yet, the last one runs, its transition id is -1, or no
    // transition could be made for the id.
    bool ComicStrip::_startTransition()
    {
        if (mCurrent < 1 || mCurrent >= mCount)
            return false;
        const size_t r = static_cast<size_t>(mCurrent - 1);
        if (mTransitions[r] == -1)
            return false;
        Transition* made = TransitionLoader::createTransition(static_cast<unsigned int>(mTransitions[r]));
        if (!made)
        {
            Logger::printf("Kelvane", Logger::WARN, "ComicStrip: no transition of id %d; panel %d moves on without it\n",
                           mTransitions[r], mCurrent - 1);
            return false;
        }
        mTransition.reset(made);
        mTransition->setup(mTransitionLengths[r]);
        mNextPanelWaits = true;
        return true;
    }

    // Before the midpoint the next panel has not started yet and must start here; after it,
    // advancing again would leave out a panel.
    bool ComicStrip::_skipTransition()
    {
        mTransition.reset();
        if (!mNextPanelWaits)
            return true;
        mNextPanelWaits = false;
        return advancePanel();
    }

    bool ComicStrip::update(float dt)
    {
        mTime += dt;
        mCamera->update(dt);
        mController->update(dt);
        // Before the first advancePanel() there is no running panel to index. The result is true
        // only for an idle strip without panels.
        if (mCurrent == 0)
            return mController->isIdle() && mCurrent >= mCount;

        // On the last panel both calls return false, so the strip rests there and the return value
        // below reports the end.
        if (mController->isIdle() && !mTransition && !_startTransition())
            advancePanel();

        if (mTransition)
        {
            const unsigned int phase = mTransition->update(dt);
            if (phase == Transition::PHASE_DONE)
                mTransition.reset();
            else if (phase == Transition::PHASE_MIDPOINT)
            {
                mNextPanelWaits = false;
                advancePanel(); // the next panel starts while the screen is covered
            }
        }

        // The panel that runs now: it may have started above.
        const size_t r = static_cast<size_t>(mCurrent - 1);
        // At most one sound starts per update, in list order: with delays 0.5 and 0.2 the second
        // waits for the first.
        if (mSoundsPlayed < mSoundCounts[r])
        {
            const size_t entry = static_cast<size_t>(mFirstSound + mSoundsPlayed);
            if (mTime >= mSoundDelays[entry])
            {
                SoundManager::getInstancePtr()->playSoundFromGroup(mSoundGroups[entry], 1.0f, 1.0f);
                ++mSoundsPlayed;
            }
        }

        if (mShakes[r] != 0 && mTime >= mShakeDelays[r])
        {
            if (mShakes[r] == 1 || mShakes[r] == 2)
                mCamera->halfShake(COMIC_SHAKE_AMPLITUDE, COMIC_SHAKE_COUNT, COMIC_SHAKE_DURATION);
            // Cleared in the stored panel data, so the shake fires once.
            mShakes[r] = 0;
        }

        return mController->isIdle() && mCurrent >= mCount;
    }

    void ComicStrip::draw(SpriteBatch& batch)
    {
        mCamera->updateViewport();
        // Covers the running panel and the two after it: mCurrent 1 draws panels 0, 1 and 2.
        for (int i = mCurrent - 1; i <= mCurrent + 1; ++i)
        {
            if (i < 0 || i >= mCount)
                continue;
            const size_t k = static_cast<size_t>(i);
            // Mirrored in y: the images stand upright under the camera's y-up projection.
            batch.drawQuad(COMIC_PANEL_LAYER, mTextures[k], Vector2(mPositions[k].x, -mPositions[k].y), 0.0f,
                           Vector2(mSizes[k].x, -mSizes[k].y), Color::White, VCBM_MODULATE);
        }
        if (mTransition)
        {
            // The panels are flushed while the camera's view is still set, before the transition
            // draws in the restored viewport.
            batch.flush();
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            Camera::restoreViewport();
            mTransition->draw();
        }
    }

    // False means that the camera was idle and no panel was left to advance to. While the last
    // panel still moves, a touch changes nothing yet returns true.
    bool ComicStrip::handleTouch()
    {
        if (mTransition)
            return _skipTransition();
        if (mController->isIdle())
            return advancePanel();
        if (!_startTransition())
            advancePanel();
        return true;
    }
}
