#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/GUI/ScreenCoord.h>
#include <Kelvane/Graphics/GUI/WidgetManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace PondleTest
{
    /// A texture that only carries a GL name, for batches that are inspected and never sent to GL.
    class NamedTexture : public Kelvane::Texture
    {
    public:
        explicit NamedTexture(unsigned name, Kelvane::Vector2 minUV = Kelvane::Vector2(0, 0),
                              Kelvane::Vector2 maxUV = Kelvane::Vector2(1, 1))
            : Texture("named", Kelvane::TT_Programmatic)
        {
            name_ = name;
            minUV_ = minUV;
            maxUV_ = maxUV;
        }
    };

    /// Registers a font built in code under "normal" for its lifetime: every printable ASCII character is a
    /// 10 x 10 glyph advancing 10, the line height is 10, all on one page (`page`, the whole texture).
    class CodeFontScope
    {
    public:
        explicit CodeFontScope(Kelvane::SharedPtr<Kelvane::Texture> page)
        {
            Kelvane::BitmapFont* font = new Kelvane::BitmapFont();
            font->mLineHeight = 10.0f;
            font->mBase = 10.0f;
            font->mPageTextures.push_back(page);
            for (unsigned code = 32; code < 127; ++code)
            {
                Kelvane::BitmapFont::GlyphInfo& glyph = font->mGlyphs[code];
                glyph.id = code;
                glyph.uvRect = Kelvane::Rect(0, 0, 1, 1);
                glyph.size = Kelvane::Vector2(10, 10);
                glyph.offset = Kelvane::Vector2(0, 0);
                glyph.xAdvance = 10.0f;
                glyph.page = 0;
            }
            Kelvane::FontManager::getInstancePtr()->mFonts["normal"] = font;
        }
        ~CodeFontScope()
        {
            auto& fonts = Kelvane::FontManager::getInstancePtr()->mFonts;
            delete fonts["normal"];
            fonts.erase("normal");
        }
        CodeFontScope(const CodeFontScope&) = delete;
        CodeFontScope& operator=(const CodeFontScope&) = delete;

        Kelvane::BitmapFont* font() const { return Kelvane::FontManager::getInstancePtr()->mFonts.at("normal"); }
    };

    /// The screen size set for the scope's lifetime.
    class ScreenSizeScope
    {
    public:
        explicit ScreenSizeScope(Kelvane::Vector2 size) : mSaved(Kelvane::ScreenCoord::sScreenSize)
        {
            Kelvane::ScreenCoord::sScreenSize = size;
        }
        ~ScreenSizeScope() { Kelvane::ScreenCoord::sScreenSize = mSaved; }
        ScreenSizeScope(const ScreenSizeScope&) = delete;
        ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

    private:
        Kelvane::Vector2 mSaved;
    };

    /// Records the ids of the widgets that fire and the focus changes, as "event:<id>:<valBool>" and
    /// "focus:<id>:<event>".
    class RecordingScreen : public Kelvane::WidgetManagerEventHandler
    {
    public:
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*) override
        {
            mEvents.push_back("event:" + std::to_string(widgetId) + ":" + std::to_string(ret.valBool));
            mLast = ret;
        }
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override
        {
            mFocus.push_back("focus:" + std::to_string(widget->getWidgetNameAsInt()) + ":" +
                             std::to_string(static_cast<int>(event)));
        }
        /// The events since the last call, then forgotten.
        std::vector<std::string> takeEvents()
        {
            std::vector<std::string> events;
            events.swap(mEvents);
            return events;
        }

        std::vector<std::string> mEvents;
        std::vector<std::string> mFocus;
        Kelvane::Widget::WidgetActionRet mLast;
    };

    /// The batch's queued actions by layer: (layer, texture GL name, first vertex colour) in layer order.
    struct QueuedAction
    {
        int layer;
        unsigned texture;
        Kelvane::Color colour;
        std::size_t vertices;
    };

    inline std::vector<QueuedAction> queuedActions(const Kelvane::SpriteBatch& batch)
    {
        std::vector<QueuedAction> actions;
        for (const auto& layer : batch.getLayers())
            for (const Kelvane::SpriteBatch::DrawAction* action : layer.second)
                if (!action->vertices.empty())
                    actions.push_back(
                        QueuedAction{layer.first, action->texture, action->vertices.front().color, action->vertices.size()});
        return actions;
    }
}
