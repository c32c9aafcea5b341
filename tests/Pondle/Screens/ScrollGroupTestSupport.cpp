/*
 * Puts a one-button screen on the real screen manager so that a scroll-group transition can open
 * over it. The fixture lends GameSettings its navigation for the length of a test, and a loader
 * callback supplies the button screen when its id is requested. The stack is static state of
 * ScreenManager, which the helpers advance, draw and search directly, so a test has to set it up
 * before calling them.
 */
#include "ScrollGroupTestSupport.h"

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenLoader.h>

#include "ScreenManagerState.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    namespace
    {
        void loadPressedButtonScreen(void* parameters)
        {
            auto* request = static_cast<ScreenManager::ScreenLoaderParameters*>(parameters);
            // Any other id leaves the request as it came, so this loader answers for the button
            // screen only.
            if (request->name == PressedButtonScreen::BUTTON_SCREEN)
                request->screen = new PressedButtonScreen();
        }
    }

    const Kelvane::Vector2 PressedButtonScreen::BUTTON_AT(96.0f, 384.0f);
    const Kelvane::Vector2 PressedButtonScreen::BUTTON_SIZE(96.0f, 30.0f);

    PressedButtonScreen::PressedButtonScreen() : RWScreen(BUTTON_SCREEN)
    {
        auto* button = new Kelvane::Widget_PushButton(
            BUTTON, BUTTON_AT, BUTTON_SIZE,
            Kelvane::TextureManager::getManager()->getTexture("/Pondle/Textures/btn_wide.png"), false);
        mWidgetManager->addWidget(button, 1);
    }

    void PressedButtonScreen::draw(int layer)
    {
        // Layer 0 draws nothing, so a pass over layers 0 and 1 draws the widgets once, not twice.
        if (layer != 0)
            _drawWidgets();
    }

    void ScrollGroupFixture::SetUp()
    {
        HubContentFixture::SetUp();
        Pondle::GameSettings::setNavigation(&mNavigation);
    }

    void ScrollGroupFixture::TearDown()
    {
        // GameSettings was given the address of a fixture member, so the pointer is cleared before
        // the fixture is destroyed.
        Pondle::GameSettings::setNavigation(nullptr);
        HubContentFixture::TearDown();
    }

    void ScrollGroupFixture::stackPressedButtonScreen()
    {
        resetScreenManagerState();
        ScreenManager::mLayerCount = 2;
        Pondle::ScreenLoader::registerWithScreenManager();
        ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&loadPressedButtonScreen), 0);
        ScreenManager::pushScreen(PressedButtonScreen::BUTTON_SCREEN);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(1.0f / 60.0f);
    }

    void ScrollGroupFixture::frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ScreenManager::update(1.0f / 60.0f);
    }

    void ScrollGroupFixture::drawScreens()
    {
        clear(Kelvane::Color(0, 0, 0, 0));
        ScreenManager::draw(ScreenManager::DM_Screens);
    }

    Kelvane::Widget* ScrollGroupFixture::widgetOf(unsigned int screenId, int id)
    {
        // Searches from the top down, so with two screens of one id the upper one answers; a
        // screen without a widget manager is passed over.
        for (auto it = ScreenManager::mScreenStack.rbegin(); it != ScreenManager::mScreenStack.rend(); ++it)
            if ((*it)->mName == screenId && (*it)->mWidgetManager)
                return (*it)->mWidgetManager->getWidget(id);
        return nullptr;
    }

    std::string ScrollGroupFixture::stack()
    {
        std::string text;
        for (const Kelvane::GameScreen* screen : ScreenManager::mScreenStack)
            text += (text.empty() ? "" : " ") + std::to_string(screen->mName);
        return text;
    }
}
