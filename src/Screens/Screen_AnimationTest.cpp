#include <Pondle/Screens/Screen_AnimationTest.h>

#include <string>

#include <GLES/gl.h>

#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::SkeletonActor;
using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_AnimationTest::LAYOUT = "/Pondle/Data/SN_AnimationTest.xml";

    const Screen_AnimationTest::ActorFiles Screen_AnimationTest::SKELETON_ACTORS[] = {
        {"/Pondle/Skeletons/PNLQuartfull04_pn_model.skeleton", "/Pondle/Animations/PNLQuartfull04_PNLQuartfull04.xml"},
    };
    const unsigned int Screen_AnimationTest::SKELETON_ACTOR_COUNT =
        sizeof(SKELETON_ACTORS) / sizeof(SKELETON_ACTORS[0]);

    namespace
    {
        const char* const kLog = "AnimationTest";
        // The older skeleton files are framed by the layout and stand a little lower than the centre.
        const char* const kFramedSkeletonTag = "brisko-skel";
        const float kCharacterHeight = 0.425f;
        const Vector2 kCharacterWorldScale(0.18f, 0.18f);
        const Vector2 kCameraPosition(32.0f, 48.0f);
        const Vector2 kCameraSize(16.0f, 24.0f);

        Kelvane::AnimationPlaybackMode playbackMode(const Kelvane::Widget_Toggle* loop)
        {
            return loop && loop->mOn ? Kelvane::APM_Loop : Kelvane::APM_PlayOnce;
        }
    }

    Screen_AnimationTest::Screen_AnimationTest()
        : RWScreen(ST_ANIMATION_TEST), mCamera(kCameraPosition, kCameraSize), mAnimationNameLabel(nullptr),
          mLoopToggle(nullptr), mCrossFadeToggle(nullptr), mActor(nullptr), mCurrentActor(0)
    {
    }

    Screen_AnimationTest::~Screen_AnimationTest()
    {
        delete mActor;
    }

    void Screen_AnimationTest::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        if (const Kelvane::Property* size = properties.getValueForKey("CameraSize"))
        {
            const float height = size->asVector2().y;
            mCamera.setSize(Vector2(screen.x / screen.y * height, height));
        }
        if (const Kelvane::Property* position = properties.getValueForKey("CameraPos"))
            mCamera.setPosition(position->asVector2());
        mCameraController.initCamera(&mCamera);
    }

    void Screen_AnimationTest::enter()
    {
        _makeActor();
        mActor->init(_characterPosition(), "", mCamera.worldSizeToScreenSize(kCharacterWorldScale), true);
        _prepareActor();
        _buildUI();
    }

    void Screen_AnimationTest::exit()
    {
        delete mActor;
        mActor = nullptr;
    }

    void Screen_AnimationTest::_makeActor()
    {
        const ActorFiles& files = SKELETON_ACTORS[mCurrentActor];
        mActor = new SkeletonActor();
        mActor->loadSkeletonWithAnimationDescriptions("Actor" + Kelvane::StringHelper::uIntToStr(mCurrentActor),
                                                      files.skeleton, files.description);
    }

    void Screen_AnimationTest::_prepareActor()
    {
        // Index -1: the first step forward plays the first animation.
        mActor->mCurrentAnimationIndex = -1;
        mActor->mActiveProps.clear();
        mActor->mEventCallbacks[this] = Kelvane::CreateMemberCallbackPtr(*this, &Screen_AnimationTest::_eventCallback);
    }

    Vector2 Screen_AnimationTest::_characterPosition() const
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Vector2 offset = mCamera.worldSizeToScreenSize(
            Vector2(PondleConstants::GULLO_OFFSET.x, -PondleConstants::GULLO_OFFSET.y));
        return Vector2(0.5f * screen.x + offset.x, kCharacterHeight * screen.y + offset.y);
    }

    void Screen_AnimationTest::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_AnimationTest::_finishedLoadingWidgets));
    }

    void Screen_AnimationTest::_finishedLoadingWidgets(void* result)
    {
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        mAnimationNameLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_ANIMATION_NAME));
        mLoopToggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(TOGGLE_LOOP));
        mCrossFadeToggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(TOGGLE_CROSS_FADE));
        _playAnimation(BUTTON_NEXT);
        if (auto* background = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_BACKGROUND)))
            background->setTileAnimation(PondleConstants::LINES_TILE_SPEED);
    }

    void Screen_AnimationTest::update(float dt, bool)
    {
        if (mActor)
            mActor->update(dt);
        mWidgetManager->update(dt);
    }

    void Screen_AnimationTest::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mWidgetManager->drawLayerRange(mSpriteBatch, -1, 0);
        mSpriteBatch.flush();
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        if (mActor)
            mActor->draw(&mSpriteBatch, ACTOR_PARTS);
        // The shared layer belongs to both ranges, so its widgets are drawn twice.
        mWidgetManager->drawLayerRange(mSpriteBatch, 1, SHARED_LAYER);
        mWidgetManager->drawLayerRange(mSpriteBatch, SHARED_LAYER, -1);
        mSpriteBatch.flush();
    }

    void Screen_AnimationTest::backKeyPressed()
    {
        if (mLeaving)
            return;
        mLeaving = true;
        ScreenSettings::goMainMenu(false);
    }

    void Screen_AnimationTest::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case BUTTON_NEXT:
        case BUTTON_PREVIOUS:
        case BUTTON_REPLAY:
            _playAnimation(widgetId);
            break;
        case BUTTON_BACK:
            backKeyPressed();
            break;
        case BUTTON_PAUSE:
            _togglePause();
            break;
        case BUTTON_PREVIOUS_ACTOR:
        case BUTTON_NEXT_ACTOR:
            _stepActor(widgetId == BUTTON_NEXT_ACTOR);
            break;
        default:
            break;
        }
    }

    void Screen_AnimationTest::_playAnimation(int buttonId)
    {
        if (!mActor)
            return;
        const Kelvane::AnimationPlaybackMode mode = playbackMode(mLoopToggle);
        const bool crossFade = mCrossFadeToggle && mCrossFadeToggle->mOn;
        mActor->clearSceneProps();
        mActor->clearNonSceneProps();
        if (buttonId == BUTTON_REPLAY)
        {
            mActor->_playAnimation(mActor->mCurrentAnimationIndex, SkeletonActor::ASS_Play, 0.0f, mode, -1, crossFade);
            return;
        }
        const std::string name = mActor->playNextAnimation(buttonId == BUTTON_NEXT, mode, crossFade);
        if (mAnimationNameLabel)
            mAnimationNameLabel->setText(name);
    }

    void Screen_AnimationTest::_togglePause()
    {
        if (!mActor || !mActor->mSkeleton)
            return;
        Kelvane::SkeletonAnimationManager& animations = mActor->mSkeleton->getAnimationManager();
        if (animations.isCurrentAnimationPlaying())
            animations.pauseCurrentAnimation();
        else
            animations.playCurrentAnimation();
    }

    void Screen_AnimationTest::_stepActor(bool forward)
    {
        if (forward)
            mCurrentActor = mCurrentActor + 1 < SKELETON_ACTOR_COUNT ? mCurrentActor + 1 : 0;
        else
            mCurrentActor = mCurrentActor > 0 ? mCurrentActor - 1 : SKELETON_ACTOR_COUNT - 1;
        _reloadCurrentActor();
    }

    void Screen_AnimationTest::_reloadCurrentActor()
    {
        delete mActor;
        _makeActor();
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        Vector2 position = _characterPosition();
        if (std::string(SKELETON_ACTORS[mCurrentActor].skeleton).find(kFramedSkeletonTag) == std::string::npos)
        {
            for (int id = FIRST_FRAMED_WIDGET; id <= LAST_FRAMED_WIDGET; ++id)
                if (Kelvane::Widget* frame = mWidgetManager->getWidget(id))
                    frame->setVisible(false);
            position = Vector2(0.5f * screen.x, 0.5f * screen.y);
        }
        mActor->init(position, "", Vector2(1.0f, 1.0f), true);
        _prepareActor();
        if (mActor->mSkeleton)
            mActor->mSkeleton->setLayer(ACTOR_LAYER);
    }

    void Screen_AnimationTest::_eventCallback(void* parameters)
    {
        const auto* event = static_cast<SkeletonActor::SkeletonActorCallbackParameters*>(parameters);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "event %d of %s\n", static_cast<int>(event->eventType),
                                event->animationName.c_str());
    }
}
