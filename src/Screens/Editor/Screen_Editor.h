#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Texture;
}

namespace Pondle
{
    class InteractiveObject;
    class Pipe;
    class Screen_VisualHints;
    class VisualHint;
    class World;

    /// The in-game level editor (screen 513): a live world of the level being edited with one ObjectData record
    /// beside every level object, on which the developer picks, drags, turns, links, groups and hides objects
    /// with one or two fingers, and which writes the level XML and its ".editordata" group file into the user
    /// store. Positions are world units, angles radians unless a name says degrees. Main thread only.
    class Screen_Editor : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// A link from a drain or intake to a spout it passes fluid to, by the spout's name.
        struct SpoutConnection
        {
            std::string spoutName;
            float probability;
        };

        /// What the editor keeps of one level object; a value, copied freely.
        struct ObjectData
        {
            std::string fileName;                    ///< the object file (".hs") it was made from
            InteractiveObject* object = nullptr;     ///< owned by the world's object list
            Kelvane::PropertyList properties;        ///< its level properties as they will be saved
            Kelvane::PropertyList defaultProperties; ///< the object file's DefaultProperties
            bool visible = true;                     ///< false while ghosted: neither drawn nor picked
            std::vector<SpoutConnection> spoutConnections;
            std::set<std::string> connectedObjects;  ///< names a switch drives
            bool pathIsPointList = false;            ///< saved as one PathPoints value (pipes)
            bool pathEditorDefault = false;
            std::vector<Kelvane::Vector2> path;
        };

        /// Where a selected object was when the current gesture began.
        struct SelectedObjData
        {
            Kelvane::Vector2 touchOffset;
            Kelvane::Vector2 startPosition;
            float startAngle = 0.0f;
        };

        /// The widget ids of the editor's layout.
        enum WidgetId
        {
            W_CANVAS = 0,
            W_BACK = 1,
            W_PLAY = 2,
            W_PAGE_NEXT = 3,
            W_PAGE_PREVIOUS = 4,
            W_ADD = 10,
            W_DELETE = 11,
            W_FRONT = 12,
            W_BACKWARD = 13,
            W_SAVE = 14,
            W_RELOAD = 15,
            W_LINK = 20,
            W_PASTE = 21,
            W_SNAP = 22,
            W_GHOST = 23,
            W_GROUP = 24,
            W_SELECT_ALL = 30,
            W_TRACK = 31,
            W_EDIT = 32,
            W_RANDOM_SEED = 33,
            W_TOOLBAR_LAST = 34,
            W_HINTS = 500,
            W_LABEL = 1000
        };

        /// What the creation queue is doing.
        enum QueueMode
        {
            QM_Idle = 0,
            QM_Track = 2,
            QM_Paste = 3
        };

        static const char* const LAYOUT_PATH;
        /// The level opened without a "Level" property (a game path: the content, or the user's saved copy).
        static const char* const DEFAULT_LEVEL;
        /// Longest object name; a longer one is cut.
        static const size_t MAX_NAME_LENGTH = 47;

        Screen_Editor();
        /// Deletes the world with its objects and the hint recorder; forgets the level's folders.
        ~Screen_Editor() override;

        // ---- screen ----

        /// Reads FolderSize/Folder<n>, CameraSize, CameraPos, MetaFile and Level, then starts loading the level.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Fits the camera width to the screen, loads the editor's textures and its layout.
        void enter() override;
        void exit() override;
        void beingStacked() override;
        void regainedTop() override;
        void update(float dt, bool isTop) override;
        void draw(int pass) override;
        void touchDown(int id, Kelvane::Vector2 position) override;
        void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition) override;
        void touchUp(int id, Kelvane::Vector2 position) override;
        /// Leaves for the level browser, once.
        void backKeyPressed() override;
        /// Tilts the world's gravity by the x tilt only.
        void accelerometerChanged(float x, float y, float z) override;
        /// 1185 (persist) decides whether the editor hides while covered; 1169 (zoom) widens the camera.
        bool messageRx(const Kelvane::Message& message) override;
        /// The canvas gestures (id 0) and the toolbar commands.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        // ---- model (Screen_EditorLoading.cpp) ----

        /// The world's grid width for a screen of `screen` points: as many rows of 1/120 of its height as fit
        /// across it, at least 90.
        static int gridWidthFor(const Kelvane::Vector2& screen);

        /// Makes the world and starts loading the grid image and its XML (`metaPath`, when longer than one
        /// character, instead of the XML named after the image).
        void loadLevel(const std::string& levelPath, const std::string& metaPath);
        /// Starts making a new object from an object file; it arrives before this returns, or never when the
        /// file yields no default properties.
        void addObject(const std::string& fileName);
        /// The edited object of that name, or null.
        InteractiveObject* getObjectByName(const std::string& name) const { return _getObject(name); }
        /// Hands back a path edited in the object-file editor: the object's points, a pipe rebuilt along them.
        void overridePointListForObject(InteractiveObject* object, const std::vector<Kelvane::Vector2>& points);

        // ---- saving (Screen_EditorSaving.cpp) ----

        /// Writes the level XML to `path` (through a temporary file) and the group file beside it;
        /// `groupsWritten` tells whether the group file was written. False when the level could not be written.
        bool saveLevel(const std::string& path, bool& groupsWritten);
        /// Writes the groups to `path`; false, and nothing written, without groups.
        bool saveEditorMetafile(const std::string& path);
        /// Where the save button writes the level: the user store's level folder, the level's folders and the
        /// grid image's name with ".xml"; empty when the user store or the name cannot hold a file.
        std::string savePath() const;
        /// Where the play test saves the level it plays: "metaTemp.xml" in the user store; empty without one.
        static std::string playTestPath();
        /// The property list written for `data`'s object: its properties without the values equal to the object
        /// file's defaults, then its links and path. Stores the object's angle (degrees) in `data` first.
        Kelvane::PropertyList savedProperties(ObjectData& data) const;

        // ---- selection (Screen_EditorGestures.cpp) ----

        /// Selects `object` (with its group mates when `withGroup`), or empties the selection for null.
        void selectObject(InteractiveObject* object, bool withGroup);
        /// Picks the topmost visible object under `point`, starting below `below` when given.
        void selectObject(const Kelvane::Vector2& point, InteractiveObject* below);
        /// The projection over the world rectangle of `size` centred on `centre` (near 0.1, far 1) and the
        /// model-view moved to z -0.11: how the editors draw the level through their cameras.
        static void loadCameraProjection(const Kelvane::Vector2& centre, const Kelvane::Vector2& size);
        /// The screen point (points, y down) in world units through the editor's camera.
        Kelvane::Vector2 screenToWorld(const Kelvane::Vector2& point) const;
        /// `position` rounded to half cells while snapping is on.
        Kelvane::Vector2 _snapPosition(const Kelvane::Vector2& position) const;

        // ---- read by tests and the editor's neighbours ----

        World* getWorld() const { return mWorld; }
        bool isReady() const { return mReady; }
        const std::vector<ObjectData>& getObjects() const { return mObjects; }
        const std::map<InteractiveObject*, SelectedObjData>& getSelection() const { return mSelection; }
        const std::vector<std::set<InteractiveObject*>>& getGroups() const { return mGroups; }
        const Kelvane::Vector2& getCameraPosition() const { return mCameraPos; }
        const Kelvane::Vector2& getCameraSize() const { return mCameraSize; }
        int getQueueMode() const { return mQueueMode; }
        int getMenuPage() const { return mMenuPage; }
        bool isSnapping() const { return mSnap; }
        VisualHint* getVisualHint() const { return mVisualHint; }
        /// The object's group colour: that of its first group, green in none.
        Kelvane::Color groupColor(InteractiveObject* object) const;

    protected:
        // loading
        void _onHintsLoaded(void* unused);
        void _finishedLoadingWidgets(void* result);
        void _loadLevelPart2(void* parameters);
        void _gotDefaultProperties(void* parameters);
        void _gotDefaultPropertiesNewObject(void* parameters);
        void _loadedEditorData(void* parameters);
        void _tryFinalLoadStep();
        void _readObjectData(InteractiveObject* object);
        std::string _getOpenObjectName(const std::string& prefix);
        InteractiveObject* _getObject(const std::string& name) const;
        ObjectData _getObjectDataCopy(InteractiveObject* object) const;
        ObjectData* _objectData(InteractiveObject* object);
        const ObjectData* _objectData(InteractiveObject* object) const;
        void _queueArrived(InteractiveObject* object);
        void _editNewPipe(Pipe* pipe);

        // selection and gestures
        void _selectGroupMembers(InteractiveObject* object);
        void _deselectGroupMembers(InteractiveObject* object);
        void _refreshButtons();
        void _refreshLabel();
        void _setEnabled(int widgetId, bool enabled);
        void _setVisible(int widgetId, bool visible);
        void _updateSelectionOriginalValues();
        void _placeObject(InteractiveObject* object, const Kelvane::Vector2& position, float angle);
        void _canvasEvent(const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* canvas);
        void _fingerDown(const Kelvane::Vector2& point);
        void _fingerMoved(const Kelvane::Vector2& current, const Kelvane::Vector2& previous);
        void _twoFingers(const Kelvane::Vector2& first, const Kelvane::Vector2& firstPrevious,
                         const Kelvane::Vector2& second, const Kelvane::Vector2& secondPrevious);
        void _turnSelection(float step);
        void _changeMenuPage(int direction);
        void _updateMenuSlide(float dt);
        void _setArrowGrey(int widgetId, int level);
        void _toggleSnap();

        // commands (Screen_EditorCommands.cpp)
        bool _linkAllowed() const;
        void _toggleLink();
        void _toggleGroup();
        void _toggleGhost();
        void _deleteSelection();
        void removeObject(InteractiveObject* object);
        void _reorder(bool toFront);
        void _startPaste();
        void _paste();
        void _startTrack();
        void _pressTrack(InteractiveObject* firstPiece);
        void _editObject(InteractiveObject* object);
        void _openPalette();
        void _showHints();
        Screen_VisualHints* _hintOverlay();
        void _hideHints();
        void _playTest();
        void _reload();
        void _save();
        void _newRandomSeed();
        void _popAllChildScreens();
        Kelvane::PropertyList _folderProperties() const;

        // drawing (Screen_EditorDrawing.cpp)
        void _drawLevel();
        void _drawSelection();
        void _drawLinks(const ObjectData& data);
        void _drawLink(const Kelvane::Vector2& from, const Kelvane::Vector2& to, const Kelvane::Color& colour,
                       bool arrow);
        void _drawPath(const ObjectData& data);

        Kelvane::Widget* _widget(int id) const;

        World* mWorld;
        Kelvane::Vector2 mCameraPos;
        Kelvane::Vector2 mCameraSize;
        Kelvane::Vector2 mHintViewSize;
        std::string mLevelPath;
        std::vector<std::string> mFolders;
        std::vector<ObjectData> mObjects;
        std::map<InteractiveObject*, SelectedObjData> mSelection;
        std::vector<std::set<InteractiveObject*>> mGroups;
        std::vector<Kelvane::Color> mGroupColors;
        int mQueueMode;
        std::vector<Kelvane::Vector2> mQueuePositions;
        std::vector<float> mQueueAngles;
        std::vector<std::string> mQueueFiles;
        std::vector<InteractiveObject*> mQueueSources;
        int mQueueIndex;
        bool mQueueFinished;
        float mTrackAngle;
        std::string mTrackKind;
        float mRotationAccumulator;
        bool mRotating;
        Kelvane::Vector2 mDragOffset;
        bool mSnap;
        unsigned mNextNameNumber;
        int mMenuPage;
        float mMenuTimer;
        float mMenuDirection;
        float mMenuPageHeight;
        int mMenuPreviousPage;
        bool mIsTop;
        bool mHideWhenCovered;
        bool mHintsActive;
        bool mBackPressed;
        VisualHint* mVisualHint;
        bool mWidgetsLoaded;
        bool mLevelLoaded;
        bool mHintsLoaded;
        bool mEditorDataLoaded;
        bool mReady;
        Kelvane::SharedPtr<Kelvane::Texture> mBackgroundTexture;
        Kelvane::SharedPtr<Kelvane::Texture> mLineTexture;
    };
}
