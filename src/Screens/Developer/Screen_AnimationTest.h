#pragma once

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class SkeletonActor;
    class Widget_Label;
    class Widget_Toggle;
}

namespace Pondle
{
    /// A developer screen (502) for looking at a character's skeletal animations: one actor of a built-in table
    /// plays its animations one after another under buttons for next, previous and replay, with toggles for
    /// looping and cross-fading, a pause button and the playing animation's name. The back key leaves for the
    /// main menu. Main thread only.
    class Screen_AnimationTest : public RWScreen
    {
    public:
        static const char* const LAYOUT;

        /// One character to look at: its skeleton and its actor description.
        struct ActorFiles
        {
            const char* skeleton;
            const char* description;
        };
        /// The characters, stepped through by the actor buttons.
        static const ActorFiles SKELETON_ACTORS[];
        static const unsigned int SKELETON_ACTOR_COUNT;

        enum Widgets
        {
            BUTTON_NEXT = 0,
            BUTTON_PREVIOUS = 1,
            BUTTON_BACK = 2,
            TOGGLE_LOOP = 3,
            TOGGLE_CROSS_FADE = 4,
            LABEL_ANIMATION_NAME = 5,
            BUTTON_REPLAY = 6,
            BUTTON_PAUSE = 7,
            BUTTON_PREVIOUS_ACTOR = 8,
            BUTTON_NEXT_ACTOR = 9,
            LABEL_BACKGROUND = 501,
            FIRST_FRAMED_WIDGET = 502, ///< 502..505 frame the older skeleton files only
            LAST_FRAMED_WIDGET = 505
        };
        /// Actor draw parts: skeleton, props and emitters.
        static constexpr unsigned int ACTOR_PARTS = 13;
        /// The draw layer of a reloaded actor's skeleton.
        static constexpr int ACTOR_LAYER = 9;
        /// Widgets on this layer are drawn under and over the actor.
        static constexpr int SHARED_LAYER = 10;

        Screen_AnimationTest();
        ~Screen_AnimationTest() override;

        /// "CameraSize" (a vector: its height, with the screen's aspect) and "CameraPos" place the camera that
        /// turns world sizes into screen sizes.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Loads the actor of the current row, then the layout; the first animation plays once it has loaded.
        void enter() override;
        /// Destroys the actor.
        void exit() override;
        /// The actor, then the widgets.
        void update(float dt, bool isTop) override;
        /// Layers above 0: the widgets up to layer 0, the actor, then the widgets above.
        void draw(int layer) override;
        /// Leaves for the main menu, once.
        void backKeyPressed() override;
        /// Animation, playback, pause and actor buttons.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        /// The actor on show (owned); null after exit.
        Kelvane::SkeletonActor* actor() const { return mActor; }
        /// The row of SKELETON_ACTORS in use.
        unsigned int currentActor() const { return mCurrentActor; }
        const Kelvane::Camera& camera() const { return mCamera; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _playAnimation(int buttonId);
        void _togglePause();
        void _stepActor(bool forward);
        void _reloadCurrentActor();
        void _makeActor();
        void _prepareActor();
        Kelvane::Vector2 _characterPosition() const;
        void _eventCallback(void* parameters);

        Kelvane::Camera mCamera;
        Kelvane::CameraController mCameraController;
        Kelvane::Widget_Label* mAnimationNameLabel;
        Kelvane::Widget_Toggle* mLoopToggle;
        Kelvane::Widget_Toggle* mCrossFadeToggle;
        Kelvane::SkeletonActor* mActor;
        unsigned int mCurrentActor;
    };
}
