// The object editor's frame: what it is opened on, the buttons that add and remove shapes and points, the
// handback of an edited path to the level editor, and the object file it writes.
#include <Pondle/Screens/Editor/Screen_EditorObjectEditor.h>

#include <algorithm>
#include <cstdio>

#include <libxml/tree.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Editor/Screen_Editor.h>
#include <Pondle/Screens/LevelFileCopy.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    using Kelvane::Property;
    using Kelvane::PropertyList;
    using Kelvane::StringHelper;
    using Kelvane::Vector2;

    const char* const Screen_EditorObjectEditor::LAYOUT_PATH = "/Pondle/Data/SN_EditorObjectEditor.xml";

    namespace
    {
        const char* const LOG_CHANNEL = "BRISKO";
        const char* const SNAP_ON_TEXTURE = "/Pondle/Textures/editor_snap_on.webp";
        const char* const SNAP_OFF_TEXTURE = "/Pondle/Textures/editor_snap_off.webp";
        const char* const LOCK_ON_TEXTURE = "/Pondle/Textures/editor_rotationlock_on.webp";
        const char* const LOCK_OFF_TEXTURE = "/Pondle/Textures/editor_rotationlock_off.webp";
        const int GAME_CATEGORY = 16;
        // Longest text for a point's "x y" pair, without the terminator. %f writes six decimals,
        // so a minus sign and six whole digits make 14 characters; two of those and the space come
        // to exactly 29.
        const size_t POS_TEXT_LIMIT = 29;

        // These helpers bridge libxml's unsigned xmlChar and plain char. xml() only recasts the
        // pointer and copies nothing, so the text passed in must outlive the call that uses it.
        const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
        const xmlChar* xml(const std::string& text) { return xml(text.c_str()); }
        // Null becomes an empty string. libxml can return null for an attribute without content,
        // and building a std::string from null would be undefined.
        std::string text(const xmlChar* value) { return value ? reinterpret_cast<const char*>(value) : ""; }

        bool isOne(const PropertyList& properties, const char* key)
        {
            // A missing key counts as false, and so does every number other than 1.
            const Property* value = properties.getValueForKey(key);
            return value && value->asInt() == 1;
        }

        // Whether every folder step of `name` goes down: no "." or ".." steps, which could leave the user store.
        bool staysInside(const std::string& name)
        {
            size_t start = 0;
            bool any = false;
            // The <= lets the loop see an empty step after a trailing slash and run once for an
            // empty name. When no slash is left, std::min turns npos into the size, so start then
            // moves past the end and the loop stops.
            while (start <= name.size())
            {
                const size_t end = std::min(name.find('/', start), name.size());
                const std::string step = name.substr(start, end - start);
                if (step == "." || step == "..")
                    return false;
                any = any || !step.empty();
                start = end + 1;
            }
            // At least one non-empty step is needed, so "" and "/" are refused because they name
            // no file. "shapes//box.xml" passes since its empty middle step is harmless, while
            // "shapes/../box.xml" has already returned false.
            return any;
        }
    }

    // The camera values here are defaults. enter() replaces both unless loadPropertyList received
    // CamPos or CamSize; if just one of them came, the other keeps its value from here, for
    // example a size of 12 by 18.
    Screen_EditorObjectEditor::Screen_EditorObjectEditor()
        : RWScreen(ST_EDITOR_OBJECT_EDITOR), Kelvane::MessageReceiver(GAME_CATEGORY), mObject(nullptr),
          mOwnsObject(false), mSelectedShape(-1), mCameraPos(0.0f, 0.0f), mCameraSize(12.0f, 18.0f),
          mCameraPassedIn(false), mSnap(false), mRotationLock(false), mGestureMode(GM_None), mRotation(0.0f),
          mScale(1.0f), mBackgroundColour(0, 0, 0, 64), mPathMode(false), mDrawObject(true),
          mRecalculateCenter(false), mDrawGhostsAtPoints(false), mPositionOnlyPath(false), mSavedAngle(0.0f),
          mPathIsCurve(false), mGridSize(0.1f, 0.1f)
    {
        mWidgetManager->mAllowMultipleFingers = true;
    }

    // exit() can run more than once: after the first call mOwnsObject is false and mObject is
    // null, so a later one deletes nothing.
    Screen_EditorObjectEditor::~Screen_EditorObjectEditor() { exit(); }

    // ---- loading ----

    void Screen_EditorObjectEditor::loadPropertyList(const PropertyList& properties)
    {
        // The order of the reads matters. ObjectName has to be stored before _loadPath looks the
        // object up by it, and PositionOnlyPath comes last because it acts on whichever object the
        // earlier steps set.
        if (const Property* centre = properties.getValueForKey("CamPos"))
        {
            mCameraPos = centre->asVector2();
            mCameraPassedIn = true;
        }
        if (const Property* size = properties.getValueForKey("CamSize"))
        {
            mCameraSize = size->asVector2();
            mCameraPassedIn = true;
        }
        const Property* object = properties.getValueForKey("Object");
        // An object that is already set is kept, so a second property list does not load another
        // one over it.
        if (object && !mObject)
            _loadObject(object->asString());
        if (const Property* name = properties.getValueForKey("ObjectName"))
            mObjectName = name->asString();
        if (isOne(properties, "PathMode"))
            _loadPath(properties);
        // Without the key, mDrawObject keeps its current value, which starts as true. The two
        // flags below differ: a missing key sets them to false.
        if (properties.getValueForKey("DrawObject"))
            mDrawObject = isOne(properties, "DrawObject");
        mRecalculateCenter = isOne(properties, "RecalculateCenter");
        mDrawGhostsAtPoints = isOne(properties, "DrawObjectGhostsAtPoints");
        if (properties.getValueForKey("PositionOnlyPath"))
        {
            mPositionOnlyPath = isOne(properties, "PositionOnlyPath");
            if (mObject)
            {
                mSavedAngle = mObject->getLocalAngleZ();
                mObject->setLocalAngleZ(0.0f);
                mObject->updateShapes();
            }
        }
    }

    void Screen_EditorObjectEditor::_loadObject(const std::string& fileName)
    {
        Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::DEBUG, "ObjectEditor got object: %s\n",
                                fileName.c_str());
        mObjectFileName = fileName;
        mObject = new InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false);
        // Marks the object as created here, so exit() deletes it. _loadPath leaves this flag alone
        // because the object it finds belongs to the level editor.
        mOwnsObject = true;
        mObject->init(fileName, PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
        // -1 stands for no selected shape; _editedPoints then returns null and the point buttons
        // have nothing to work on.
        mSelectedShape = mObject->mLocalShapes.empty() ? -1 : 0;
        // The raw file is read as well, so that _gotObjectFile can collect the attributes of its
        // Sprite elements. saveObjectFile writes them back; they would be lost from the saved file
        // otherwise.
        Kelvane::FileManager::getInstancePtr()->readFile(
            fileName, Kelvane::CreateMemberCallbackPtr(*this, &Screen_EditorObjectEditor::_gotObjectFile),
            PropertyList(), Kelvane::FileManager::PP_ExactName);
    }

    void Screen_EditorObjectEditor::_loadPath(const PropertyList& properties)
    {
        mPathMode = true;
        mBackgroundColour = Kelvane::Color(50, 50, 50, 225);
        mPathPoints.clear();
        // The object is looked up in the open level editor by name. If mObject ends up null the
        // points can still be edited, but backKeyPressed has no object to hand them to.
        if (!mObjectName.empty())
            if (auto* editor = dynamic_cast<Screen_Editor*>(Kelvane::ScreenManager::getScreenWithName(ST_EDITOR)))
                mObject = editor->getObjectByName(mObjectName);
        // Points are numbered from PathPoint0 without gaps, and the first missing number ends the
        // list. With PathPoint0, PathPoint1 and PathPoint3 given, two points are loaded.
        for (int i = 0;; ++i)
        {
            const Property* point = properties.getValueForKey("PathPoint" + std::to_string(i));
            if (!point)
                break;
            mPathPoints.push_back(point->asVector2());
        }
        mGridSize = Vector2(1.0f, 1.0f);
        mPathIsCurve = isOne(properties, "PathIsCurve");
    }

    void Screen_EditorObjectEditor::_gotObjectFile(void* parameters)
    {
        auto* read = static_cast<Kelvane::FileManager::ReadFileCallbackParameters*>(parameters);
        if (read->buffer && read->length > 0)
        {
            // The document lives inside this block, so it is destroyed before the buffer it was
            // built from is freed at the end of the method.
            Kelvane::XMLDocument document(read->buffer, read->length, "InteractiveObject");
            const auto sprites = document.mRootNode ? document.getIteratorTo("Sprites")
                                                    : Kelvane::XMLDocument::Iterator(nullptr);
            if (sprites.mCurrentNode)
                for (xmlNode* sprite = sprites.mCurrentNode->children; sprite; sprite = sprite->next)
                {
                    // libxml also lists the whitespace between tags as sibling nodes, so anything
                    // that is not a Sprite element is passed over.
                    if (sprite->type != XML_ELEMENT_NODE || text(sprite->name) != "Sprite")
                        continue;
                    SpriteElement attributes;
                    for (xmlAttr* attribute = sprite->properties; attribute; attribute = attribute->next)
                    {
                        // libxml allocates this string for the caller. It is copied by text() and
                        // must then be released with xmlFree, once per attribute.
                        xmlChar* value = xmlNodeListGetString(sprite->doc, attribute->children, 1);
                        attributes.emplace_back(text(attribute->name), text(value));
                        xmlFree(value);
                    }
                    mSpriteElements.push_back(attributes);
                }
        }
        // This callback owns the buffer and frees it on every path, including an empty read or a
        // document without sprites.
        delete[] read->buffer;
    }

    const std::vector<Vector2>* Screen_EditorObjectEditor::getEditedPoints() const
    {
        // The cast lets both versions share one lookup. _editedPoints changes no member itself,
        // and the result is const again for the caller.
        return const_cast<Screen_EditorObjectEditor*>(this)->_editedPoints();
    }

    std::vector<Vector2>* Screen_EditorObjectEditor::_editedPoints()
    {
        // Path mode is tested first, so the path points win even when the object has shapes of its
        // own. This is the one place that decides which list the point buttons change.
        if (mPathMode)
            return &mPathPoints;
        if (!mObject || mSelectedShape < 0 || mSelectedShape >= static_cast<int>(mObject->mLocalShapes.size()))
            return nullptr;
        // The pointer leads into the object's shape list, so fetch it again after a shape is added
        // or removed instead of keeping it.
        return &mObject->mLocalShapes[static_cast<size_t>(mSelectedShape)];
    }

    // ---- screen ----

    void Screen_EditorObjectEditor::enter()
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        if (!mCameraPassedIn)
        {
            mCameraPos = Vector2(0.0f, 0.0f);
            // Keeps the view 12 units wide and fits the height to the screen: 1080 by 1920 gives
            // 12 * 1920 / 1080, about 21.3. A width of zero falls back to a square view and avoids
            // the division.
            mCameraSize = Vector2(12.0f, screen.x > 0.0f ? 12.0f * screen.y / screen.x : 12.0f);
        }
        _buildUI();
    }

    void Screen_EditorObjectEditor::_buildUI()
    {
        const auto loaded = Kelvane::CreateMemberCallbackPtr(*this, &Screen_EditorObjectEditor::_finishedLoadingWidgets);
        Kelvane::WidgetHelper::loadWidgetsXML(LAYOUT_PATH, mWidgetManager, loaded);
    }

    void Screen_EditorObjectEditor::_finishedLoadingWidgets(void* result)
    {
        // The widgets can be adjusted only once they are built, so any other load result, or none,
        // leaves them untouched.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        // These buttons work on the object's shapes, not on a path. _addShape, _deleteShape and
        // _nextShape refuse path mode as well, so hiding is not the only guard.
        if (mPathMode)
            for (int id : {W_ADD_SHAPE, W_DELETE_SHAPE, W_NEXT_SHAPE, W_SAVE})
                if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                    widget->setVisible(false);
        if (mObject && mObject->mLocalShapes.size() == 1)
        {
            _setEnabled(W_DELETE_SHAPE, false);
            _setEnabled(W_NEXT_SHAPE, false);
        }
        if (mSelection.empty())
        {
            _setEnabled(W_ADD_POINT, false);
            _setEnabled(W_DELETE_POINTS, false);
        }
    }

    void Screen_EditorObjectEditor::exit()
    {
        // An object borrowed from the level editor must survive this screen, so deletion depends
        // on the flag and not on the pointer. Clearing both afterwards prevents a second delete.
        if (mOwnsObject)
            delete mObject;
        mOwnsObject = false;
        mObject = nullptr;
    }

    void Screen_EditorObjectEditor::update(float dt, bool) { mWidgetManager->update(dt); }

    bool Screen_EditorObjectEditor::messageRx(const Kelvane::Message&) { return false; }

    void Screen_EditorObjectEditor::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret,
                                                Kelvane::Widget* widget)
    {
        switch (widgetId)
        {
        case W_CANVAS:
            _canvasEvent(ret, widget);
            break;
        case W_BACK:
            backKeyPressed();
            break;
        case W_ADD_SHAPE:
            _addShape();
            break;
        case W_DELETE_SHAPE:
            _deleteShape();
            break;
        case W_NEXT_SHAPE:
            _nextShape();
            break;
        case W_ADD_POINT:
            _addPoint();
            break;
        case W_DELETE_POINTS:
            _deletePoints();
            break;
        case W_SELECT_ALL:
            _selectAll();
            break;
        case W_SNAP:
            _toggleSnap();
            break;
        case W_ROTATION_LOCK:
            _toggleRotationLock();
            break;
        case W_CURVE:
            mPathIsCurve = !mPathIsCurve;
            break;
        case W_SAVE:
            _save();
            break;
        default:
            break;
        }
    }

    void Screen_EditorObjectEditor::backKeyPressed()
    {
        // The first call wins. Without this, a second press could pop another screen and hand the
        // path over again.
        if (mLeaving)
            return;
        mLeaving = true;
        if (mPathMode && mObject)
        {
            // Moves the mean of the points to the origin and shifts the object to make up for it.
            // Points (0,0), (4,0) and (2,6) have the centre (2,2) and become (-2,-2), (2,-2) and
            // (0,4). An empty path is skipped because the mean would divide by zero.
            if (mRecalculateCenter && !mPathPoints.empty())
            {
                Vector2 centre;
                for (const Vector2& point : mPathPoints)
                    centre = centre + point;
                centre = centre * (1.0f / static_cast<float>(mPathPoints.size()));
                for (Vector2& point : mPathPoints)
                    point = point - centre;
                // The offset is the distance from the object's position to where its transform
                // puts the old centre. Adding the local centre directly would ignore the rest of
                // that transform.
                mObject->applyPositionOffset2D(mObject->transformPoint(centre) - mObject->getWorldPosition2D());
            }
            // Puts back the angle that loadPropertyList saved before turning the object to zero.
            // It has to follow the recentring, whose transformPoint call works with the angle
            // still at zero.
            if (mPositionOnlyPath)
                mObject->setLocalAngleZ(mSavedAngle);
            mObject->updateShapes();
            // The handback needs mObject, which exit() sets to null, so it is done before the
            // screen is popped.
            if (auto* editor = dynamic_cast<Screen_Editor*>(Kelvane::ScreenManager::getScreenWithName(ST_EDITOR)))
                editor->overridePointListForObject(mObject, mPathPoints);
        }
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    // ---- buttons ----

    void Screen_EditorObjectEditor::_setEnabled(int widgetId, bool enabled)
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(widgetId))
            widget->setEnabled(enabled);
    }

    void Screen_EditorObjectEditor::_selectionUpdated()
    {
        const std::vector<Vector2>* points = _editedPoints();
        const size_t n = mSelection.size();
        const size_t total = points ? points->size() : 0;
        if (n == 0)
        {
            _setEnabled(W_ADD_POINT, false);
            _setEnabled(W_DELETE_POINTS, false);
        }
        else if (n == 1)
        {
            _setEnabled(W_ADD_POINT, true);
            // The last remaining point cannot be deleted, so a list of one never enables the
            // button here. _deletePoints enforces the same rule.
            if (total != 1)
                _setEnabled(W_DELETE_POINTS, true);
        }
        else
        {
            // Deleting needs at least one point left over: 3 of 4 selected enables the button, 4
            // of 4 disables it. Adding needs a single point to grow from.
            _setEnabled(W_DELETE_POINTS, n < total);
            _setEnabled(W_ADD_POINT, false);
        }
        // Overrides the choice above, since _addPoint extends a curve only at its ends. In a chain
        // of 7 points that means index 0 or 6. The n == 1 test matters for an empty chain, where
        // total - 1 is -1 and would equal the -1 in "only".
        if (mPathIsCurve)
        {
            const int only = n == 1 ? *mSelection.begin() : -1;
            _setEnabled(W_ADD_POINT, n == 1 && (only == 0 || only == static_cast<int>(total) - 1));
        }
    }

    void Screen_EditorObjectEditor::_toggleSnap()
    {
        mSnap = !mSnap;
        _showSwitch(W_SNAP, mSnap, SNAP_ON_TEXTURE, SNAP_OFF_TEXTURE);
    }

    void Screen_EditorObjectEditor::_toggleRotationLock()
    {
        mRotationLock = !mRotationLock;
        _showSwitch(W_ROTATION_LOCK, mRotationLock, LOCK_ON_TEXTURE, LOCK_OFF_TEXTURE);
    }

    void Screen_EditorObjectEditor::_showSwitch(int widgetId, bool on, const char* onTexture, const char* offTexture)
    {
        if (Kelvane::Widget* button = mWidgetManager->getWidget(widgetId))
            button->setTexture(0, Kelvane::TextureManager::getManager()->getTexture(on ? onTexture : offTexture));
    }

    void Screen_EditorObjectEditor::_shapesChanged()
    {
        // In path mode the edits go to mPathPoints and leave the object's shapes alone, so there
        // is nothing to rebuild; backKeyPressed updates the object when the screen closes.
        if (!mPathMode && mObject)
            mObject->updateShapes();
    }

    void Screen_EditorObjectEditor::_addShape()
    {
        if (!mObject || mPathMode)
            return;
        // A new shape starts as a triangle 4 units wide and 4 high around the object's origin, so
        // it has points to select at once.
        mObject->mLocalShapes.push_back({Vector2(0.0f, 2.0f), Vector2(2.0f, -2.0f), Vector2(-2.0f, -2.0f)});
        mSelectedShape = static_cast<int>(mObject->mLocalShapes.size()) - 1;
        // Selected indices refer to points of the previously edited shape. They are cleared before
        // _selectionUpdated, which reads the selection to set the buttons.
        mSelection.clear();
        _selectionUpdated();
        _shapesChanged();
        if (mObject->mLocalShapes.size() > 1)
        {
            _setEnabled(W_DELETE_SHAPE, true);
            _setEnabled(W_NEXT_SHAPE, true);
        }
    }

    void Screen_EditorObjectEditor::_deleteShape()
    {
        // Path mode has to be ruled out separately, because _editedPoints then returns the path
        // whatever mSelectedShape holds. Outside path mode a non-null result proves that the index
        // is in range for the erase below.
        if (!mObject || mPathMode || !_editedPoints())
            return;
        mObject->mLocalShapes.erase(mObject->mLocalShapes.begin() + mSelectedShape);
        // With the last shape gone nothing is left to edit until one is added.
        mSelectedShape = mObject->mLocalShapes.empty() ? -1 : 0;
        mSelection.clear();
        _selectionUpdated();
        _shapesChanged();
        if (mObject->mLocalShapes.size() == 1)
        {
            _setEnabled(W_DELETE_SHAPE, false);
            _setEnabled(W_NEXT_SHAPE, false);
        }
    }

    void Screen_EditorObjectEditor::_nextShape()
    {
        if (!mObject || mPathMode || mObject->mLocalShapes.empty())
            return;
        // Wraps round: with three shapes, index 2 is followed by 0, and -1 also leads to 0. The
        // check for an empty list above keeps the modulo from dividing by zero.
        mSelectedShape = (mSelectedShape + 1) % static_cast<int>(mObject->mLocalShapes.size());
        mSelection.clear();
        _selectionUpdated();
    }

    void Screen_EditorObjectEditor::_addPoint()
    {
        std::vector<Vector2>* edited = _editedPoints();
        if (!edited)
            return;
        std::vector<Vector2>& points = *edited;
        // A Bezier chain of 3k + 1 points gains a whole segment.
        const size_t repeats = mPathIsCurve ? 3 - (points.size() + 2) % 3 : 1;
        // Each round starts from the point the round before added and selected, so a new segment
        // grows outwards. From an end point at (10,0) the additions are (15,2), (20,4) and (25,6).
        for (size_t r = 0; r < repeats && mSelection.size() == 1; ++r)
        {
            const size_t k = static_cast<size_t>(*mSelection.begin());
            const size_t count = points.size();
            const bool last = k + 1 == count;
            int selected = static_cast<int>(k) + 1;
            if (mPathIsCurve)
            {
                const Vector2 added = points[k] + Vector2(5.0f, 2.0f);
                if (last)
                    points.push_back(added);
                else if (k == 0)
                {
                    // Growing at the front puts the new point at index 0, so the selection stays
                    // there and the next round goes further out from it.
                    points.insert(points.begin(), added);
                    selected = 0;
                }
            }
            else
            {
                // The new point goes halfway to the next one, and the last point's neighbour is
                // the first. It is computed as a value before the insert, which may move the
                // vector's storage.
                Vector2 added = (points[k] + points[last ? 0 : k + 1]) * 0.5f;
                // In these cases the midpoint needs a push: a lone point would get a copy on top
                // of itself, and the second of two points would get the middle of the line already
                // between them. With (0,0) and (4,0), the middle (2,0) becomes (7,5).
                if (count == 1 || (count == 2 && k == 1))
                    added = added + Vector2(5.0f, 5.0f);
                points.insert(points.begin() + static_cast<std::ptrdiff_t>(k + 1), added);
            }
            _shapesChanged();
            mSelection = {selected};
        }
        _selectionUpdated();
    }

    void Screen_EditorObjectEditor::_deletePoints()
    {
        std::vector<Vector2>* points = _editedPoints();
        if (!points || mSelection.size() >= points->size())
            return;
        // Goes from the highest index down, so each erase moves only points already dealt with.
        // Deleting 1 and then 3 from the front would remove the wrong point, since the old 3 would
        // by then be at 2.
        for (auto index = mSelection.rbegin(); index != mSelection.rend(); ++index)
            points->erase(points->begin() + *index);
        _shapesChanged();
        mSelection.clear();
        _selectionUpdated();
        _setEnabled(W_DELETE_POINTS, false);
        _setEnabled(W_ADD_POINT, false);
    }

    void Screen_EditorObjectEditor::_selectAll()
    {
        const std::vector<Vector2>* points = _editedPoints();
        const size_t total = points ? points->size() : 0;
        // The button works as a toggle: with all points selected it clears the selection,
        // otherwise it selects all of them. An empty list counts as fully selected and stays
        // cleared.
        const bool all = mSelection.size() >= total;
        mSelection.clear();
        if (!all)
            for (size_t i = 0; i < total; ++i)
                mSelection.insert(static_cast<int>(i));
        _selectionUpdated();
    }

    // ---- saving ----

    std::string Screen_EditorObjectEditor::savePath() const
    {
        // An empty result means that the file has no place to go, either because no user store is
        // set or because staysInside refuses the name. _save tests for it before writing.
        if (GameSettings::UserStoreBasePath.empty() || !staysInside(mObjectFileName))
            return std::string();
        return StringHelper::appendPath(GameSettings::UserStoreBasePath, mObjectFileName);
    }

    void Screen_EditorObjectEditor::_save()
    {
        const std::string path = savePath();
        if (path.empty())
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "no place in the user store for the object file '%s'\n", mObjectFileName.c_str());
            return;
        }
        // The copy is requested only after the file was written, and uses the same relative name
        // under Content/ as under the user store.
        if (saveObjectFile(path))
            LevelFileCopy::request(path, StringHelper::appendPath("Content/", mObjectFileName));
    }

    bool Screen_EditorObjectEditor::saveObjectFile(const std::string& path) const
    {
        if (!mObject)
            return false;
        xmlDoc* document = xmlNewDoc(xml("1.0"));
        xmlNode* root = xmlNewNode(nullptr, xml("InteractiveObject"));
        xmlDocSetRootElement(document, root);
        xmlNode* shapes = xmlNewChild(root, nullptr, xml("Shapes"), nullptr);
        // Each shape becomes a Shape element with one Point per corner, in list order, since that
        // order defines the outline.
        for (const std::vector<Vector2>& shape : mObject->mLocalShapes)
        {
            xmlNode* element = xmlNewChild(shapes, nullptr, xml("Shape"), nullptr);
            for (const Vector2& point : shape)
            {
                char pos[POS_TEXT_LIMIT + 1];
                std::snprintf(pos, sizeof(pos), "%f %f", static_cast<double>(point.x), static_cast<double>(point.y));
                // libxml copies the attribute text, so the local buffer can be filled again for
                // the next point.
                xmlNewProp(xmlNewChild(element, nullptr, xml("Point"), nullptr), xml("pos"), xml(pos));
            }
        }
        // Sprites are not edited here. The attributes gathered by _gotObjectFile go back in their
        // original order, and the element is left out when there are none.
        if (!mSpriteElements.empty())
        {
            xmlNode* sprites = xmlNewChild(root, nullptr, xml("Sprites"), nullptr);
            for (const SpriteElement& sprite : mSpriteElements)
            {
                xmlNode* element = xmlNewChild(sprites, nullptr, xml("Sprite"), nullptr);
                for (const auto& attribute : sprite)
                    xmlNewProp(element, xml(attribute.first), xml(attribute.second));
            }
        }
        xmlNode* defaults = xmlNewChild(root, nullptr, xml("DefaultProperties"), nullptr);
        // Each property is stored as text through asString, so a number or vector ends up as a
        // string in its value attribute.
        for (const auto& entry : mObject->mProperties)
        {
            xmlNode* property = xmlNewChild(defaults, nullptr, xml("Property"), nullptr);
            xmlNewProp(property, xml("name"), xml(entry.first));
            xmlNewProp(property, xml("value"), xml(entry.second.asString()));
        }
        return Kelvane::XMLDocument::saveFormatted(document, path);
    }
}
