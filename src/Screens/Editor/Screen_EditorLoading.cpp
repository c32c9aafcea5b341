// The editor's model: the screen properties, the four continuations that load a level with its hints, widgets
// and groups, the ObjectData read off every level object, and new objects made from object files.
#include <Pondle/Screens/Editor/Screen_Editor.h>

#include <cstdio>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/Pipe.h>
#include <Pondle/Interactive/SceneLinks.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/Editor/Screen_EditorObjectSelect.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Hints/VisualHint.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Logger;
    using Kelvane::Property;
    using Kelvane::PropertyList;
    using Kelvane::Vector2;

    namespace
    {
        const char* const LOG_CHANNEL = "EDT";
        const char* const MATERIAL_TEXTURES[] = {"/Pondle/Textures/materials_dirt.webp",
                                                 "/Pondle/Textures/materials_stone_beach.webp",
                                                 "/Pondle/Textures/materials_ice.webp"};
        const char* const BACKGROUND_TEXTURE = "/Pondle/Textures/materials_bg_beach_pondle.webp";
        const char* const WATER_BACKGROUND_TEXTURE = "/Pondle/Textures/materials_bg_BRIGHT.webp";
        const char* const OBJECT_FOLDER = "/Pondle/Objects/";
        // The lower bound of gridWidthFor, which is also its answer when the screen height is
        // unusable.
        const int MIN_GRID_WIDTH = 90;

        // The name stem of a new object of each type; the plain object's for the rest.
        const char* namePrefix(int type)
        {
            switch (type)
            {
            case IT_Collectible: return "Collectible";
            case IT_Door: return "Door";
            case IT_Generator: return "Generator";
            case IT_Portal: return "Portal";
            case IT_Spout: return "Spout";
            // The stem differs from the type's name here: a new star is called, for example,
            // "Seed12".
            case IT_Star: return "Seed";
            case IT_Switch: return "Switch";
            case IT_Pipe: return "Pipe";
            case IT_WindGenerator: return "WindGenerator";
            case IT_WindDecayZone: return "WindDecayZone";
            case IT_Toadstool: return "Toadstool";
            case IT_Plant: return "Plant";
            default: return "Object";
            }
        }

        // "x y" as two floats; a piece that does not parse leaves 0 in what is missing.
        Vector2 parsePoint(const std::string& text)
        {
            // sscanf leaves a variable untouched when its piece does not parse, so the zeros set
            // here are what remains. "3.5 -2" gives (3.5, -2), and "3.5 x" gives (3.5, 0).
            float x = 0.0f;
            float y = 0.0f;
            std::sscanf(text.c_str(), "%f %f", &x, &y);
            return Vector2(x, y);
        }

        // Takes the object out of its parent, keeping the world transform it had as its own.
        void detachKeepingPlace(InteractiveObject& object)
        {
            // Without a parent the local transform already is the world transform, so there is
            // nothing to convert.
            if (!object.getParent())
                return;
            // The world values must be read before the detach, while the parent still contributes
            // to them. A child at (2, 1) in an unturned, unscaled parent at (10, 5) keeps its
            // place by getting (12, 6) as its local position.
            const Vector2 position = object.getWorldPosition2D();
            const float angle = object.getWorldAngleZ();
            const Vector2 scale = object.getWorldScale2D();
            SceneLinks::detach(&object);
            object.setLocalPosition2D(position);
            object.setLocalAngleZ(angle);
            object.setLocalScale2D(scale);
        }
    }

    int Screen_Editor::gridWidthFor(const Vector2& screen)
    {
        // Guards the division below against a screen size that is not known yet or is degenerate.
        if (screen.y <= 0.0f)
            return MIN_GRID_WIDTH;
        // Rows of 1/120 of the screen height, as many as fit across it.
        const int width = static_cast<int>(screen.x / (screen.y * 0.008333334f) + 0.5f);
        // Adding 0.5 before the cast rounds to the nearest whole number. A 1920 x 1080 screen has
        // rows of 9, and 1920 / 9 = 213.3 gives 213 columns; a 640 x 960 screen has rows of 8 and
        // would give 80, which is raised to 90.
        return width < MIN_GRID_WIDTH ? MIN_GRID_WIDTH : width;
    }

    void Screen_Editor::loadPropertyList(const PropertyList& properties)
    {
        mFolders = EditorLayout::readFolders(properties);
        GameSettings::currentDropboxFolder.insert(GameSettings::currentDropboxFolder.end(), mFolders.begin(),
                                                  mFolders.end());
        // The camera fields are filled before loadLevel runs, because that call hands their
        // addresses to the hints. The hint view starts at the same size as the camera.
        mCameraSize = properties.keyExists("CameraSize") ? properties["CameraSize"].asVector2() : Vector2(64.0f, 96.0f);
        mHintViewSize = mCameraSize;
        mCameraPos = properties.keyExists("CameraPos") ? properties["CameraPos"].asVector2() : Vector2(0.0f, 0.0f);
        const std::string metaFile = properties.keyExists("MetaFile") ? properties["MetaFile"].asString() : "";
        // The default is a game path, not a folder of the disk, so that a saved edit of it is read in its place.
        mLevelPath = properties.keyExists("Level") ? properties["Level"].asString() : DEFAULT_LEVEL;
        // Loading starts from here and finishes in callbacks; the editor is not ready when this
        // returns.
        loadLevel(mLevelPath, metaFile);
    }

    // Replaces the world and starts two independent loads, the hints and the level. Their
    // callbacks set flags, and _tryFinalLoadStep waits for them together with the widgets and the
    // editor data, so the order in which they finish does not matter.
    void Screen_Editor::loadLevel(const std::string& levelPath, const std::string& metaPath)
    {
        mLevelLoaded = false;
        delete mWorld;
        // The object entries and groups hold plain pointers to objects of the old world, so they
        // are emptied together with it.
        mObjects.clear();
        mSelection.clear();
        mGroups.clear();
        mWorld = new World(0.8f, gridWidthFor(Kelvane::ScreenCoord::sScreenSize));
        mWorld->setEditorMode(true);

        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        for (const char* path : MATERIAL_TEXTURES)
            mWorld->addMaterialTexture(textures->getTexture(path));
        mWorld->setBackgroundTextures(textures->getTexture(BACKGROUND_TEXTURE),
                                      textures->getTexture(WATER_BACKGROUND_TEXTURE));
        GameSettings::currentLevelBackgroundTexture = mWorld->backgroundTexture();

        // Cleared before the check is started, so that an answer that comes at once is not
        // overwritten.
        mHintsLoaded = false;
        mVisualHint->reset();
        mVisualHint->setEditMode(true);
        // The hints receive pointers to the camera fields, not copies, so these members must
        // outlive the hints' use of them.
        mVisualHint->initHints(&mCameraPos, &mCameraSize, &mHintViewSize, mLevelPath, false);
        mVisualHint->checkHintFileExists(true, Kelvane::CreateMemberCallbackPtr(*this, &Screen_Editor::_onHintsLoaded));

        const auto loaded = Kelvane::CreateMemberCallbackPtr(*this, &Screen_Editor::_loadLevelPart2);
        // An empty or one-character meta path counts as none, and the level is then loaded without
        // it. Both forms continue in _loadLevelPart2.
        if (metaPath.size() > 1)
            mWorld->loadLevel(levelPath, metaPath, loaded);
        else
            mWorld->loadLevel(levelPath, loaded);
    }

    // The argument is ignored: whether a hint file exists is asked of mVisualHint in the final
    // step.
    void Screen_Editor::_onHintsLoaded(void*)
    {
        mHintsLoaded = true;
        _tryFinalLoadStep();
    }

    void Screen_Editor::_finishedLoadingWidgets(void* result)
    {
        if (result && *static_cast<int*>(result) == Kelvane::WidgetHelper::LR_Built)
        {
            Kelvane::Widget* first = _widget(W_ADD);
            Kelvane::Widget* second = _widget(W_LINK);
            // A toolbar page's height is measured from the layout as the vertical distance between
            // these two buttons. If either is missing, the old value stays.
            if (first && second)
                mMenuPageHeight = first->getWorldPosition2D().y - second->getWorldPosition2D().y;
            for (int id : {W_DELETE, W_FRONT, W_BACKWARD, W_GHOST})
                _setEnabled(id, false);
            // The toolbar opens on its first page: there is none before it.
            _setVisible(W_PAGE_PREVIOUS, false);
        }
        // Set even when the layout failed, since otherwise the final step would wait for ever.
        mWidgetsLoaded = true;
        _tryFinalLoadStep();
    }

    void Screen_Editor::_loadLevelPart2(void* parameters)
    {
        const auto* loaded = static_cast<Pondle::LevelLoadedParameters*>(parameters);
        // A failed load is logged and then treated like a good one, so the editor still opens on
        // whatever the world holds.
        if (loaded && loaded->result != Pondle::LevelLoad::LR_Loaded)
            Logger::printf(LOG_CHANNEL, Logger::ERROR, "the level '%s' did not load (%d); editing what there is\n",
                           mLevelPath.c_str(), loaded->result);
        // A copy: the default-property answers below run while the list is walked.
        const std::vector<InteractiveObject*> objects = mWorld->objects();
        for (InteractiveObject* object : objects)
            _readObjectData(object);

        // With 12 objects read, numbering starts at 13. That is just a starting point, as
        // _getOpenObjectName skips names already taken.
        mNextNameNumber = static_cast<unsigned>(mObjects.size()) + 1;
        mLevelLoaded = true;
        // The flag is cleared before the read starts, because its callback sets it again. The read
        // comes after the object loop because groups are resolved by object name through mObjects.
        mEditorDataLoaded = false;
        Kelvane::FileManager::getInstancePtr()->readFile(
            Kelvane::StringHelper::changeExtension(mLevelPath, ".editordata"),
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_Editor::_loadedEditorData), PropertyList(),
            Kelvane::FileManager::PP_ExactName);
        // Has an effect if this was the last of the four parts to arrive; otherwise the remaining
        // callbacks try again.
        _tryFinalLoadStep();
    }

    // Builds the editor's record of one object. Links and paths move from the copied property list
    // into typed fields, and their keys are removed so that each is held in one place; the
    // object's own mProperties are not changed by this.
    void Screen_Editor::_readObjectData(InteractiveObject* object)
    {
        ObjectData data;
        data.fileName = object->mFilename;
        data.object = object;
        data.properties = object->mProperties;
        object->mConstraintType = CT_None;
        const std::string name = object->getName();
        // These fields are marked invisible in their editor record; the object itself is left
        // alone.
        if (name.find("_cloudAttractionField") != std::string::npos)
            data.visible = false;

        PropertyList& properties = data.properties;
        // Numbered keys are read from 0 up to the first gap. With 0, 1 and 3 present, the first
        // two become connections and number 3 stays an ordinary property. The same rule holds for
        // the other numbered keys below.
        for (int n = 0;; ++n)
        {
            const std::string key = "ConnectedSpout" + std::to_string(n);
            const Property* spout = properties.getValueForKey(key);
            if (!spout)
                break;
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, "got connection property (%s)\n", key.c_str());
            const std::string shareKey = "ConnectedSpoutProbability" + std::to_string(n);
            const Property* share = properties.getValueForKey(shareKey);
            // A connection without a probability counts as 1.0. Both values are taken out before
            // the keys are removed, as the two pointers refer to the property list's entries.
            data.spoutConnections.push_back(SpoutConnection{spout->asString(), share ? share->asFloat() : 1.0f});
            properties.removeValueForKey(key);
            properties.removeValueForKey(shareKey);
        }
        for (int n = 0;; ++n)
        {
            const std::string key = "ConnectedObject" + std::to_string(n);
            const Property* target = properties.getValueForKey(key);
            if (!target)
                break;
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, "got switch connetion (%s)\n", key.c_str());
            data.connectedObjects.insert(target->asString());
            properties.removeValueForKey(key);
        }
        // Generator and door links live in the objects themselves and are written back from them.
        properties.removeValueForKey("ConnectedSpout");
        for (const char* stem : {"ConnectedGenerator", "ConnectedDoor"})
            for (int n = 0; properties.keyExists(stem + std::to_string(n)); ++n)
                properties.removeValueForKey(stem + std::to_string(n));

        if (const Property* points = properties.getValueForKey("PathPoints"))
        {
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, "got path (%s)\n", "PathPoints");
            // "0 0,3 1.5" becomes the points (0, 0) and (3, 1.5). The flag remembers that the path
            // came as one text and not as numbered keys.
            for (const std::string& piece : Kelvane::StringHelper::split(points->asString(), ','))
                data.path.push_back(parsePoint(piece));
            data.pathIsPointList = true;
            properties.removeValueForKey("PathPoints");
        }
        for (int n = 0;; ++n)
        {
            const std::string key = "PathPos" + std::to_string(n);
            const Property* point = properties.getValueForKey(key);
            if (!point)
                break;
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, "got path (%s)\n", key.c_str());
            // If an object carries both forms, these points are appended to the ones from the
            // text, and the flag ends up false.
            data.path.push_back(point->asVector2());
            data.pathIsPointList = false;
            properties.removeValueForKey(key);
        }
        if (const Property* editorDefault = properties.getValueForKey("PathEditorDefault"))
        {
            // A value other than 1 means false; without the key the field keeps its default.
            data.pathEditorDefault = editorDefault->asInt() == 1;
            properties.removeValueForKey("PathEditorDefault");
        }

        // The entry must be in the list before the defaults are requested, because the answer
        // looks for it there by file name and may come at once.
        mObjects.push_back(data);
        const auto answer = Kelvane::CreateMemberCallbackPtr(*this, &Screen_Editor::_gotDefaultProperties);
        InteractiveObject::getDefaultProperties(data.fileName, answer);
        // From here on the object's local transform is its world transform, so the editor can move
        // it without regard to a former parent.
        detachKeepingPlace(*object);
    }

    // One answer serves every entry made from the same file, so objects sharing a file may be
    // filled more than once with the same values. Properties missing on the object are not filled
    // in here, unlike for a new object.
    void Screen_Editor::_gotDefaultProperties(void* parameters)
    {
        const auto* answer = static_cast<DefaultPropertiesParameters*>(parameters);
        Logger::printf(LOG_CHANNEL, Logger::DEBUG, " got default props for %s\n", answer->filename.c_str());
        for (ObjectData& data : mObjects)
            if (data.fileName == answer->filename)
            {
                Logger::printf(LOG_CHANNEL, Logger::DEBUG, "filename match, setting default properties!\n");
                data.defaultProperties = answer->properties;
            }
    }

    void Screen_Editor::_loadedEditorData(void* parameters)
    {
        auto* read = static_cast<Kelvane::FileManager::ReadFileCallbackParameters*>(parameters);
        // Set whether or not there was anything to read. A level without editor data simply has no
        // groups, and loading goes on.
        mEditorDataLoaded = true;
        if (read->buffer && read->length > 0)
        {
            Kelvane::XMLDocument document(read->buffer, read->length, "LevelData");
            // A document without a root gets an iterator on no node, so the test below skips the
            // groups.
            const auto groups = document.mRootNode ? document.getNamedIteratorTo("Groups")
                                                   : Kelvane::XMLDocument::NamedIterator(nullptr, "Groups");
            if (groups.mCurrentNode)
                for (auto group = groups.getChildNamedIterator("Group"); group.mCurrentNode; ++group)
                {
                    std::set<InteractiveObject*> members;
                    for (auto member = group.getChildNamedIterator("Object"); member.mCurrentNode; ++member)
                    {
                        Property name;
                        // A name that matches no object in the level is skipped. The group is kept
                        // even if that leaves it empty.
                        if (member.getAttribute("name", name))
                            if (InteractiveObject* object = _getObject(name.asString()))
                                members.insert(object);
                    }
                    mGroups.push_back(members);
                }
        }
        // This callback frees the buffer, and does so after the XML document built on it has gone
        // out of scope. The pointer is cleared in the shared parameters so that nobody uses or
        // frees it again.
        delete[] read->buffer;
        read->buffer = nullptr;
        _tryFinalLoadStep();
    }

    void Screen_Editor::_tryFinalLoadStep()
    {
        // Called whenever one of the four parts has finished. Whichever comes last gets through,
        // and mReady lets that happen once.
        if (mReady || !mWidgetsLoaded || !mLevelLoaded || !mHintsLoaded || !mEditorDataLoaded)
            return;
        mReady = true;
        _setVisible(W_HINTS, mVisualHint->hintFileExists());
        _refreshLabel();
    }

    // ---- new objects ----

    void Screen_Editor::addObject(const std::string& fileName)
    {
        // No object exists when this returns; it is created in the callback, once the file's
        // properties have told its type.
        InteractiveObject::getDefaultProperties(
            fileName, Kelvane::CreateMemberCallbackPtr(*this, &Screen_Editor::_gotDefaultPropertiesNewObject));
    }

    void Screen_Editor::_gotDefaultPropertiesNewObject(void* parameters)
    {
        const auto* answer = static_cast<DefaultPropertiesParameters*>(parameters);
        const std::string& fileName = answer->filename;
        Logger::printf(LOG_CHANNEL, Logger::DEBUG, " got default props for NEW OBJECT %s\n", fileName.c_str());
        // The grid supplies the new object's scale, so without a world and grid the object is not
        // made.
        if (!mWorld || !mWorld->getGrid())
            return;
        const Property* typeText = answer->properties.getValueForKey("Type");
        // A file without a type gives the base type, and a type without a registered kind gives a
        // plain InteractiveObject. In both creations the object sits at the camera position,
        // unturned and one grid cell in scale.
        const int type = typeText ? LevelObjectKinds::typeForName(typeText->asString()) : IT_Base;
        const LevelObjectKind* kind = LevelObjectKinds::find(type);
        const Vector2 scale(mWorld->getGrid()->getAbsCellWidth(), mWorld->getGrid()->getAbsCellHeight());
        InteractiveObject* object = kind ? kind->create(*mWorld, mCameraPos, 0.0f, scale)
                                         : new InteractiveObject(mCameraPos, 0.0f, scale, true, false);
        // The stem follows what was really created: a type without a kind is named like a plain
        // object, even if it has a stem of its own.
        object->setName(_getOpenObjectName(namePrefix(kind ? type : IT_Base)));
        object->mWorld = mWorld;
        object->init(fileName, PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
        object->mConstraintType = CT_None;

        ObjectData data;
        data.fileName = fileName;
        data.object = object;
        // Whatever folder fileName came from, the stored path lies in the object folder: a file
        // "rock.xml" is recorded as "/Pondle/Objects/rock.xml".
        data.properties.setValueForKey("Filename",
                                       Property(OBJECT_FOLDER + Kelvane::StringHelper::removePath(fileName)));
        mWorld->levelObjects().adopt(object);
        mObjects.push_back(data);
        // Tracking and pasting leave the selection as it is; otherwise the new object replaces it.
        if (mQueueMode != QM_Track && mQueueMode != QM_Paste)
        {
            selectObject(nullptr, false);
            selectObject(object, false);
        }
        // The new object is already in the list, so this loop fills it too. Older objects of the
        // same file also gain properties they lack, but a value already present, such as the
        // Filename set above, is never overwritten.
        for (ObjectData& same : mObjects)
        {
            if (same.fileName != fileName)
                continue;
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, "filename match, setting default properties!\n");
            same.defaultProperties = answer->properties;
            for (const auto& entry : answer->properties)
                if (!same.properties.keyExists(entry.first))
                    same.properties.setValueForKey(entry.first, entry.second);
        }
        _queueArrived(object);
        // Has to come before the pipe branch, since _editNewPipe sets the flag to false.
        mHideWhenCovered = true;
        if (object->mInteractiveType == IT_Pipe && Kelvane::ScreenManager::getScreenWithName(ST_EDITOR_OBJECT_SELECT))
            _editNewPipe(static_cast<Pipe*>(object));
    }

    void Screen_Editor::_editNewPipe(Pipe* pipe)
    {
        mHideWhenCovered = false;
        const Vector2 p = pipe->getWorldPosition2D();
        PropertyList properties;
        properties.setValueForKey("ObjectName", Property(pipe->getName()));
        properties.setValueForKey("CamPos", Property(mCameraPos));
        properties.setValueForKey("CamSize", Property(mCameraSize));
        properties.setValueForKey("PathMode", Property(1));
        properties.setValueForKey("DrawObject", Property(0));
        std::vector<Vector2> points;
        // The starting path is laid around the pipe's position p. For p = (10, 20), type 1 gets
        // (10, 20), (13, 20), (15, 23) and (15, 25); another type gets a straight piece from (8.5,
        // 20) to (11.5, 20).
        if (pipe->mPipeType == 1)
        {
            properties.setValueForKey("PathIsCurve", Property(1));
            points = {p, p + Vector2(3.0f, 0.0f), p + Vector2(5.0f, 3.0f), p + Vector2(5.0f, 5.0f)};
        }
        else
            points = {p - Vector2(1.5f, 0.0f), p + Vector2(1.5f, 0.0f)};
        for (size_t i = 0; i < points.size(); ++i)
            properties.setValueForKey("PathPoint" + std::to_string(i), Property(points[i]));
        // The palette that handed over the pipe is replaced here, so it must not close itself as well.
        if (auto* palette = dynamic_cast<Screen_EditorObjectSelect*>(
                Kelvane::ScreenManager::getScreenWithName(ST_EDITOR_OBJECT_SELECT)))
            palette->setPopAfterPick(false);
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::pushScreen(ST_EDITOR_OBJECT_EDITOR, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    // The counter is shared by all stems and only rises here. If it stands at 13 and "Door13" is
    // taken, the result is "Door14" and the next try starts at 15.
    std::string Screen_Editor::_getOpenObjectName(const std::string& prefix)
    {
        for (;;)
        {
            const std::string name = prefix + std::to_string(mNextNameNumber++);
            if (!_getObject(name))
                return name;
        }
    }

    // Returns the first object of that name, or null if there is none; the entries' object
    // pointers must be set.
    InteractiveObject* Screen_Editor::_getObject(const std::string& name) const
    {
        for (const ObjectData& data : mObjects)
            if (name == data.object->getName())
                return data.object;
        return nullptr;
    }

    // The result points at the entry itself, so writing through it changes the editor's record. Do
    // not keep it across changes to mObjects.
    Screen_Editor::ObjectData* Screen_Editor::_objectData(InteractiveObject* object)
    {
        for (ObjectData& data : mObjects)
            if (data.object == object)
                return &data;
        return nullptr;
    }

    const Screen_Editor::ObjectData* Screen_Editor::_objectData(InteractiveObject* object) const
    {
        // The cast just reuses the search above, which modifies nothing; the result is const again
        // for the caller.
        return const_cast<Screen_Editor*>(this)->_objectData(object);
    }

    Screen_Editor::ObjectData Screen_Editor::_getObjectDataCopy(InteractiveObject* object) const
    {
        const ObjectData* data = _objectData(object);
        // An unknown object yields a default-built record instead of an error.
        return data ? *data : ObjectData();
    }

    void Screen_Editor::overridePointListForObject(InteractiveObject* object, const std::vector<Vector2>& points)
    {
        ObjectData* data = _objectData(object);
        if (!data)
            return; // not an edited object: nothing of the editor's to change
        data->path = points;
        // Objects other than pipes end here with a path in the numbered form, and just their
        // record changes.
        data->pathIsPointList = false;
        if (object->mInteractiveType != IT_Pipe)
            return;
        // A pipe keeps its path as a point list, and its collision and visuals are rebuilt from
        // the same points so that they agree with the record. The type test above is what makes
        // the cast valid.
        data->pathIsPointList = true;
        Pipe* pipe = static_cast<Pipe*>(object);
        pipe->updateCollisionByPath(points);
        pipe->updateVisualsByPath(points);
    }
}
