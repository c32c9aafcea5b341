/*
 * Shows a scrolling palette of the level objects and adds the tapped one to the level editor.
 * Entering sets the camera and broadcasts a request for the object files; the answer arrives in
 * messageRx, which builds one preview per file, keeps it under its path and lays the previews out
 * in rows. Drags on the canvas set a scroll speed that update applies and lets fade, while a tap
 * is turned into a world point and tested against the preview boxes. The screen owns the previews
 * and deletes them on exit and on destruction.
 */
#include <Pondle/Screens/Editor/Screen_EditorObjectSelect.h>

#include <algorithm>
#include <vector>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/Editor/Screen_Editor.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Vector2;

    const char* const Screen_EditorObjectSelect::LAYOUT_PATH = "/Pondle/Data/SN_EditorObjectSelect.xml";

    namespace
    {
        const char* const LOG_TAG = "GVK";
        // Put in front of bare file names to make the path a preview is loaded from, which is also
        // its key in the map and what the level editor receives. The other folder is only sent
        // with the listing request.
        const char* const OBJECT_FOLDER = "/Pondle/Objects/";
        const char* const LISTED_FOLDER = "/Content/Pondle/Objects";
        const float VIEW_WIDTH = 64.0f;
        const float OUTLINE_WIDTH = 0.2f;
        const Color BACKDROP(0, 0, 0, 200);
        const Color OUTLINE(255, 0, 0, 255);
    }

    Screen_EditorObjectSelect::Screen_EditorObjectSelect()
        : RWScreen(ST_EDITOR_OBJECT_SELECT), Kelvane::MessageReceiver(16), mCameraPos(0.0f, 0.0f),
          mCameraSize(VIEW_WIDTH, VIEW_WIDTH), mScrollVelocity(0.0f, 0.0f), mPopAfterPick(true), mBackPressed(false)
    {
        mWidgetManager->mAllowMultipleFingers = true;
    }

    Screen_EditorObjectSelect::~Screen_EditorObjectSelect() { _clearPreviews(); }

    void Screen_EditorObjectSelect::enter()
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        mCameraPos = Vector2(0.0f, 0.0f);
        // The width is fixed and the height follows the screen's proportions: 320 by 480 points
        // give 64 by 96 units. A screen without a width falls back to a square view, avoiding a
        // division by zero.
        mCameraSize = Vector2(VIEW_WIDTH, screen.x > 0.0f ? screen.y * VIEW_WIDTH / screen.x : VIEW_WIDTH);
        Kelvane::WidgetHelper::loadWidgetsXML(LAYOUT_PATH, mWidgetManager, Kelvane::SharedPtr<Kelvane::Callback>());
        // Sent only after the camera is set, because the handler of the answer lays out its rows
        // from the camera position and size.
        Kelvane::Message request(16, MID_RequestFileList);
        request.setValueForKey("extension", Kelvane::Property("hs"));
        request.setValueForKey("dir", Kelvane::Property(LISTED_FOLDER));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(request);
    }

    void Screen_EditorObjectSelect::exit() { _clearPreviews(); }

    // Emptying the map after the deletes leaves no dangling pointers, so exit followed by the
    // destructor frees nothing twice.
    void Screen_EditorObjectSelect::_clearPreviews()
    {
        for (auto& entry : mPreviewObjects)
            delete entry.second;
        mPreviewObjects.clear();
    }

    void Screen_EditorObjectSelect::update(float dt, bool)
    {
        // The speed is in world units per update, not per second; dt goes only to the widgets.
        mCameraPos.y += mScrollVelocity.y;
        mScrollVelocity = mScrollVelocity * SCROLL_DECAY;
        mWidgetManager->update(dt);
    }

    void Screen_EditorObjectSelect::loadPropertyList(const Kelvane::PropertyList&) {}

    void Screen_EditorObjectSelect::touchDown(int id, Vector2 position)
    {
        // A new touch stops a list that is still gliding before the widgets see the finger.
        mScrollVelocity = Vector2(0.0f, 0.0f);
        RWScreen::touchDown(id, position);
    }

    void Screen_EditorObjectSelect::touchMoved(int id, Vector2 position, Vector2 previousPosition)
    {
        RWScreen::touchMoved(id, position, previousPosition);
    }

    void Screen_EditorObjectSelect::touchUp(int id, Vector2 position) { RWScreen::touchUp(id, position); }

    void Screen_EditorObjectSelect::backKeyPressed()
    {
        // The flag lets only the first press through, so a quick second one cannot pop another
        // screen as well.
        if (mBackPressed)
            return;
        mBackPressed = true;
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    // Builds and places the previews for a file listing. Returns true for that message and false
    // for every other.
    bool Screen_EditorObjectSelect::messageRx(const Kelvane::Message& message)
    {
        if (message.mID != MID_NotifyFileList)
            return false;
        const Kelvane::Property* count = message.mProperties.getValueForKey("count");
        // A listing without a count is treated as empty: nothing is built and true is still
        // returned.
        const int listed = count ? count->asInt() : 0;
        // The rows follow the listing; a later listing of the same file replaces the earlier preview.
        std::vector<std::string> order;
        for (int i = 0; i < listed; ++i)
        {
            // The file names are stored under their index as text, "0", "1" and so on; a gap in
            // the numbering is skipped.
            const Kelvane::Property* entry = message.mProperties.getValueForKey(std::to_string(i));
            if (!entry)
                continue;
            const std::string path = OBJECT_FOLDER + Kelvane::StringHelper::removePath(entry->asString());
            InteractiveObject* preview = _makePreview(path);
            if (!preview)
                continue;
            // For a new path the map creates a null entry, whose delete does nothing; for a known
            // one the older preview is freed here. The new preview is built first, so a file that
            // yields none leaves the older one in place.
            InteractiveObject*& slot = mPreviewObjects[path];
            delete slot;
            slot = preview;
            // Keeps each path once, at its latest position: a, b, a becomes b, a. A path left in
            // twice would be given two places in the rows.
            order.erase(std::remove(order.begin(), order.end(), path), order.end());
            order.push_back(path);
        }
        // Rows start afresh from the present camera and take in only the files of this message.
        EditorLayout::RowLayout rows(mCameraPos, mCameraSize, SPACING);
        for (const std::string& path : order)
        {
            InteractiveObject* preview = mPreviewObjects[path];
            const Vector2 corner = rows.place(preview->mAABB.max - preview->mAABB.min);
            // Shifts the object by the distance from its box's lower corner to the assigned one,
            // since its origin need not be at that corner. From position (0, 0) with a box minimum
            // of (-3, -2) and an assigned corner of (10, 5) it moves to (13, 7).
            preview->setLocalPosition2D(preview->getWorldPosition2D() + corner - preview->mAABB.min);
            preview->updateShapes();
        }
        return true;
    }

    // Returns a new object that the caller must delete, or null when the object is not to be
    // listed; rejected ones are deleted here.
    InteractiveObject* Screen_EditorObjectSelect::_makePreview(const std::string& path)
    {
        auto* preview = new InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false);
        preview->init(path, Kelvane::PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
        // Tested after init, once the object has been set up from its path.
        if (preview->mIgnoreInEditorObjectSelect)
        {
            delete preview;
            return nullptr;
        }
        _addEditorSprites(preview, path);
        // Layout, picking and culling all work from the box, so an object without a valid one
        // cannot be shown.
        if (!preview->mAABB.isValid())
        {
            Kelvane::Logger::printf(LOG_TAG, Kelvane::Logger::ERROR, "invalid AABB!\n");
            delete preview;
            return nullptr;
        }
        return preview;
    }

    void Screen_EditorObjectSelect::_addEditorSprites(InteractiveObject* preview, const std::string& path)
    {
        // Two objects draw nothing of their own in the palette: they get a stand-in picture.
        if (path == "/Pondle/Objects/star_platinum.hs")
        {
            auto* mask = new Kelvane::Sprite("mask", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0);
            mask->loadFromXML("/Pondle/Sprites/star_seed.sprite", Kelvane::SharedPtr<Kelvane::Callback>());
            mask->setColor(Color(0, 0, 255, 255));
            const Vector2 size = mask->getCurrentSize();
            // Brings a picture of any size to 6 by 6 units and flips it vertically through the
            // negative y: 128 by 64 gives 0.046875 and -0.09375. A picture without a size keeps
            // scale 1, as it would otherwise be a divisor of zero.
            const Vector2 scale = size.x > 0.0f && size.y > 0.0f ? Vector2(6.0f / size.x, -6.0f / size.y)
                                                                 : Vector2(1.0f, 1.0f);
            preview->addSprite(mask, Vector2(0.0f, 0.0f), 0.0f, scale, false, InteractiveObject::DL_Back);
        }
        else if (path == "/Pondle/Objects/tube_new.hs")
        {
            Kelvane::SharedPtr<Kelvane::Texture> texture =
                Kelvane::TextureManager::getManager()->getTexture("/Pondle/Textures/obj_tube_tile.webp");
            auto* image = new Kelvane::Sprite("editor_img", texture, Vector2(0.0f, 0.0f), Vector2(8.0f, 8.0f), 0.0f,
                                              "IDLE", 0);
            preview->addSprite(image, Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), false,
                               InteractiveObject::DL_Back);
        }
    }

    Vector2 Screen_EditorObjectSelect::screenToWorld(const Vector2& point) const
    {
        return EditorLayout::screenToWorld(point, mCameraPos, mCameraSize);
    }

    // Takes a world point and uses the first preview, in map order, whose box contains it. Returns
    // whether one was hit.
    bool Screen_EditorObjectSelect::pick(const Vector2& point)
    {
        for (const auto& entry : mPreviewObjects)
        {
            if (!entry.second->mAABB.contains(point))
                continue;
            // The cast gives null when no level editor is found under that name; nothing is added
            // then, but the tap still counts as a hit and the screen may still close.
            auto* editor = dynamic_cast<Screen_Editor*>(Kelvane::ScreenManager::getScreenWithName(ST_EDITOR));
            const std::string path = entry.first;
            if (editor)
                editor->addObject(path);
            // With the flag off the palette stays open, so several objects can be added in a row.
            if (mPopAfterPick)
            {
                Kelvane::ScreenManager::popScreen(false);
                Kelvane::ScreenManager::commitScreenChanges();
            }
            // Must follow the pop directly: exit empties the map this loop is walking through.
            return true;
        }
        return false;
    }

    void Screen_EditorObjectSelect::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret,
                                                Kelvane::Widget* widget)
    {
        if (widgetId == W_BACK)
        {
            backKeyPressed();
            return;
        }
        // Null for any other widget id as well as for a widget that is not a canvas, so one test
        // covers both.
        auto* canvas = widgetId == W_CANVAS ? dynamic_cast<Kelvane::Widget_Canvas*>(widget) : nullptr;
        if (!canvas)
            return;
        if (ret.valInt == Kelvane::Widget_Canvas::CE_TAP)
            pick(screenToWorld(canvas->mStartPosition));
        else if (ret.valInt == Kelvane::Widget_Canvas::CE_DRAG && canvas->mFinger)
        {
            const float screenHeight = Kelvane::ScreenCoord::sScreenSize.y;
            const float dy = canvas->mFinger->position.y - canvas->mFinger->prevPosition.y;
            // The finger's travel as a share of the screen height, scaled to the view: 10 of 480
            // points with a view 96 units high give 2 units. A finger moving down raises the
            // camera, so the list follows it. The speed is replaced, not added to, and goes on
            // fading in update after the last drag event.
            if (screenHeight > 0.0f)
                mScrollVelocity.y = dy / screenHeight * mCameraSize.y;
        }
    }

    bool Screen_EditorObjectSelect::_isVisible(const InteractiveObject* preview) const
    {
        // The camera position is the middle of the view, so half its size is taken to each side.
        const Kelvane::AABB view(mCameraPos - mCameraSize * 0.5f, mCameraPos + mCameraSize * 0.5f);
        return preview->mAABB.intersects(view);
    }

    void Screen_EditorObjectSelect::draw(int pass)
    {
        if (pass == 1)
        {
            _drawWidgets();
            return;
        }
        if (pass == 0)
            _drawPreviews();
    }

    void Screen_EditorObjectSelect::_drawPreviews()
    {
        Screen_Editor::loadCameraProjection(mCameraPos, mCameraSize);
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        mSpriteBatch.drawQuadColored(0, mCameraPos, 0.0f, mCameraSize, BACKDROP);
        // Layers are the outer loop, so one layer of all visible previews is submitted before the
        // next layer of any.
        for (int layer = InteractiveObject::DL_Back; layer <= InteractiveObject::DL_Front; ++layer)
        {
            const auto drawLayer = static_cast<InteractiveObject::DrawLayer>(layer);
            for (const auto& entry : mPreviewObjects)
            {
                if (!_isVisible(entry.second))
                    continue;
                entry.second->drawBackground(&mSpriteBatch, drawLayer, false, OUTLINE_WIDTH);
                entry.second->draw(&mSpriteBatch, drawLayer, false, OUTLINE_WIDTH);
            }
        }
        // A separate loop, so the outlines are submitted after the sprites of every preview.
        for (const auto& entry : mPreviewObjects)
            if (_isVisible(entry.second))
                entry.second->debugDrawAABB(&mSpriteBatch, OUTLINE, OUTLINE_WIDTH);
        mSpriteBatch.flush();
    }
}
