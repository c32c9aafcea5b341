/*
 * Draws one line of white text with the screen's id and does nothing else: the constructor builds
 * the caption once, and draw() puts it through the sprite batch on the caption's own layer.
 */
#include <Pondle/Screens/Screen_Placeholder.h>

#include <string>

#include <GLES/gl.h>

#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GUI/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Pondle/Core/GameFonts.h>

namespace Pondle
{
    namespace
    {
        const float kCaptionScale = 1.0f;
    }

    Screen_Placeholder::Screen_Placeholder(unsigned int screenId)
        : RWScreen(screenId), mCaption("screen " + std::to_string(screenId))
    {
    }

    void Screen_Placeholder::enter()
    {
    }

    void Screen_Placeholder::exit()
    {
    }

    void Screen_Placeholder::update(float, bool)
    {
    }

    void Screen_Placeholder::draw(int layer)
    {
        // The font is looked up each time: a change of language replaces the fonts.
        Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont(GameFonts::NORMAL);
        // Leaves before any GL state is touched, so other layers, or a font that cannot be found,
        // cost nothing and show no caption.
        if (layer != CAPTION_LAYER || !font)
            return;
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // A model-view matrix left over from earlier drawing would move the caption.
        Kelvane::gl().MatrixMode(GL_MODELVIEW);
        Kelvane::gl().LoadIdentity();
        mSpriteBatch.setDefaultProjectionMatrix();
        // The font's pages carry their letters in alpha alone.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        // On a 1000 by 600 screen the text is centred at (500, 540).
        mSpriteBatch.drawString(font, mCaption, Kelvane::Vector2(screen.x * 0.5f, screen.y * 0.9f), 0.0f, kCaptionScale,
                                Kelvane::Color(255, 255, 255, 255), Kelvane::SpriteBatch::JUSTIFY_CENTER);
        mSpriteBatch.flush();
    }
}
