#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Callback;
    class Camera;
    class SpriteBatch;
    class Texture;
    class WidgetManager;
    class Widget_Label;
}

namespace Pondle
{
    /// The visual hint of one level: numbered steps of strokes drawn over the level (arrows tracing a finger's
    /// path, and marks for circles, rain, platforms and warnings). It finds and reads the level's hint file
    /// ("<level>_hints.xml", root "HintSteps"), keeps the strokes in world units, smooths recorded paths, places
    /// the step labels as widgets, styles the current step against the others and draws the strokes with depth
    /// and a drop shadow. It also records a player's raw touches into strokes and edits strokes in place, and
    /// writes both back as the level's hint file in the user store. Bound either to a camera (play) or to an
    /// editor's view vectors. Main thread only.
    class VisualHint
    {
    public:
        /// The stroke type names, by type index.
        static const char* const kHintStepTypeNames[5];
        enum HintStepType
        {
            HST_Unknown = -1,
            HST_Arrow = 0,
            HST_Circle = 1,
            HST_Rain = 2,
            HST_Platform = 3,
            HST_Warning = 4,
            HST_Count = 5
        };

        /// Limits on a hint file: one beyond them fails the file as a whole.
        static constexpr unsigned long MAX_FILE_BYTES = 4ul << 20;
        static constexpr size_t MAX_STEPS = 256;
        static constexpr size_t MAX_STROKES = 1024;  ///< over every step
        static constexpr size_t MAX_TOUCHES = 65536; ///< over every stroke, as read

        /// Squared distance (world units) within which an editor tap hits a point: 8 units.
        static constexpr float EDITOR_PICK_DISTANCE_SQUARED = 64.0f;

        /// One recorded segment of a finger path, world units.
        struct FingerStamp
        {
            Kelvane::Vector2 prevPos; ///< where the segment starts
            Kelvane::Vector2 curPos;  ///< where it ends
        };

        /// One stroke of a step.
        struct StrokeInfo
        {
            int type = HST_Unknown;       ///< an HintStepType; -1 for a name outside the table
            Kelvane::Vector2 labelPos;    ///< where the step number is shown, world units
            Kelvane::Vector2 groupOffset; ///< pending move of the label and every touch; zero once applied
            bool complete = false;        ///< recording only; strokes read from a file have it set
            int interactiveObject = -1;   ///< interactive type the recorded touch acted on; -1 for none
            std::vector<FingerStamp> touches;
        };
        typedef std::vector<StrokeInfo> Step;

        /// The labels of one step; the widgets belong to the manager they were added to.
        struct StepWidgets
        {
            std::vector<Kelvane::Widget_Label*> numbers; ///< one per stroke
            std::vector<Kelvane::Widget_Label*> icons;   ///< one per stroke; null for a stroke of unknown type
            std::vector<Kelvane::Vector2> baseSizes;     ///< each number label's size at creation, points
        };

        /// Saved GL depth and alpha-test state.
        struct RenderState
        {
            bool depthSaved = false;
            bool depthTest = false;
            int depthFunc = 0;
            bool depthMask = true;
            bool alphaSaved = false;
            bool alphaTest = false;
            int alphaFunc = 0;
            float alphaRef = 0.0f;
        };

        static const Kelvane::Color kCurrentStepColour;
        static const Kelvane::Color kOtherStepColour;
        /// The ink of the step numbers: light in the outlined font's dark rim, so it reads on the step's marker.
        static const Kelvane::Color kStepNumberInk;
        static const Kelvane::Vector2 kShadowOffset; ///< world units
        static const char* const kStrokeTexture;
        static const char* const kEditorTexture;

        /// No camera, no steps, current step -1, all flags false, no selection.
        VisualHint();
        ~VisualHint();
        VisualHint(const VisualHint&) = delete;
        VisualHint& operator=(const VisualHint&) = delete;

        // ---- binding and the file ----

        /// Binds to `camera` (not owned); the reference size is *size (points or world units, as the caller
        /// measures the view). `levelName` is the level image path; `recordingOn` starts the raw recording.
        void initHints(Kelvane::Camera* camera, Kelvane::Vector2* size, std::string levelName, bool recordingOn);
        /// Binds to an editor's view centre and size (held, not owned) instead of a camera.
        void initHints(Kelvane::Vector2* viewPosition, Kelvane::Vector2* viewSize, Kelvane::Vector2* size,
                       std::string levelName, bool recordingOn);
        /// Back to no steps, no labels, no recording and no edit mode; keeps the view binding.
        void reset();
        /// Asks whether the hint file exists and, with `load`, reads it; `done` (may be empty) is invoked with a
        /// null argument once the answer or the steps are known, before this returns.
        void checkHintFileExists(bool load, Kelvane::SharedPtr<Kelvane::Callback> done);
        bool hintFileExists() const { return mFileExists; }
        bool hintsLoaded() const { return mHintsLoaded; }
        const std::string& getHintFilePath() const { return mHintFilePath; }

        // ---- labels and steps ----

        /// Copies the number template `templateId` and the icon templates templateId + 1 + type of `templates`
        /// into `target` under ids from `firstId` (two per stroke); `target` owns them. Only once per load.
        void createHintLabels(Kelvane::WidgetManager* target, Kelvane::WidgetManager* templates, int templateId,
                              int firstId);
        /// Deletes every label created; the steps stay.
        void destroyHintLabels();
        bool labelsCreated() const { return mLabelsCreated; }
        /// Places the labels over the view; once per frame.
        void update();
        /// The current step's arrows draw themselves on from the stroke's start over ARROW_DRAW_SECONDS, stay
        /// whole for ARROW_HOLD_SECONDS and draw again, so the player sees which way the finger goes.
        static constexpr float ARROW_DRAW_SECONDS = 1.2f;
        static constexpr float ARROW_HOLD_SECONDS = 1.0f;
        /// Runs the current step's drawing on by `dt` seconds; a new current step starts from its beginning.
        void animate(float dt);
        /// How much of the current step's arrows is drawn, 0 to 1. Whole while editing and under the gameplay
        /// fade, where the hint stands still behind the play.
        float getArrowGrowth() const;
        /// The step before the current one; from step 0 to hidden; from hidden to the last step when `wrap`.
        void setPrevStep(bool wrap);
        /// The step after the current one (from hidden the first one); past the last one hidden when
        /// `hideAfterLast`, else stays on it. A hidden hint stays hidden when `hideAfterLast`.
        void setNextStep(bool hideAfterLast);
        void enableGameplayFade(bool on);
        void setShadowHints(bool on);
        /// -0.02 x |current - step|, 0.01 further back for the shadow copy.
        float getHintZDepth(int step, bool shadow) const;
        /// The current step, then alternately the next lower and higher; empty while hidden. Drawn from its end.
        std::vector<int> getRenderOrder() const;
        int getCurrentStep() const { return mCurrentStep; }
        int getStepCount() const { return mStepCount; }
        const std::vector<Step>& getSteps() const { return mSteps; }
        bool isStepShown(int step) const;
        /// The alpha a step is drawn with against the current step and the gameplay fade.
        float getStepAlpha(int step) const;
        const std::vector<StepWidgets>& getStepWidgets() const { return mStepWidgets; }

        // ---- drawing ----

        /// Pass 1 draws the strokes in the world's view (and the editor's point marks), pass 0 the editor's
        /// label mark; `batch` must be closed.
        void render(int pass, Kelvane::SpriteBatch& batch);
        /// Saves the depth and/or alpha-test state into `target`.
        void _saveRenderState(bool depth, bool alpha, RenderState* target) const;
        void _restoreRenderState(const RenderState* state) const;

        // ---- the view ----

        Kelvane::Vector2 _getCamPos() const;
        Kelvane::Vector2 _getCamSize() const;
        void _setCamPos(const Kelvane::Vector2& position);
        void _setCamSize(const Kelvane::Vector2& size);
        /// World units to screen points (y down).
        Kelvane::Vector2 _worldToScreen(const Kelvane::Vector2& world) const;
        Kelvane::Vector2 _screenToWorld(const Kelvane::Vector2& screen) const;

        // ---- editing and recording ----

        void setEditMode(bool on);
        bool isEditMode() const { return mEditMode; }
        /// Selects the point, label or stroke nearest `p` (world units); true only when a point of the already
        /// selected stroke was picked.
        bool editorSelectObject(const Kelvane::Vector2& p);
        /// The selection's position (owned by the hint); null without a selected stroke.
        const Kelvane::Vector2* editorGetSelectedObjectPos() const;
        void editorSetSelectedPos(const Kelvane::Vector2& p);
        void editorAddPoint(const Kelvane::Vector2& p);
        void editorRemoveCurSelectedPoint();
        void editorReduceCurve();
        void editorDeselectAll();
        int getSelectedStep() const { return mSelectedStep; }
        int getSelectedPoint() const { return mSelectedPoint; }
        bool isLabelSelected() const { return mLabelSelected; }
        /// Writes the (edited) steps as the level's hint file.
        void saveEditorData();
        /// Writes the raw recorded steps as the level's hint file.
        void saveRawHintFingerData();
        /// Takes one world touch event (a TouchInput::TouchCallbackParameters*); records it while recording is on.
        void onTouchCallback(void* event);
        bool isRecording() const { return mRecordingOn; }
        const std::vector<Step>& getRawSteps() const { return mRawSteps; }

        // ---- path shapes ----

        /// Two subdivisions of a path.
        static std::vector<FingerStamp> _smoothCurve(const std::vector<FingerStamp>& in);
        /// Every pair of segments becomes four, bent towards the middle point, which stays on the path.
        static std::vector<FingerStamp> _subDividePoints(const std::vector<FingerStamp>& in);
        /// Every pair of segments becomes one.
        static std::vector<FingerStamp> _reduceCurve(const std::vector<FingerStamp>& in);
        /// Adds the group offset to the label and every touch, then zeroes it.
        static void _applyGroupOffset(StrokeInfo& stroke);
        /// The type index of `name`; -1 outside the table.
        static int typeFromName(const std::string& name);

        /// Writes `steps` as the hint file of `levelName` in the user store and asks the shell to copy it into
        /// the shared content folder; nothing without steps. Returns the path written, empty when nothing was.
        static std::string _saveHintFile(const std::vector<Step>& steps, const std::string& levelName);
        /// Where _saveHintFile writes the hint of `levelName`; empty for a name without a file part.
        static std::string userHintFilePath(const std::string& levelName);

    private:
        void _initHintsCommon(const std::string& levelName, bool recordingOn);
        void _checkHintsFileExistsCallback(void* parameters);
        void _loadHintFile();
        void _loadHintsFileCallback(void* parameters);
        /// Parses a hint document into steps; false (with one log line) for a file that must not be used.
        bool _readHintDocument(const char* buffer, unsigned long length, std::vector<Step>& steps) const;
        void _finishLoad();
        void _updateHintLabels();
        void _setCurrentHintStroke(int step);
        void _setViewport() const;
        void _renderStrokes(Kelvane::SpriteBatch& batch);
        void _drawStroke(Kelvane::SpriteBatch& batch, const StrokeInfo& stroke, int step, float progress,
                         const Kelvane::Vector2* offset, float depth);
        void _editorRender(int pass, Kelvane::SpriteBatch& batch);
        StrokeInfo* _selectedStroke();
        void _invokeLoaded();

        Kelvane::Camera* mCamera;
        Kelvane::Vector2* mEditorViewPosition;
        Kelvane::Vector2* mEditorViewSize;
        Kelvane::Vector2 mReferenceSize;
        std::string mLevelName;
        std::string mHintFilePath;
        bool mRecordingOn;
        Kelvane::SharedPtr<Kelvane::Callback> mLoadedCallback;
        int mPendingFileOps;
        bool mFileExists;
        bool mHintsLoaded;
        std::vector<Step> mSteps;
        int mStepCount;
        bool mGameplayFade;
        std::vector<bool> mStepShown;
        int mCurrentStep;
        float mArrowClock; ///< seconds into the current step's drawing cycle
        std::vector<StepWidgets> mStepWidgets;
        bool mLabelsCreated;
        Kelvane::SharedPtr<Kelvane::Texture> mStrokeTexture;
        bool mShadowMode;
        std::map<int, StrokeInfo> mRecordingMap;
        std::vector<Step> mRawSteps;
        bool mEditMode;
        int mSelectedStep;
        int mSelectedStroke;
        int mSelectedPoint;
        bool mLabelSelected;
        Kelvane::SharedPtr<Kelvane::Texture> mEditorTexture;
    };
}
