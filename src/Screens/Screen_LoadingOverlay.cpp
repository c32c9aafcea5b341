/*
 * Covers the loading of a heavy screen with a caption and an animated character. enter() asks for
 * the layout, and its callback builds the character, places the caption and only then sets mReady,
 * which draw() waits for. The character takes its position and layer from a placeholder widget,
 * and draw() uses that layer to split the widgets into two passes. On exit the game screen, if
 * there is one, is told to make sure its music plays.
 */
#include <Pondle/Screens/Screen_LoadingOverlay.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Game.h>

namespace Pondle
{
    namespace
    {
        const char* const kCharacterSkeleton = "/Pondle/Skeletons/PNLHome00_pn_model00.skeleton";
        const char* const kCharacterAnimations = "/Pondle/Animations/PNLHome00_PNLHome00.xml";
        const char* const kCharacterScene = "Loading";
        const char* const kCharacterGroup = "Group_Loading";
    }

    Screen_LoadingOverlay::Screen_LoadingOverlay()
        : RWScreen(ST_LOADING_OVERLAY), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    void Screen_LoadingOverlay::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            "/Pondle/Data/SN_LoadingOverlay.xml", mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_LoadingOverlay::_finishedLoadingWidgets));
    }

    void Screen_LoadingOverlay::_finishedLoadingWidgets(void* result)
    {
        // A null result is treated as code 0, so it is logged as a failure like any other code
        // than LR_Built. The calls below still run, as both cope with missing widgets.
        const int loaded = result ? *static_cast<int*>(result) : 0;
        if (loaded != Kelvane::WidgetHelper::LR_Built)
            Kelvane::Logger::printf("Screen_LoadingOverlay", Kelvane::Logger::ERROR,
                                    "loading overlay layout not built (%d); the overlay shows nothing\n", loaded);
        _makeCharacter();
        _placeCaption();
        mReady = true;
    }

    void Screen_LoadingOverlay::_placeCaption()
    {
        auto* caption = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(CAPTION));
        if (!caption)
            return;
        // The fade into a heavy screen shows its caption until the overlay covers it; drawn the same, the words
        // stand still while the backdrop changes behind them.
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The position is a fraction of the screen, so 0.5 on a width of 1000 gives 500.
        const Kelvane::Vector2 top = ScreenSettings::transitionTextPosition() * screen;
        caption->mBaseTextScale = caption->mTextScale = ScreenSettings::transitionTextScale(screen.x);
        caption->mVAlign = Kelvane::Widget_Label::VA_TOP;
        caption->mPaddingTop = 0.0f;
        // The label is positioned by its centre, while top is where the text begins, so half the
        // height is added: a top of 300 and a height of 80 put the centre at 340. This only fits
        // with the top alignment and zero padding set above.
        caption->setLocalPosition2D(Kelvane::Vector2(top.x, top.y + caption->getSize().y / 2.0f));
        // The alignment, padding and scale were written straight into the fields, so the text's
        // corner is worked out again after them.
        caption->_setTextTopLeft();
    }

    void Screen_LoadingOverlay::_makeCharacter()
    {
        Kelvane::Widget* placeholder = mWidgetManager->getWidget(CHARACTER_PLACEHOLDER);
        if (!placeholder)
            return;
        auto* character = new Kelvane::Widget_Animation(CHARACTER, placeholder->getLocalPosition2D(),
                                                        Kelvane::Vector2(1.0f, 1.0f));
        character->setIdleAnimationOrGroup(kCharacterGroup);
        character->setTappedAnimationOrGroup("");
        character->loadSkeletonActor(kCharacterSkeleton, kCharacterAnimations, kCharacterScene, "", kCharacterScene);
        // Half size, with the negative y turning the skeleton upside down relative to its own
        // axes.
        character->setSkeletonScale(Kelvane::Vector2(0.5f, -0.5f));
        character->setLayer(placeholder->getLayer());
        character->setVisible(true);
        mWidgetManager->addWidget(character, 2);
    }

    void Screen_LoadingOverlay::exit()
    {
        // The level loaded under the overlay starts its music once the overlay goes.
        if (auto* game = dynamic_cast<Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(ST_GAME)))
            game->ensureMusicIsPlaying(false);
    }

    void Screen_LoadingOverlay::update(float dt, bool)
    {
        mWidgetManager->update(dt);
    }

    void Screen_LoadingOverlay::draw(int layer)
    {
        if (layer == 0 || !mReady)
            return;
        const Kelvane::Widget* character = mWidgetManager->getWidget(CHARACTER);
        // A bound of -1 leaves that end of a layer range open. For a character in layer 0 the
        // first range below would become -1 to -1 and take in everything, so such a case, like a
        // missing character, is drawn in one go.
        if (!character || character->getLayer() <= 0)
        {
            _drawWidgets();
            return;
        }
        // The character's actor draws the moment its widget's turn comes, ahead of what the batch still holds, so
        // the layers under it go first.
        _startScreenPass();
        // With the character in layer 3, this pass draws the layers up to 2 and the next one draws
        // 3 and above, so no layer is drawn twice.
        mWidgetManager->drawLayerRange(mSpriteBatch, -1, character->getLayer() - 1);
        mWidgetManager->drawLayerRange(mSpriteBatch, character->getLayer(), -1);
        mSpriteBatch.flush();
    }
}
