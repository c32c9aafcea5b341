#pragma once

#include <map>
#include <string>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    class InteractiveObject;

    /// The level editor's object palette (screen 516): a live preview of every object file of the content's
    /// object folder in rows on a dark backdrop that scrolls vertically; a tap on a preview hands its file to
    /// the editor (screen 513) and closes the palette. Positions are world units of the palette's own view.
    /// Main thread only.
    class Screen_EditorObjectSelect : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        enum WidgetId
        {
            W_CANVAS = 0,
            W_BACK = 1
        };

        static const char* const LAYOUT_PATH;
        /// Room between previews, between rows and at the view's edges (world units).
        static constexpr float SPACING = 4.0f;
        /// Share of the scroll motion kept from one update to the next.
        static constexpr float SCROLL_DECAY = 0.95f;

        Screen_EditorObjectSelect();
        /// Destroys the previews.
        ~Screen_EditorObjectSelect() override;

        void enter() override;
        /// Destroys every preview.
        void exit() override;
        /// Moves the view by the scroll motion, slows it, updates the widgets.
        void update(float dt, bool isTop) override;
        void draw(int pass) override;
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// A new finger stops the scroll motion.
        void touchDown(int id, Kelvane::Vector2 position) override;
        void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition) override;
        void touchUp(int id, Kelvane::Vector2 position) override;
        /// Pops the palette, once.
        void backKeyPressed() override;
        /// Builds the previews from the listing (1004), which it consumes.
        bool messageRx(const Kelvane::Message& message) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        /// Whether a pick closes the palette; the editor clears it when it closes the palette itself.
        void setPopAfterPick(bool pop) { mPopAfterPick = pop; }
        bool getPopAfterPick() const { return mPopAfterPick; }
        /// The previews by object file path (owned).
        const std::map<std::string, InteractiveObject*>& getPreviews() const { return mPreviewObjects; }
        const Kelvane::Vector2& getCameraPosition() const { return mCameraPos; }
        const Kelvane::Vector2& getCameraSize() const { return mCameraSize; }
        const Kelvane::Vector2& getScrollVelocity() const { return mScrollVelocity; }
        /// The screen point (points, y down) in world units through the palette's view.
        Kelvane::Vector2 screenToWorld(const Kelvane::Vector2& point) const;
        /// Hands the first preview (in path order) under the world point to the editor; false on empty space.
        bool pick(const Kelvane::Vector2& point);

    private:
        InteractiveObject* _makePreview(const std::string& path);
        void _addEditorSprites(InteractiveObject* preview, const std::string& path);
        void _clearPreviews();
        void _drawPreviews();
        bool _isVisible(const InteractiveObject* preview) const;

        std::map<std::string, InteractiveObject*> mPreviewObjects;
        Kelvane::Vector2 mCameraPos;
        Kelvane::Vector2 mCameraSize;
        Kelvane::Vector2 mScrollVelocity;
        bool mPopAfterPick;
        bool mBackPressed;
    };
}
