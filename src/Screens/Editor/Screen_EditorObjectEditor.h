#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class SpriteBatch;
}

namespace Pondle
{
    class InteractiveObject;

    /// The editor of one level object (screen 515), pushed by the level editor over itself. In object-file mode
    /// ("Object") it loads an object description into an object of its own, lets the developer move, add and
    /// delete the points of its collision shapes with the fingers and writes the file into the user store. In
    /// path mode ("PathMode" 1, "ObjectName") it edits a point list of an object the level editor owns (a pipe's
    /// path or a motion path) and hands it back when left. World units, y up; screen points, y down; radians.
    /// Main thread only.
    class Screen_EditorObjectEditor : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The widget ids of the layout.
        enum WidgetId
        {
            W_CANVAS = 0,
            W_BACK = 1,
            W_ADD_SHAPE = 2,
            W_DELETE_SHAPE = 3,
            W_NEXT_SHAPE = 4,
            W_ADD_POINT = 5,
            W_DELETE_POINTS = 6,
            W_SELECT_ALL = 7,
            W_SNAP = 8,
            W_ROTATION_LOCK = 9,
            W_CURVE = 10,
            W_SAVE = 11
        };

        /// What the fingers are doing with the selected points.
        enum GestureMode
        {
            GM_None = 0,
            GM_Drag = 1,
            GM_Transform = 2
        };

        /// One remembered "Sprite" element: its attributes (name, value) in file order.
        using SpriteElement = std::vector<std::pair<std::string, std::string>>;

        static const char* const LAYOUT_PATH;

        Screen_EditorObjectEditor();
        /// Deletes the object it made in object-file mode.
        ~Screen_EditorObjectEditor() override;

        // ---- screen ----

        /// Reads CamPos, CamSize, Object (loads the file), ObjectName, PathMode with its PathPoint<n>,
        /// PathIsCurve, DrawObject, RecalculateCenter, DrawObjectGhostsAtPoints and PositionOnlyPath.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Sets the camera unless one was passed in and loads the layout.
        void enter() override;
        /// Deletes the object made in object-file mode; forgets the level editor's.
        void exit() override;
        void update(float dt, bool isTop) override;
        /// Layer 0: the object, shapes, points and gesture guides through the camera; layer 1: the widgets.
        void draw(int pass) override;
        /// The canvas gestures (id 0) and the buttons.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Hands a path back to the level editor (path mode), then pops this screen; once.
        void backKeyPressed() override;
        /// Listens to the game's messages and consumes none.
        bool messageRx(const Kelvane::Message& message) override;

        // ---- saving ----

        /// Writes the object's shapes, the remembered sprite elements and its properties to `path` (whole or
        /// not at all); false when it could not be written or there is no object.
        bool saveObjectFile(const std::string& path) const;
        /// Where the save button writes: the object file's name inside the user store; empty when there is no
        /// user store or the name would lead out of it.
        std::string savePath() const;

        // ---- read by the level editor and tests ----

        const Kelvane::Vector2& getCameraPosition() const { return mCameraPos; }
        const Kelvane::Vector2& getCameraSize() const { return mCameraSize; }
        /// The edited object (owned in object-file mode only), or null.
        InteractiveObject* getObject() const { return mObject; }
        int getSelectedShape() const { return mSelectedShape; }
        /// The list the fingers edit (object space), or null.
        const std::vector<Kelvane::Vector2>* getEditedPoints() const;
        const std::set<int>& getSelection() const { return mSelection; }
        const Kelvane::Color& getBackgroundColour() const { return mBackgroundColour; }
        bool isPathMode() const { return mPathMode; }
        bool isSnapping() const { return mSnap; }
        bool isRotationLocked() const { return mRotationLock; }
        bool isPathCurve() const { return mPathIsCurve; }
        int getGestureMode() const { return mGestureMode; }

    protected:
        // loading and buttons (Screen_EditorObjectEditor.cpp)
        void _loadObject(const std::string& fileName);
        void _loadPath(const Kelvane::PropertyList& properties);
        void _gotObjectFile(void* parameters);
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _selectionUpdated();
        void _toggleSnap();
        void _toggleRotationLock();
        void _showSwitch(int widgetId, bool on, const char* onTexture, const char* offTexture);
        void _addShape();
        void _deleteShape();
        void _nextShape();
        void _addPoint();
        void _deletePoints();
        void _selectAll();
        void _save();
        void _shapesChanged();
        void _setEnabled(int widgetId, bool enabled);
        std::vector<Kelvane::Vector2>* _editedPoints();

        // gestures (Screen_EditorObjectEditorGestures.cpp)
        Kelvane::Vector2 _snapPosition(const Kelvane::Vector2& position) const;
        Kelvane::Vector2 _worldPosition(const Kelvane::Vector2& point) const;
        Kelvane::Vector2 _objectPosition(const Kelvane::Vector2& world) const;
        void _canvasEvent(const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget);
        void _fingerMoved(const Kelvane::Vector2& current, const Kelvane::Vector2& previous);
        void _tap(const Kelvane::Vector2& point);
        void _twoFingers(const Kelvane::Vector2& first, const Kelvane::Vector2& firstPrevious,
                         const Kelvane::Vector2& second, const Kelvane::Vector2& secondPrevious);
        void _startGesture(int mode);
        void _endGesture();

        // drawing (Screen_EditorObjectEditorDrawing.cpp)
        void _drawEdit();
        void _debugDrawShape(const std::vector<Kelvane::Vector2>& points, const Kelvane::Color& colour, bool closed,
                             float width);
        void _debugDrawCurve(const std::vector<Kelvane::Vector2>& points, const Kelvane::Color& colour, float width);

        std::string mObjectFileName;
        InteractiveObject* mObject;
        bool mOwnsObject;
        int mSelectedShape;
        std::string mObjectName;
        std::vector<Kelvane::Vector2> mPathPoints;
        std::set<int> mSelection;
        Kelvane::Vector2 mCameraPos;
        Kelvane::Vector2 mCameraSize;
        bool mCameraPassedIn;
        bool mSnap;
        bool mRotationLock;
        int mGestureMode;
        std::vector<Kelvane::Vector2> mStartPositions;
        Kelvane::Vector2 mPivot;
        Kelvane::Vector2 mDragOffset;
        float mRotation;
        float mScale;
        Kelvane::Color mBackgroundColour;
        bool mPathMode;
        bool mDrawObject;
        bool mRecalculateCenter;
        bool mDrawGhostsAtPoints;
        bool mPositionOnlyPath;
        float mSavedAngle;
        bool mPathIsCurve;
        Kelvane::Vector2 mGridSize;
        std::vector<SpriteElement> mSpriteElements;
    };
}
