#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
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

    /// Puts `font` under `name` in the font registry for its lifetime, then gives the name back to whatever held
    /// it before: a font an earlier test loaded stays the registry's own and is not lost.
    class FontNameScope
    {
    public:
        FontNameScope(std::string name, Kelvane::BitmapFont* font) : mName(std::move(name))
        {
            auto& fonts = Kelvane::FontManager::getInstancePtr()->mFonts;
            const auto earlier = fonts.find(mName);
            if (earlier != fonts.end())
                mEarlier = earlier->second;
            fonts[mName] = font;
        }
        ~FontNameScope()
        {
            auto& fonts = Kelvane::FontManager::getInstancePtr()->mFonts;
            if (mEarlier)
                fonts[mName] = mEarlier;
            else
                fonts.erase(mName);
        }
        FontNameScope(const FontNameScope&) = delete;
        FontNameScope& operator=(const FontNameScope&) = delete;

    private:
        std::string mName;
        Kelvane::BitmapFont* mEarlier = nullptr;
    };

    /// Empties the font registry for its lifetime, so that no text is drawn whatever fonts an earlier test loaded;
    /// the registry's fonts come back at the end.
    class NoFontsScope
    {
    public:
        NoFontsScope() { mSaved.swap(Kelvane::FontManager::getInstancePtr()->mFonts); }
        ~NoFontsScope() { mSaved.swap(Kelvane::FontManager::getInstancePtr()->mFonts); }
        NoFontsScope(const NoFontsScope&) = delete;
        NoFontsScope& operator=(const NoFontsScope&) = delete;

    private:
        std::map<std::string, Kelvane::BitmapFont*> mSaved;
    };

    /// Registers a font built in code under "normal" for its lifetime: every printable ASCII character is a
    /// 10 x 10 glyph advancing 10, the line height is 10, all on one page (`page`, the whole texture).
    class CodeFontScope
    {
    public:
        explicit CodeFontScope(Kelvane::SharedPtr<Kelvane::Texture> page)
            : mFont(codeFont(page)), mName("normal", mFont.get())
        {
        }

        Kelvane::BitmapFont* font() const { return mFont.get(); }

    private:
        static std::unique_ptr<Kelvane::BitmapFont> codeFont(Kelvane::SharedPtr<Kelvane::Texture> page)
        {
            auto font = std::make_unique<Kelvane::BitmapFont>();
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
            return font;
        }

        std::unique_ptr<Kelvane::BitmapFont> mFont;
        FontNameScope mName;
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
            mRets.push_back(ret);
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

        /// Every event's record, in order.
        std::vector<Kelvane::Widget::WidgetActionRet> takeRets()
        {
            std::vector<Kelvane::Widget::WidgetActionRet> rets;
            rets.swap(mRets);
            mEvents.clear();
            return rets;
        }

        std::vector<std::string> mEvents;
        std::vector<Kelvane::Widget::WidgetActionRet> mRets;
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

    /// One queued quad (six vertices) as its layer, bounds in position and texture space, and first colour.
    struct QueuedQuad
    {
        int layer;
        unsigned texture;
        float minX, maxX, minY, maxY;
        float minU, maxU, minV, maxV;
        Kelvane::Color colour;

        float width() const { return maxX - minX; }
        float height() const { return maxY - minY; }
        Kelvane::Vector2 centre() const { return Kelvane::Vector2((minX + maxX) / 2, (minY + maxY) / 2); }
    };

    /// The batch's quads in layer order, then in order of queueing within a layer's action.
    inline std::vector<QueuedQuad> queuedQuads(const Kelvane::SpriteBatch& batch)
    {
        std::vector<QueuedQuad> quads;
        for (const auto& layer : batch.getLayers())
            for (const Kelvane::SpriteBatch::DrawAction* action : layer.second)
                for (std::size_t first = 0; first + 6 <= action->vertices.size(); first += 6)
                {
                    const auto& v0 = action->vertices[first];
                    QueuedQuad quad{layer.first, action->texture, v0.x, v0.x, v0.y, v0.y, v0.u, v0.u, v0.v, v0.v,
                                    v0.color};
                    for (std::size_t i = first; i < first + 6; ++i)
                    {
                        const auto& v = action->vertices[i];
                        quad.minX = std::min(quad.minX, v.x);
                        quad.maxX = std::max(quad.maxX, v.x);
                        quad.minY = std::min(quad.minY, v.y);
                        quad.maxY = std::max(quad.maxY, v.y);
                        quad.minU = std::min(quad.minU, v.u);
                        quad.maxU = std::max(quad.maxU, v.u);
                        quad.minV = std::min(quad.minV, v.v);
                        quad.maxV = std::max(quad.maxV, v.v);
                    }
                    quads.push_back(quad);
                }
        return quads;
    }

    /// The quads of the GL texture `name` only.
    inline std::vector<QueuedQuad> queuedQuads(const Kelvane::SpriteBatch& batch, unsigned name)
    {
        std::vector<QueuedQuad> all = queuedQuads(batch);
        std::vector<QueuedQuad> out;
        for (const QueuedQuad& quad : all)
            if (quad.texture == name)
                out.push_back(quad);
        return out;
    }

    /// A batch opened in the layered mode the screens use, for drawing into and inspecting.
    class RecordingBatch : public Kelvane::SpriteBatch
    {
    public:
        RecordingBatch() { start(BM_OPTIMAL_LAYERED); }
    };
}
