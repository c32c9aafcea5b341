// The visual hint: binding to a view, finding and reading the hint file, the path shapes, the step labels and
// the choice of the current step. Drawing is in VisualHintDrawing.cpp, editing, recording and writing the file
// in VisualHintEditor.cpp.

#include <Pondle/Screens/VisualHint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <libxml/tree.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Math/VectorTools.h>
#include <Pondle/Screens/ScreenSettings.h>

namespace Pondle
{
    using Kelvane::Vector2;

    // The index of a name is its stroke type: typeFromName() returns it and createHintLabels()
    // adds it to the template id. Reordering the names changes both.
    const char* const VisualHint::kHintStepTypeNames[5] = {"arrow", "circle", "rain", "platform", "warning"};
    const Kelvane::Color VisualHint::kCurrentStepColour(249, 236, 35, 255);
    const Kelvane::Color VisualHint::kOtherStepColour(211, 205, 178, 255);
    const Kelvane::Color VisualHint::kStepNumberInk(255, 255, 255, 255);
    const Vector2 VisualHint::kShadowOffset(0.3f, -0.3f);
    const char* const VisualHint::kStrokeTexture = "/Pondle/Textures/hint_stroke.webp";
    const char* const VisualHint::kEditorTexture = "/Pondle/Textures/editor_line.webp";

    namespace
    {
        const char* const LOG_CHANNEL = "VisualHint";
        const char* const ROOT_NAME = "HintSteps";
        /// The labels' shadow offset on screen: the world shadow offset times (10, -10).
        const Vector2 LABEL_SHADOW_OFFSET(3.0f, 3.0f);
        /// How far under a held finger's place its caption's top stands, world units: past the ring it is
        /// drawn with.
        const float HOLD_CAPTION_DROP = 2.2f;

        // The node type is tested first, so text and comment nodes between elements are passed
        // over.
        bool isElement(const xmlNode* node, const char* name)
        {
            return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
        }

        /// The attribute's text; empty when the element lacks it.
        std::string attribute(xmlNode* node, const char* name)
        {
            Kelvane::Property value;
            return Kelvane::XMLDocument::Iterator(node).getAttribute(name, value) ? value.asString() : std::string();
        }

        /// Scans "x y" of the attribute into `out`, leaving what is missing or does not parse as it was; the count
        /// of numbers scanned.
        int scanPair(xmlNode* node, const char* name, Vector2& out)
        {
            // For "3.5 abc" this sets x, leaves y and returns 1. Empty text gives EOF, which is
            // not 0, so callers should compare with the count they need.
            return std::sscanf(attribute(node, name).c_str(), "%f %f", &out.x, &out.y);
        }

        // Needed because sscanf accepts "nan" and "inf" as numbers.
        bool isFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

        /// "x y" of the attribute into `out` (0 for what is missing or does not parse); false for a value that
        /// parses to something not finite.
        bool readPair(xmlNode* node, const char* name, Vector2& out)
        {
            // Zeroed first because scanPair() leaves unparsed parts alone: "5" gives (5, 0) and a
            // missing attribute gives (0, 0).
            out = Vector2(0.0f, 0.0f);
            scanPair(node, name, out);
            return isFinite(out);
        }

        /// A touch's end: false unless the attribute holds two finite numbers, as a touch read as the origin would
        /// draw its stroke there.
        bool readTouchEnd(xmlNode* node, const char* name, Vector2& out)
        {
            return scanPair(node, name, out) == 2 && isFinite(out);
        }

        /// Walks the elements below a "HintSteps" root into steps, counting what it has read against the limits.
        class HintDocumentReader
        {
        public:
            // Use one reader per document, as the stroke and touch totals run on for its whole
            // life.
            HintDocumentReader(const std::string& path, bool editMode) : mPath(path), mEditMode(editMode) {}

            /// False, with one log line, for a document that must not be used.
            bool read(xmlNode* root, std::vector<VisualHint::Step>& steps)
            {
                // 0 selects the first form. A "Meta" element governs the steps that come after it,
                // so it has to stand before them in the file.
                int version = 0;
                for (xmlNode* node = root->children; node; node = node->next)
                {
                    if (isElement(node, "Meta"))
                    {
                        // Reset so that a "Meta" with an unreadable version means the first form
                        // instead of keeping an earlier value.
                        version = 0;
                        std::sscanf(attribute(node, "Version").c_str(), "%d", &version);
                        continue;
                    }
                    if (!isElement(node, "Step"))
                        continue;
                    // Tested before the step is added, so the list cannot grow past MAX_STEPS.
                    if (steps.size() >= VisualHint::MAX_STEPS)
                        return fail("too many steps", node);
                    // Added before it is read, so a step without strokes still takes a place and
                    // the steps after it keep their numbers. On failure the partial list is
                    // cleared by _readHintDocument().
                    steps.emplace_back();
                    const bool read = version != 0 ? readActions(node, steps.back())
                                                   : readStroke(firstInfo(node), node, steps.back());
                    if (!read)
                        return false;
                }
                return true;
            }

        private:
            /// A step of the versioned form: one stroke per "Action".
            bool readActions(xmlNode* stepNode, VisualHint::Step& step)
            {
                // An "Action" carries both the attributes and the touches, so it is passed for
                // both roles. In the first form they are split between "Info" and the step itself.
                for (xmlNode* action = stepNode->children; action; action = action->next)
                    if (isElement(action, "Action") && !readStroke(action, action, step))
                        return false;
                return true;
            }

            /// The "Info" child of a step of the first form; null without one.
            static xmlNode* firstInfo(xmlNode* stepNode)
            {
                for (xmlNode* child = stepNode->children; child; child = child->next)
                    if (isElement(child, "Info"))
                        return child;
                return nullptr;
            }

            /// One stroke: its attributes on `info` (may be null), its touches below `touches`.
            bool readStroke(xmlNode* info, xmlNode* touches, VisualHint::Step& step)
            {
                VisualHint::StrokeInfo stroke;
                // Without an "Info" the type is unknown. That is accepted for a step with no
                // touches and refused further down for one that has them.
                stroke.type = info ? VisualHint::typeFromName(attribute(info, "Type")) : VisualHint::HST_Unknown;
                stroke.complete = true;
                if (info && (!readPair(info, "LabelPos", stroke.labelPos) ||
                             !readPair(info, "GroupOffset", stroke.groupOffset)))
                    return fail("a position that is not a number", info);
                for (xmlNode* touch = touches->children; touch; touch = touch->next)
                {
                    if (!isElement(touch, "Touch"))
                        continue;
                    VisualHint::FingerStamp stamp;
                    if (!readTouchEnd(touch, "PrevPos", stamp.prevPos) || !readTouchEnd(touch, "CurPos", stamp.curPos))
                        return fail("a touch whose PrevPos or CurPos is missing or not a number", touch);
                    // The total covers the whole document and counts the touches as written,
                    // before smoothing adds points. Exactly MAX_TOUCHES are accepted and one more
                    // is refused.
                    if (++mTouches > VisualHint::MAX_TOUCHES)
                        return fail("too many touches", touch);
                    stroke.touches.push_back(stamp);
                }
                // Done before smoothing, so the added points are worked out from the final
                // positions and no offset is left to apply later.
                VisualHint::_applyGroupOffset(stroke);
                // A stroke without touches is dropped without an error. Each stroke stored here
                // therefore has a last touch, which _updateHintLabels() reads without checking.
                if (stroke.touches.empty())
                    return true;
                if (++mStrokes > VisualHint::MAX_STROKES)
                    return fail("too many strokes", touches);
                // Every stroke the game records has a type; one without would be drawn with no icon and no arrow.
                if (stroke.type == VisualHint::HST_Unknown)
                    return fail("a stroke without a known Type", touches);
                // Edit mode keeps the points as they stand in the file, so that the editor works
                // on those and not on the added ones.
                if (!mEditMode)
                    stroke.touches = VisualHint::_smoothCurve(stroke.touches);
                step.push_back(stroke);
                return true;
            }

            // Returns false in each case, so a caller can log and give up in one statement.
            bool fail(const char* why, const xmlNode* node) const
            {
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                        "hint file '%s' is not used: %s (line %d)\n", mPath.c_str(), why,
                                        static_cast<int>(node->line));
                return false;
            }

            std::string mPath;
            bool mEditMode;
            // Totals over all steps, not per step. They bound what one file can make the game
            // store.
            size_t mStrokes = 0;
            size_t mTouches = 0;
        };
    }

    VisualHint::VisualHint()
        : mCamera(nullptr), mEditorViewPosition(nullptr), mEditorViewSize(nullptr), mReferenceSize(0.0f, 0.0f),
          mRecordingOn(false), mPendingFileOps(0), mFileExists(false), mHintsLoaded(false), mStepCount(0),
          mGameplayFade(false), mCurrentStep(-1), mArrowClock(0.0f), mLabelsCreated(false), mShadowMode(false), mEditMode(false),
          mSelectedStep(-1), mSelectedStroke(-1), mSelectedPoint(-1), mLabelSelected(false)
    {
    }

    // The labels are held by raw pointer and read here, so they must still exist or have been
    // removed through destroyHintLabels() before.
    VisualHint::~VisualHint() { destroyHintLabels(); }

    // Binds the hint to a game camera. The camera is kept as a pointer and must outlive its use
    // here, while the size is copied, with null giving (0, 0).
    void VisualHint::initHints(Kelvane::Camera* camera, Vector2* size, std::string levelName, bool recordingOn)
    {
        mCamera = camera;
        mEditorViewPosition = mEditorViewSize = nullptr;
        mReferenceSize = size ? *size : Vector2(0.0f, 0.0f);
        _initHintsCommon(levelName, recordingOn);
    }

    // Binds the hint to an editor view. Position and size of the view are kept as pointers, so
    // later changes to them are visible here. Each form of initHints() clears the other's view
    // source.
    void VisualHint::initHints(Vector2* viewPosition, Vector2* viewSize, Vector2* size, std::string levelName,
                               bool recordingOn)
    {
        mCamera = nullptr;
        mEditorViewPosition = viewPosition;
        mEditorViewSize = viewSize;
        mReferenceSize = size ? *size : Vector2(0.0f, 0.0f);
        _initHintsCommon(levelName, recordingOn);
    }

    // A level "pond.lvl" gets the hint file "pond_hints.xml". Loaded steps and mFileExists are
    // left alone, so call reset() before binding to another level, or the old file's state is
    // taken for the new one.
    void VisualHint::_initHintsCommon(const std::string& levelName, bool recordingOn)
    {
        mRecordingOn = recordingOn;
        mLevelName = levelName;
        mHintFilePath = Kelvane::StringHelper::removeExtension(levelName) + "_hints.xml";
    }

    // Drops the steps, labels and playback state but keeps the view, the path and the stored
    // callback, so the same level can be looked up again without a new initHints().
    void VisualHint::reset()
    {
        mRecordingOn = false;
        mPendingFileOps = 0;
        mFileExists = mHintsLoaded = false;
        mSteps.clear();
        mStepCount = 0;
        mStepShown.clear();
        mCurrentStep = -1;
        mArrowClock = 0.0f;
        mGameplayFade = false;
        destroyHintLabels();
        mStrokeTexture = Kelvane::SharedPtr<Kelvane::Texture>();
        mRecordingMap.clear();
        mRawSteps.clear();
        setEditMode(false);
    }

    // ---- finding and reading the file ----

    void VisualHint::checkHintFileExists(bool load, Kelvane::SharedPtr<Kelvane::Callback> done)
    {
        // One callback is held at a time, so a second call replaces the first one's. With load set
        // it runs after the read, successful or not, and also when the file is missing. With load
        // unset it does not run for a file that exists.
        mLoadedCallback = done;
        if (!mFileExists)
        {
            Kelvane::PropertyList request;
            // The flag travels with the request and comes back as userData, so the answer knows
            // whether to read the file.
            request.setValueForKey("load", Kelvane::Property(load));
            // Counted before the call, so the decrement in the callback is matched even if the
            // answer comes at once.
            ++mPendingFileOps;
            Kelvane::FileManager::getInstancePtr()->fileExists(
                mHintFilePath, Kelvane::CreateMemberCallbackPtr(*this, &VisualHint::_checkHintsFileExistsCallback),
                request, Kelvane::FileManager::PP_ExactName);
        }
        else if (load)
        {
            // Steps already in memory are not read again; the callback is simply run.
            if (mHintsLoaded)
                _invokeLoaded();
            else
                _loadHintFile();
        }
    }

    void VisualHint::_checkHintsFileExistsCallback(void* parameters)
    {
        const auto* answer = static_cast<const Kelvane::FileManager::FileExistsCallbackParameters*>(parameters);
        --mPendingFileOps;
        mFileExists = answer->exists;
        const bool load = answer->userData && answer->userData->keyExists("load") &&
                          (*answer->userData)["load"].asBool();
        if (load)
        {
            // Cleared so that a missing file does not leave the hint marked as loaded from before.
            mHintsLoaded = false;
            if (mFileExists)
                _loadHintFile();
        }
        // For a file that exists and is to be read, _loadHintsFileCallback() runs the callback
        // instead, so it is not run twice.
        if (!mFileExists)
            _invokeLoaded();
    }

    void VisualHint::_loadHintFile()
    {
        mHintsLoaded = false;
        ++mPendingFileOps;
        Kelvane::FileManager::getInstancePtr()->readFile(
            mHintFilePath, Kelvane::CreateMemberCallbackPtr(*this, &VisualHint::_loadHintsFileCallback),
            Kelvane::PropertyList(), Kelvane::FileManager::PP_ExactName);
    }

    // Reads into a local list and swaps it in only when the document is usable. A failed read
    // leaves the old steps in place, but mHintsLoaded stays false as set by _loadHintFile().
    void VisualHint::_loadHintsFileCallback(void* parameters)
    {
        auto* read = static_cast<Kelvane::FileManager::ReadFileCallbackParameters*>(parameters);
        --mPendingFileOps;
        std::vector<Step> steps;
        bool usable = false;
        if (read->result == Kelvane::FileManager::RC_Success)
        {
            usable = _readHintDocument(read->buffer, static_cast<unsigned long>(read->length), steps);
            // On success the buffer is this method's to free. The steps hold their own values and
            // do not point into it.
            delete[] read->buffer;
            read->buffer = nullptr;
        }
        if (usable)
        {
            mSteps.swap(steps);
            mStepCount = static_cast<int>(mSteps.size());
            // Kept the same length as mSteps, because _setCurrentHintStroke() writes it by step
            // index.
            mStepShown.assign(mSteps.size(), false);
            // A valid file without steps replaces the old ones but does not count as loaded, so no
            // labels are made for it.
            if (mStepCount > 0)
            {
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::INFO, "[Screen_Game] Hints Read Successful..\n");
                mHintsLoaded = true;
            }
        }
        // Run for failures too. The receiver learns the outcome from the hint's state, since the
        // callback gets a null argument.
        _invokeLoaded();
    }

    bool VisualHint::_readHintDocument(const char* buffer, unsigned long length, std::vector<Step>& steps) const
    {
        // Checked before parsing, so an oversized file costs no parse.
        if (length > MAX_FILE_BYTES)
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "hint file '%s' is not used: %lu bytes is more than a hint file holds\n",
                                    mHintFilePath.c_str(), length);
            return false;
        }
        xmlDoc* document = Kelvane::XMLDocument::parseContent(buffer, length);
        xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
        bool usable = false;
        if (!root)
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "ERROR! no root element in XML\n");
        else if (!isElement(root, ROOT_NAME))
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "ERROR! Xml file root(%s) does not match '%s' in XML\n",
                                    reinterpret_cast<const char*>(root->name), ROOT_NAME);
        else
            usable = HintDocumentReader(mHintFilePath, mEditMode).read(root, steps);
        // Freed only after the reader and the log line above are done with the nodes.
        if (document)
            xmlFreeDoc(document);
        // The reader may stop halfway, so what it has added is thrown away: a hint is taken whole
        // or not at all.
        if (!usable)
            steps.clear();
        return usable;
    }

    void VisualHint::_invokeLoaded()
    {
        // The callback may reset or rebind this hint: it runs on a copy of the pointer.
        Kelvane::SharedPtr<Kelvane::Callback> callback = mLoadedCallback;
        if (callback)
            callback->invoke(nullptr);
    }

    // ---- path shapes ----

    std::vector<VisualHint::FingerStamp> VisualHint::_smoothCurve(const std::vector<FingerStamp>& in)
    {
        // Two passes take 3 points to 5 and then to 9, and 5 points to 9 and then 17. One or two
        // points stay as they are.
        return _subDividePoints(_subDividePoints(in));
    }

    // Takes the points in overlapping triples a, b, c and puts one new point on each side of b,
    // keeping the originals. An odd count n above 1 becomes 2n - 1, an even one 2n - 2.
    std::vector<VisualHint::FingerStamp> VisualHint::_subDividePoints(const std::vector<FingerStamp>& in)
    {
        std::vector<FingerStamp> out;
        if (in.empty())
            return out;
        out.reserve(2 * in.size());
        out.push_back(in[0]);
        size_t k = 0;
        // k steps over pairs, and the c of one triple is the a of the next. Five points give the
        // triples 0-1-2 and 2-3-4.
        for (; 2 * k + 2 < in.size(); ++k)
        {
            const Vector2 a = in[2 * k].curPos;
            const Vector2 b = in[2 * k + 1].curPos;
            const Vector2 c = in[2 * k + 2].curPos;
            float t = 0.0f;
            const Vector2 p = Kelvane::VectorTools::closestPointOnLineSegment(c, a, b, t);
            // m lies 80% of the way from p to b, and the new points are m moved half of the way
            // from p towards a and c. With a (0, 0), b (1, 1), c (2, 0) and p at (1, 0), m is (1,
            // 0.8), q1 (0.5, 0.8) and q2 (1.5, 0.8).
            const Vector2 m = p + (b - p) * 0.8f;
            const Vector2 q1 = m + (a - p) * 0.5f;
            const Vector2 q2 = m + (c - p) * 0.5f;
            // Each stamp starts where the one before it ends, so the path stays unbroken.
            out.push_back({a, q1});
            out.push_back({q1, b});
            out.push_back({b, q2});
            out.push_back({q2, c});
        }
        // An even count leaves one last point outside the triples. It is copied, so the path still
        // ends where it did.
        for (size_t i = 2 * k + 1; i < in.size(); ++i)
            out.push_back(in[i]);
        return out;
    }

    // Undoes one _subDividePoints() pass by keeping the even places: a, q1, b, q2, c becomes a, b,
    // c. Two calls are needed to undo _smoothCurve().
    std::vector<VisualHint::FingerStamp> VisualHint::_reduceCurve(const std::vector<FingerStamp>& in)
    {
        std::vector<FingerStamp> out;
        if (in.empty())
            return out;
        out.push_back(in[0]);
        size_t k = 0;
        for (; 2 * k + 2 < in.size(); ++k)
            out.push_back({in[2 * k].curPos, in[2 * k + 2].curPos});
        // Copies the point left over from an even count, as the other pass does, so that 6 points
        // go back to 4.
        for (size_t i = 2 * k + 1; i < in.size(); ++i)
            out.push_back(in[i]);
        return out;
    }

    // Moves the label and the touches by the offset and then zeroes it, so a second call changes
    // nothing. With offset (2, 0) a label at (1, 1) goes to (3, 1).
    void VisualHint::_applyGroupOffset(StrokeInfo& stroke)
    {
        const Vector2 offset = stroke.groupOffset;
        stroke.labelPos = stroke.labelPos + offset;
        for (FingerStamp& touch : stroke.touches)
        {
            touch.prevPos = touch.prevPos + offset;
            touch.curPos = touch.curPos + offset;
        }
        stroke.groupOffset = Vector2(0.0f, 0.0f);
    }

    // The match is exact, including case. An empty or unknown name gives HST_Unknown, which the
    // reader refuses for a stroke with touches.
    int VisualHint::typeFromName(const std::string& name)
    {
        for (int type = 0; type < HST_Count; ++type)
            if (name == kHintStepTypeNames[type])
                return type;
        return HST_Unknown;
    }

    // ---- labels ----

    void VisualHint::createHintLabels(Kelvane::WidgetManager* target, Kelvane::WidgetManager* templates,
                                      int templateId, int firstId)
    {
        // The cast gives null for a missing widget and also for one that is not a label, and both
        // end in the log line below.
        auto* numberTemplate =
            templates ? dynamic_cast<Kelvane::Widget_Label*>(templates->getWidget(templateId)) : nullptr;
        if (mHintsLoaded && !mLabelsCreated && target && !numberTemplate)
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "no step label template %d: the hint shows no labels\n", templateId);
        else if (mHintsLoaded && !mLabelsCreated && target)
        {
            int id = firstId;
            // mStepWidgets runs parallel to mSteps: entry [i] and place j in its lists belong to
            // stroke j of step i. The steps must keep their shape while the labels exist.
            mStepWidgets.assign(mSteps.size(), StepWidgets());
            for (size_t i = 0; i < mSteps.size(); ++i)
                for (const StrokeInfo& stroke : mSteps[i])
                {
                    StepWidgets& widgets = mStepWidgets[i];
                    Kelvane::Widget_Label* number =
                        ScreenSettings::copyAndFormatLabel(numberTemplate, id, Vector2(0.0f, 0.0f), "", "");
                    // All strokes of a step show the same number, counted from 1.
                    number->setText(Kelvane::StringHelper::intToStr(static_cast<int>(i) + 1));
                    number->setVisible(true);
                    widgets.numbers.push_back(number);
                    // The unscaled size is kept because _updateHintLabels() runs again and again;
                    // scaling the current size each time would compound.
                    widgets.baseSizes.push_back(number->mBaseSize);
                    target->addWidget(number, 0);
                    // A stroke of unknown type has no icon template of its own.
                    auto* iconTemplate = stroke.type >= 0 ? dynamic_cast<Kelvane::Widget_Label*>(
                                                                templates->getWidget(templateId + 1 + stroke.type))
                                                          : nullptr;
                    Kelvane::Widget_Label* icon = nullptr;
                    if (iconTemplate)
                    {
                        icon = ScreenSettings::copyAndFormatLabel(iconTemplate, id + 1, Vector2(0.0f, 0.0f), "", "");
                        icon->setVisible(true);
                        target->addWidget(icon, 0);
                    }
                    // Stored even when null, so that icons[j] stays in line with numbers[j].
                    widgets.icons.push_back(icon);
                    // Each stroke uses up two ids, with or without an icon. From firstId 100 the
                    // first stroke gets 100 and 101 and the second 102 and 103.
                    id += 2;
                }
            // Set before the _setCurrentHintStroke() call below, which does nothing while it is
            // false.
            mLabelsCreated = true;
            _updateHintLabels();
            mStrokeTexture = Kelvane::TextureManager::getManager()->getTexture(kStrokeTexture);
        }
        // Gives new labels their colours and transparency, and refreshes those that were there
        // already.
        _setCurrentHintStroke(mCurrentStep);
    }

    void VisualHint::destroyHintLabels()
    {
        // Each label is destroyed through the manager that holds it; one without a manager is
        // passed over. Calling this twice does no harm, as the lists are empty the second time.
        for (StepWidgets& widgets : mStepWidgets)
        {
            for (auto* list : {&widgets.numbers, &widgets.icons})
                for (Kelvane::Widget_Label* label : *list)
                    if (label && label->mWidgetMgr)
                        label->mWidgetMgr->destroyWidget(label);
        }
        mStepWidgets.clear();
        mLabelsCreated = false;
    }

    void VisualHint::update()
    {
        if (mLabelsCreated)
            _updateHintLabels();
    }

    void VisualHint::animate(float dt)
    {
        // The clock wraps after the drawing time plus the hold, so the arrow draws itself, stands
        // complete for a while and starts over.
        mArrowClock = std::fmod(mArrowClock + dt, ARROW_DRAW_SECONDS + ARROW_HOLD_SECONDS);
    }

    float VisualHint::getArrowGrowth() const
    {
        // Shown whole while editing or during play; otherwise the growth rises from 0 to 1 and
        // stays at 1 through the hold.
        if (mEditMode || mGameplayFade)
            return 1.0f;
        return std::min(1.0f, mArrowClock / ARROW_DRAW_SECONDS);
    }

    void VisualHint::_updateHintLabels()
    {
        const float viewHeight = _getCamSize().y;
        // Keeps the labels in proportion to the world when the view zooms: a reference height of
        // 600 over a view height of 60 gives 10, and 5 once the view is 120 high. A view without
        // height falls back to 1.
        const float scale = viewHeight > 0.0f ? mReferenceSize.y / viewHeight : 1.0f;
        const Vector2 shift = mShadowMode ? LABEL_SHADOW_OFFSET : Vector2(0.0f, 0.0f);
        for (size_t i = 0; i < mStepWidgets.size(); ++i)
            for (size_t j = 0; j < mStepWidgets[i].numbers.size(); ++j)
            {
                const StrokeInfo& stroke = mSteps[i][j];
                Kelvane::Widget_Label* number = mStepWidgets[i].numbers[j];
                number->setLocalPosition2D(_worldToScreen(stroke.labelPos) + shift);
                number->mBaseTextScale = number->mTextScale = scale;
                number->_setTextTopLeft();
                number->setBaseSize(mStepWidgets[i].baseSizes[j] * scale);
                Kelvane::Widget_Label* icon = mStepWidgets[i].icons[j];
                if (!icon)
                    continue;
                const FingerStamp& last = stroke.touches.back();
                // The icon goes to the end of the stroke. For a circle this position is replaced
                // just below.
                icon->setLocalPosition2D(_worldToScreen(last.curPos) + shift);
                // A held finger's caption stands under its ring, clear of the place it points at.
                if (stroke.type == HST_Circle)
                    icon->setLocalPosition2D(_worldToScreen(last.curPos - Vector2(0.0f, HOLD_CAPTION_DROP)) + shift +
                                             Vector2(0.0f, icon->getSize().y * 0.5f));
                if (stroke.type == HST_Arrow)
                {
                    Vector2 d = last.curPos - last.prevPos;
                    // The guard avoids dividing by zero when both ends of the last touch coincide.
                    if (d.length() > 1e-8f)
                        d = d / d.length();
                    // The angle is turned into degrees and negated, because y runs the other way
                    // on screen than in the world. A stroke heading (1, 1) gives -45.
                    icon->setRotation(-std::atan2(d.y, d.x) * 57.29578f);
                }
                icon->setLocalScale2D(Vector2(scale, scale));
            }
    }

    // ---- the current step ----

    float VisualHint::getStepAlpha(int step) const
    {
        // With step 2 current, step 2 gets 1.0, steps 0 and 1 get 0.5, and later ones 0, so the
        // path so far stays visible but what is still to come does not.
        if (mCurrentStep < 0 || step > mCurrentStep)
            return 0.0f;
        if (step == mCurrentStep)
            return mGameplayFade ? 0.6f : 1.0f;
        return mGameplayFade ? 0.4f : 0.5f;
    }

    bool VisualHint::isStepShown(int step) const
    {
        // Bounds are checked first, so an index outside the steps is simply not shown. A step
        // after the current one also counts as shown here, although its alpha is 0.
        return step >= 0 && step < static_cast<int>(mStepShown.size()) && mStepShown[static_cast<size_t>(step)];
    }

    // Moves to a step and restyles the labels. It is also called with the current step just to
    // refresh them after a mode change. Before the labels exist it returns without moving.
    void VisualHint::_setCurrentHintStroke(int step)
    {
        if (!mLabelsCreated)
            return;
        const int last = static_cast<int>(mSteps.size()) - 1;
        // Clamped to the steps there are: with three steps 7 becomes 2, and anything negative
        // becomes -1, which means hidden.
        const int s = step < 0 ? -1 : std::min(step, last);
        // The clock restarts only on a real change, so a refresh does not make the arrow begin
        // again.
        if (s != mCurrentStep)
            mArrowClock = 0.0f;
        // Must be stored before the loop, as getStepAlpha() compares each step with it.
        mCurrentStep = s;
        for (size_t i = 0; i < mStepWidgets.size(); ++i)
        {
            const int index = static_cast<int>(i);
            mStepShown[i] = s >= 0;
            const Kelvane::Color colour = mShadowMode   ? Kelvane::Color::Black
                                          : index == s ? kCurrentStepColour
                                                       : kOtherStepColour;
            const float alpha = getStepAlpha(index);
            for (Kelvane::Widget_Label* number : mStepWidgets[i].numbers)
            {
                // Labels are switched on here but not off: a hidden hint gets alpha 0 from
                // getStepAlpha() instead.
                if (s >= 0)
                    number->setVisible(true);
                number->mBGColor = colour;
                // The number keeps its own ink on the coloured ground, except as a shadow, where
                // both are black.
                number->mTextColor = mShadowMode ? colour : kStepNumberInk;
                number->mTransparency = alpha;
                number->setLayer(index);
            }
            for (Kelvane::Widget_Label* icon : mStepWidgets[i].icons)
                if (icon)
                {
                    if (s >= 0)
                        icon->setVisible(true);
                    icon->mBGColor = colour;
                    icon->mTransparency = alpha;
                    icon->setLayer(index);
                }
        }
    }

    // From the last of three steps this goes to -1 when hideAfterLast is set and stays on step 2
    // otherwise. A hidden hint starts at step 0 only with hideAfterLast unset.
    void VisualHint::setNextStep(bool hideAfterLast)
    {
        // A hint hidden by stepping past its end stays hidden: "previous" brings its last step back.
        if (mCurrentStep < 0 && hideAfterLast)
            return;
        const int last = static_cast<int>(mSteps.size()) - 1;
        int next = mCurrentStep + 1;
        if (next > last)
            next = hideAfterLast ? -1 : last;
        _setCurrentHintStroke(next);
    }

    // From step 0 this goes to -1 and hides the hint. From there, wrap brings up the last step and
    // without it the hint stays hidden.
    void VisualHint::setPrevStep(bool wrap)
    {
        const int last = static_cast<int>(mSteps.size()) - 1;
        _setCurrentHintStroke(mCurrentStep < 0 ? (wrap ? last : -1) : mCurrentStep - 1);
    }

    void VisualHint::enableGameplayFade(bool on)
    {
        // Back from play the step draws itself on afresh.
        if (mGameplayFade != on)
            mArrowClock = 0.0f;
        mGameplayFade = on;
        // Refreshes the labels, whose alphas depend on the fade: the current step drops from 1.0
        // to 0.6 and earlier ones from 0.5 to 0.4.
        _setCurrentHintStroke(mCurrentStep);
    }

    // Switches the same labels between their normal and shadow look, so a caller drawing both has
    // to switch, draw and switch back.
    void VisualHint::setShadowHints(bool on)
    {
        mShadowMode = on;
        _setCurrentHintStroke(mCurrentStep);
        // The refresh above changes the colours only; this moves the labels by the shadow offset
        // or back.
        update();
    }

    // The current step is at 0 and each step of distance adds -0.02. A shadow lies half a level
    // further, so at distance 1 it is at -0.03, between its own step and those at distance 2.
    float VisualHint::getHintZDepth(int step, bool shadow) const
    {
        return -0.02f * static_cast<float>(std::abs(mCurrentStep - step)) - (shadow ? 0.01f : 0.0f);
    }

    // Lists the steps by distance from the current one, the earlier first at equal distance. With
    // step 1 of four current the order is 1, 0, 2, 3, which follows the depths of getHintZDepth().
    // A hidden hint gives an empty list.
    std::vector<int> VisualHint::getRenderOrder() const
    {
        std::vector<int> order;
        if (mCurrentStep < 0)
            return order;
        order.push_back(mCurrentStep);
        const int count = static_cast<int>(mSteps.size());
        // Goes on while either side still has steps, since the current one is seldom in the
        // middle; the checks inside skip the side that has run out.
        for (int k = 1; mCurrentStep - k >= 0 || mCurrentStep + k < count; ++k)
        {
            if (mCurrentStep - k >= 0)
                order.push_back(mCurrentStep - k);
            if (mCurrentStep + k < count)
                order.push_back(mCurrentStep + k);
        }
        return order;
    }
}
