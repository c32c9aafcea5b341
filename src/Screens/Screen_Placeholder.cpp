#include <Pondle/Screens/Screen_Placeholder.h>

#include <string>

#include <GLES/gl.h>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/GUI/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/GUI/WidgetManager.h>
#include <Kelvane/Graphics/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Pondle/Core/GameFonts.h>

namespace Pondle
{
    Screen_Placeholder::Screen_Placeholder(unsigned int screenId) : RWScreen(screenId)
    {
    }

    void Screen_Placeholder::enter()
    {
        // A caption with the screen's id, so that a picture of the running game says which screen is up.
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        auto* caption = new Kelvane::Widget_Label(
            1, Kelvane::Vector2(screen.x * 0.5f, screen.y * 0.9f), Kelvane::Vector2(screen.x * 0.8f, screen.y * 0.06f),
            Kelvane::SharedPtr<Kelvane::Texture>(), "screen " + std::to_string(mName), GameFonts::NORMAL, 0.0f,
            Kelvane::Widget_Label::VA_CENTER, Kelvane::Widget_Label::HA_CENTER);
        caption->mTextColor = Kelvane::Color(255, 255, 255, 255);
        mWidgetManager->addWidget(caption, 0);
    }

    void Screen_Placeholder::exit()
    {
    }

    void Screen_Placeholder::update(float, bool)
    {
    }

    void Screen_Placeholder::draw(int layer)
    {
        // Above the layouts of the screens below, which draw in layer 1 as well.
        if (layer != CAPTION_LAYER)
            return;
        // The font's pages carry their letters in alpha alone.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        _drawWidgets();
    }
}
