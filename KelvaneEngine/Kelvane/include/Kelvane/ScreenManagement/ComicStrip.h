#pragma once

#include <memory>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Camera;
    class CameraController;
    class PropertyList;
    class SpriteBatch;
    class Texture;
    class Transition;

    /// Comic panels toured by a camera: the panel images lie side by side in one wide world (panel i centred at
    /// ((i + 0.5) x screen width, 0)), and each panel jumps the strip's own camera to a start view, waits, glides
    /// and zooms to an end view, holds, and then moves on, directly or through a screen transition whose midpoint
    /// starts the next panel. Panels may play sound groups at set times and shake the camera once. A tap skips
    /// ahead. The owner adds the panels, starts the first with handleTouch(), then calls update and draw every
    /// frame until update reports that the strip is done. Main thread only.
    class ComicStrip
    {
    public:
        /// No panels; the camera on the screen centre with the screen's size (ScreenCoord::sScreenSize).
        ComicStrip();
        /// Frees the camera, its controller and a running transition.
        ~ComicStrip();
        ComicStrip(const ComicStrip&) = delete;
        ComicStrip& operator=(const ComicStrip&) = delete;

        /// Appends a panel showing `texture`, set up by the keys "Size", "StartRect", "EndRect" (views relative to
        /// the panel centre, in points), "PrePause", "Duration", "PostPause" (seconds), "Transition" (id, -1 none),
        /// "TransitionLength" (seconds), "SoundIndex<n>"/"SoundDelay<n>" (group, seconds after the panel start)
        /// for n = 0, 1, ... while present, "CameraShake" (0 none) and "CameraShakeDelay" (seconds).
        void addPanel(SharedPtr<Texture> texture, PropertyList properties);

        /// Starts the next panel; false when every panel has started.
        bool advancePanel();
        /// Runs the strip by `dt` seconds; true once the last panel has started and the camera has stopped.
        bool update(float dt);
        /// Queues the running panel and the two after it into the open `batch` under the camera's projection; a
        /// running transition is drawn over them in screen projection (the batch is flushed and reopened for it).
        void draw(SpriteBatch& batch);
        /// A tap: skips to the next panel, through the running panel's transition when it has one; during a
        /// transition it ends the transition at once and the next panel shows uncovered. False when every panel
        /// had started already.
        bool handleTouch();

        /// Panels started so far; the running panel is this minus one.
        int getCurrent() const { return mCurrent; }
        int getCount() const { return mCount; }
        /// Seconds since the running panel started.
        float getTime() const { return mTime; }
        /// Index of the running panel's first entry in the sound lists.
        int getFirstSound() const { return mFirstSound; }
        /// The strip's camera and controller (owned by the strip).
        Camera* getCamera() const { return mCamera.get(); }
        CameraController* getController() const { return mController.get(); }
        /// The running transition (owned by the strip); null when none runs.
        Transition* getTransition() const { return mTransition.get(); }

    private:
        /// Starts the transition that leaves the running panel; false when it has none, when it is the last panel
        /// (there is nothing to cover), or when no factory knows its id.
        bool _startTransition();
        /// A tap during the transition: drops it and starts the next panel unless its midpoint already did.
        bool _skipTransition();

        int mCurrent;
        int mCount;
        float mTime;
        std::vector<Vector2> mPositions;
        std::vector<Vector2> mSizes;
        std::vector<SharedPtr<Texture>> mTextures;
        std::vector<int> mSoundGroups;
        std::vector<float> mSoundDelays;
        std::vector<int> mSoundCounts;
        int mSoundsPlayed;
        int mFirstSound;
        std::vector<Rect> mStartRects;
        std::vector<Rect> mEndRects;
        std::vector<float> mPrePauses;
        std::vector<float> mDurations;
        std::vector<float> mPostPauses;
        std::vector<int> mTransitions;
        std::vector<float> mTransitionLengths;
        std::vector<int> mShakes;
        std::vector<float> mShakeDelays;
        std::unique_ptr<Camera> mCamera;
        std::unique_ptr<CameraController> mController;
        std::unique_ptr<Transition> mTransition;
        bool mNextPanelWaits = false; ///< the running transition has not reached its midpoint yet
    };
}
