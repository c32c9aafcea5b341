// The visual hint's authoring tools: the stroke editor (select, move, extend, thin), the raw recording of a
// player's touches into strokes, and writing the steps back as the level's hint file in the user store.

#include <Pondle/Screens/Hints/VisualHint.h>

#include <cstdio>

#include <GLES/gl.h>
#include <libxml/tree.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Editor/LevelFileCopy.h>
#include <Pondle/World/TouchInput.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        const char* const LOG_CHANNEL = "VisualHint";
        /// A recorded move shorter than this (world units) adds no touch.
        const float MIN_RECORDED_MOVE = 0.1f;
        /// How far above the finger a recorded stroke's label sits, world units.
        const float RECORDED_LABEL_RISE = 5.0f;

        // libxml2 takes its strings as UTF-8 in unsigned chars. This changes the pointer type and
        // converts no text, so what is passed in must already be UTF-8.
        const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

        // Both numbers go into one attribute with six decimals and a space between, so (1.5, -2)
        // becomes "1.500000 -2.000000".
        void setPair(xmlNode* node, const char* name, const Vector2& value)
        {
            // The widest float needs 47 characters in this format, sign and decimals included. Two
            // of them, the space and the terminator take exactly 96 bytes.
            char text[96];
            std::snprintf(text, sizeof(text), "%f %f", value.x, value.y);
            xmlNewProp(node, xml(name), xml(text));
        }

        /// The document of a hint file: root "HintSteps", "Meta" Version 1, one "Step" per step.
        xmlDoc* hintDocument(const std::vector<VisualHint::Step>& steps)
        {
            // The nodes below are linked into this document through its root, so the caller
            // receives one tree and has no loose nodes to free.
            xmlDoc* document = xmlNewDoc(xml("1.0"));
            xmlNode* root = xmlNewNode(nullptr, xml("HintSteps"));
            xmlDocSetRootElement(document, root);
            xmlNewProp(xmlNewChild(root, nullptr, xml("Meta"), nullptr), xml("Version"), xml("1"));
            for (const VisualHint::Step& step : steps)
            {
                // New children are appended, so steps, strokes and touches keep their list order
                // in the file. A step without strokes still writes an empty element.
                xmlNode* stepNode = xmlNewChild(root, nullptr, xml("Step"), nullptr);
                for (const VisualHint::StrokeInfo& stroke : step)
                {
                    xmlNode* action = xmlNewChild(stepNode, nullptr, xml("Action"), nullptr);
                    // The type indexes a name table, so a value outside 0 to HST_Count - 1 must be
                    // caught before the lookup.
                    const bool known = stroke.type >= 0 && stroke.type < VisualHint::HST_Count;
                    xmlNewProp(action, xml("Type"), xml(known ? VisualHint::kHintStepTypeNames[stroke.type] : "unknown"));
                    setPair(action, "GroupOffset", stroke.groupOffset);
                    setPair(action, "LabelPos", stroke.labelPos);
                    // A negative id means the stroke belongs to no object, and the attribute is
                    // then left out altogether.
                    if (stroke.interactiveObject >= 0)
                        xmlNewProp(action, xml("InteractiveObject"),
                                   xml(InteractiveObject::getInteractiveTypeName(stroke.interactiveObject)));
                    for (const VisualHint::FingerStamp& touch : stroke.touches)
                    {
                        xmlNode* touchNode = xmlNewChild(action, nullptr, xml("Touch"), nullptr);
                        setPair(touchNode, "PrevPos", touch.prevPos);
                        setPair(touchNode, "CurPos", touch.curPos);
                    }
                }
            }
            return document;
        }

        // Squared lengths order the same way as lengths, so no root is taken. Limits compared with
        // the result must be squared too.
        float distanceSquared(const Vector2& a, const Vector2& b) { return (a - b).lengthSquared(); }

        /// The touch whose current position is nearest `p` (the first of equals); -1 for no touches or, with
        /// `limit`, none within it.
        int nearestTouch(const std::vector<VisualHint::FingerStamp>& touches, const Vector2& p, bool limit)
        {
            int best = -1;
            float bestDistance = 0.0f;
            for (size_t i = 0; i < touches.size(); ++i)
            {
                const float d = distanceSquared(touches[i].curPos, p);
                // While best is -1 there is nothing to beat, so the starting distance of 0 is not
                // compared. The strict comparison then lets a later touch win only when it is
                // really nearer.
                if ((!limit || d < VisualHint::EDITOR_PICK_DISTANCE_SQUARED) && (best < 0 || d < bestDistance))
                {
                    best = static_cast<int>(i);
                    bestDistance = d;
                }
            }
            return best;
        }
    }

    // ---- edit mode and selection ----

    void VisualHint::setEditMode(bool on)
    {
        // Setting the mode it already has must not lose the current selection or fetch the texture
        // again.
        if (on == mEditMode)
            return;
        // Clearing the step is enough to void the selection: _selectedStroke() gives null for step
        // -1, and the editing methods ask it before they use the point index.
        mSelectedStep = -1;
        mLabelSelected = false;
        mEditMode = on;
        // The reference held here is dropped in both directions, so leaving edit mode does not
        // keep the texture through this object.
        mEditorTexture = Kelvane::SharedPtr<Kelvane::Texture>();
        if (on)
            mEditorTexture = Kelvane::TextureManager::getManager()->getTexture(kEditorTexture);
    }

    // Turns the selected indices into a stroke, checking them against the current lists on each
    // call, so an index left over from a longer list gives null. The pointer leads into mSteps and
    // must not be kept across a change to that list.
    VisualHint::StrokeInfo* VisualHint::_selectedStroke()
    {
        if (mSelectedStep < 0 || mSelectedStep >= static_cast<int>(mSteps.size()))
            return nullptr;
        Step& step = mSteps[static_cast<size_t>(mSelectedStep)];
        if (mSelectedStroke < 0 || mSelectedStroke >= static_cast<int>(step.size()))
            return nullptr;
        return &step[static_cast<size_t>(mSelectedStroke)];
    }

    // Returns true only when a touch of the already selected stroke was picked. Selecting another
    // label or arrow end returns false, just as a miss does, so false does not mean that nothing
    // is selected.
    bool VisualHint::editorSelectObject(const Vector2& p)
    {
        StrokeInfo* selected = _selectedStroke();
        // With a point selected, the touches of that stroke are tried first, so a label or another
        // stroke lying nearby cannot take the tap away from them.
        if (selected && mSelectedPoint >= 0)
        {
            const int point = nearestTouch(selected->touches, p, true);
            if (point >= 0)
            {
                mSelectedPoint = point;
                return true;
            }
        }
        int bestStep = -1, bestStroke = -1;
        bool bestIsLabel = false;
        float bestDistance = 0.0f;
        // Keeps the nearest candidate within pick range. At equal distance the one offered first
        // stays, so the order of the calls below settles ties.
        const auto consider = [&](int step, int stroke, const Vector2& at, bool isLabel) {
            const float d = distanceSquared(at, p);
            if (d < EDITOR_PICK_DISTANCE_SQUARED && (bestStep < 0 || d < bestDistance))
            {
                bestStep = step;
                bestStroke = stroke;
                bestIsLabel = isLabel;
                bestDistance = d;
            }
        };
        // Walking backwards offers later steps and strokes first, so they win ties. Within one
        // stroke the label is offered before the arrow's end and wins over it likewise.
        for (int i = static_cast<int>(mSteps.size()) - 1; i >= 0; --i)
        {
            const Step& step = mSteps[static_cast<size_t>(i)];
            for (int j = static_cast<int>(step.size()) - 1; j >= 0; --j)
            {
                const StrokeInfo& stroke = step[static_cast<size_t>(j)];
                consider(i, j, stroke.labelPos, true);
                // Only arrows can be picked by their end; other strokes are reached through their
                // label. The empty check guards back().
                if (stroke.type == HST_Arrow && !stroke.touches.empty())
                    consider(i, j, stroke.touches.back().curPos, false);
            }
        }
        if (bestStep < 0)
        {
            editorDeselectAll();
            return false;
        }
        // The test against the old selection has to run before the indices are overwritten below.
        // Repeated taps on one label alternate between the label alone and the whole stroke.
        if (bestIsLabel)
        {
            // A second tap on the label of the selected stroke selects the label alone.
            mLabelSelected = bestStep == mSelectedStep && bestStroke == mSelectedStroke && !mLabelSelected;
            mSelectedPoint = -1;
        }
        else
        {
            // Picking an arrow's end selects its last touch: with five touches, point 4. The next
            // tap then searches this stroke's touches first.
            mLabelSelected = false;
            mSelectedPoint = static_cast<int>(mSteps[static_cast<size_t>(bestStep)][static_cast<size_t>(bestStroke)]
                                                  .touches.size()) - 1;
        }
        mSelectedStep = bestStep;
        mSelectedStroke = bestStroke;
        return false;
    }

    // What is returned follows a fixed priority: the selected point, then the label, then the
    // first touch standing for the whole stroke. A stroke without touches gives null even when its
    // label is selected. The pointer leads into the stroke, so adding or removing touches can
    // invalidate it.
    const Vector2* VisualHint::editorGetSelectedObjectPos() const
    {
        // The cast only reaches the shared lookup, which changes nothing, and the caller still
        // gets a const pointer.
        StrokeInfo* stroke = const_cast<VisualHint*>(this)->_selectedStroke();
        if (!stroke || stroke->touches.empty())
            return nullptr;
        if (mSelectedPoint >= 0 && mSelectedPoint < static_cast<int>(stroke->touches.size()))
            return &stroke->touches[static_cast<size_t>(mSelectedPoint)].curPos;
        if (mLabelSelected)
            return &stroke->labelPos;
        return &stroke->touches.front().curPos;
    }

    void VisualHint::editorDeselectAll()
    {
        mSelectedStep = mSelectedStroke = mSelectedPoint = -1;
        mLabelSelected = false;
    }

    // ---- editing ----

    void VisualHint::editorSetSelectedPos(const Vector2& p)
    {
        // Uses the same priority as editorGetSelectedObjectPos(), so what is moved is what that
        // method reports. A stroke without touches cannot be moved, since the offset below is
        // measured from its first touch.
        StrokeInfo* stroke = _selectedStroke();
        if (!stroke || stroke->touches.empty())
            return;
        std::vector<FingerStamp>& touches = stroke->touches;
        if (mSelectedPoint >= 0 && mSelectedPoint < static_cast<int>(touches.size()))
        {
            // The neighbours follow, so the path stays continuous.
            const size_t i = static_cast<size_t>(mSelectedPoint);
            touches[i].curPos = p;
            // The first touch has no predecessor to start from, so it starts where it ends. For a
            // later one, moving the middle of (0,0), (1,0), (2,0) to (1,1) makes it run from (0,0)
            // to (1,1), and the last from (1,1) to (2,0).
            if (i == 0)
                touches[i].prevPos = p;
            if (i + 1 < touches.size())
                touches[i + 1].prevPos = p;
        }
        else if (mLabelSelected)
            stroke->labelPos = p;
        else
        {
            // The offset is the way from the first touch to the target: a first touch at (2,3) and
            // a target of (5,4) give (3,1).
            stroke->groupOffset = p - touches.front().curPos;
            _applyGroupOffset(*stroke);
        }
    }

    // Inserts a touch beside the one nearest to p and relinks its neighbours, so each touch next
    // to the insertion starts where the one before it ends.
    void VisualHint::editorAddPoint(const Vector2& p)
    {
        StrokeInfo* stroke = _selectedStroke();
        if (!stroke || stroke->touches.empty())
            return;
        std::vector<FingerStamp>& touches = stroke->touches;
        // Without a limit a list that is not empty always yields an index, so the -1 result cannot
        // reach the cast.
        const size_t b = static_cast<size_t>(nearestTouch(touches, p, false));
        // Held as a copy because the insert below may move the vector's storage.
        const Vector2 at = touches[b].curPos;
        bool ahead = true;
        // The sign of the dot product tells which side of the nearest touch p lies on. With
        // touches at x = 0, 10 and 20, p = 13 is nearest to 10 and points towards 20 (10 * 3 =
        // 30), so it goes between them. At the last touch the previous one serves instead: p = 24
        // gives -10 * 4 = -40, away from it, so the stroke grows at its end. A lone touch is
        // always extended forwards.
        if (touches.size() > 1 && b + 1 < touches.size())
            ahead = (touches[b + 1].curPos - at).dot(p - at) >= 0.0f;
        else if (touches.size() > 1)
            ahead = (touches[b - 1].curPos - at).dot(p - at) < 0.0f;
        if (ahead)
        {
            touches.insert(touches.begin() + static_cast<long>(b) + 1, FingerStamp{at, p});
            // After the insert the old follower sits at b + 2 and must now start at the new point.
            if (b + 2 < touches.size())
                touches[b + 2].prevPos = p;
        }
        else
        {
            // A new first touch starts at its own position. After the insert the old nearest touch
            // sits at b + 1.
            const Vector2 start = b > 0 ? touches[b - 1].curPos : p;
            touches.insert(touches.begin() + static_cast<long>(b), FingerStamp{start, p});
            touches[b + 1].prevPos = p;
        }
    }

    void VisualHint::editorRemoveCurSelectedPoint()
    {
        StrokeInfo* stroke = _selectedStroke();
        // The last remaining touch cannot be removed, so a stroke edited here does not become
        // empty.
        if (!stroke || mSelectedPoint < 0 || stroke->touches.size() < 2 ||
            mSelectedPoint >= static_cast<int>(stroke->touches.size()))
            return;
        std::vector<FingerStamp>& touches = stroke->touches;
        const size_t i = static_cast<size_t>(mSelectedPoint);
        touches.erase(touches.begin() + static_cast<long>(i));
        if (i == 0)
        {
            // The next touch has become the first one and so starts at its own position. The
            // selection stays at 0 and now means that touch.
            touches[0].prevPos = touches[0].curPos;
            return;
        }
        // The selection steps back to the touch before the gap, and the touch after it is joined
        // on. Removing index 2 of four selects 1, and the old touch 3, now at index 2, starts
        // where touch 1 ends. Nothing needs joining when the last touch was removed.
        mSelectedPoint = static_cast<int>(i) - 1;
        if (i < touches.size())
            touches[i].prevPos = touches[i - 1].curPos;
    }

    void VisualHint::editorReduceCurve()
    {
        // Thinning needs a selected point, not just a selected stroke.
        StrokeInfo* stroke = _selectedStroke();
        if (!stroke || mSelectedPoint < 0)
            return;
        stroke->touches = _reduceCurve(stroke->touches);
        // The selected point stays within the thinner stroke.
        mSelectedPoint = std::min(mSelectedPoint, static_cast<int>(stroke->touches.size()) - 1);
    }

    // Pass 0 marks the label; any other pass marks the touches, and those only while a point is
    // selected.
    void VisualHint::_editorRender(int pass, Kelvane::SpriteBatch& batch)
    {
        const StrokeInfo* stroke = _selectedStroke();
        if (!stroke)
            return;
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        _setViewport();
        if (pass == 0)
        {
            // The square's size shows what would move: 3 units for the label alone, 8 otherwise.
            const float side = mLabelSelected ? 3.0f : 8.0f;
            batch.drawQuad(mEditorTexture, stroke->labelPos, 0.0f, Vector2(side, side), Kelvane::Color(0, 255, 0, 255));
        }
        else if (mSelectedPoint >= 0)
        {
            for (size_t i = 0; i < stroke->touches.size(); ++i)
            {
                // The last touch is drawn twice as large, which shows the direction of the stroke.
                // Green marks the selected touch, red the others.
                const bool last = i + 1 == stroke->touches.size();
                const float side = last ? 2.0f : 1.0f;
                const Kelvane::Color colour = static_cast<int>(i) == mSelectedPoint ? Kelvane::Color(0, 255, 0, 128)
                                                                                    : Kelvane::Color(255, 0, 0, 128);
                batch.drawQuadColored(stroke->touches[i].curPos, 0.0f, Vector2(side, side), colour);
            }
        }
        batch.flush();
    }

    // ---- raw recording ----

    void VisualHint::onTouchCallback(void* parameters)
    {
        // Strokes are tracked by touch id in mRecordingMap. An entry outlives the lift and is
        // reused by the next press with that id, while finished strokes are copied to mRawSteps as
        // steps of one stroke each.
        if (!mRecordingOn || !parameters)
            return;
        const auto& event = *static_cast<const TouchInput::TouchCallbackParameters*>(parameters);
        const bool downOrUp = event.kind == TouchInput::TET_Down || event.kind == TouchInput::TET_Up;
        const FingerStamp touch{event.previousPosition, event.position};
        const auto found = mRecordingMap.find(event.touchId);
        if (found != mRecordingMap.end())
        {
            StrokeInfo& stroke = found->second;
            if (event.kind == TouchInput::TET_Down)
            {
                // A stroke still marked complete here acted but saw no lift, so it is saved before
                // the new press clears it.
                if (stroke.complete)
                    mRawSteps.push_back(Step{stroke});
                // Every press starts a stroke of its own, labelled where it starts: a press that never acted
                // leaves nothing behind, and a new one never begins at the end of the last.
                stroke.complete = false;
                stroke.touches.clear();
                stroke.labelPos = Vector2(event.position.x, event.position.y + RECORDED_LABEL_RISE);
            }
            // Once set, the mark stays until the stroke is saved, so a single acting event is
            // enough to keep the whole stroke.
            if (event.acted)
                stroke.complete = true;
            // Press and lift are recorded even without movement, which keeps both ends of the
            // stroke. A move of 0.05 adds nothing.
            if (downOrUp || Vector2::distance(event.previousPosition, event.position) > MIN_RECORDED_MOVE)
                stroke.touches.push_back(touch);
            if (event.kind == TouchInput::TET_Up && stroke.complete)
            {
                // The lift ends a stroke that acted: it is saved with its last touch.
                mRawSteps.push_back(Step{stroke});
                stroke.complete = false;
                stroke.touches.clear();
            }
            return;
        }
        // Only a press can open a stroke, so a move or lift without an entry has nothing to join.
        if (event.kind != TouchInput::TET_Down)
        {
            Kelvane::Logger::printf("TRV", Kelvane::Logger::ERROR, "unknown stroke not TET_Down and NOT in map! [%d]\n",
                                    event.touchId);
            return;
        }
        StrokeInfo stroke;
        stroke.labelPos = Vector2(event.position.x, event.position.y + RECORDED_LABEL_RISE);
        stroke.touches.push_back(touch);
        stroke.complete = true;
        // A negative type means the press hit no object. A press on an object is complete with its
        // single touch, so it is saved at once and opens no entry.
        if (event.objectType >= 0)
        {
            stroke.type = HST_Circle;
            stroke.interactiveObject = event.objectType;
            mRawSteps.push_back(Step{stroke});
            return;
        }
        // The tap is saved as a step of its own, and the same press then goes on as a possible
        // arrow.
        if (event.rainTap)
        {
            stroke.type = HST_Rain;
            mRawSteps.push_back(Step{stroke});
        }
        stroke.type = HST_Arrow;
        // An arrow counts only once a later event acts, so the mark set above is taken back before
        // the entry is stored.
        stroke.complete = false;
        mRecordingMap[event.touchId] = stroke;
    }

    // ---- writing the file ----

    void VisualHint::saveEditorData() { _saveHintFile(mSteps, mLevelName); }

    // Goes to the same path as saveEditorData(), since both use mLevelName. Strokes still held in
    // mRecordingMap are not included, and a failure shows only in the log.
    void VisualHint::saveRawHintFingerData() { _saveHintFile(mRawSteps, mLevelName); }

    std::string VisualHint::userHintFilePath(const std::string& levelName)
    {
        // Folder and extension are dropped, so "a/Forest.xml" ends up as "Forest_hints.xml" under
        // the store's level folder.
        const std::string name = Kelvane::StringHelper::removeExtension(Kelvane::StringHelper::removePath(levelName));
        // The file stays inside the user store: no store, or no name of its own, means no file.
        if (GameSettings::UserStoreBasePath.empty() || name.empty() || name == "." || name == "..")
            return std::string();
        return GameSettings::UserStoreBasePath + "/Pondle/Levels/" + name + "_hints.xml";
    }

    // Returns the path written, or an empty string when there are no steps, no usable path or the
    // write fails.
    std::string VisualHint::_saveHintFile(const std::vector<Step>& steps, const std::string& levelName)
    {
        Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::INFO,
                                "[Screen_VudadTest] Saving finger data for level:(%s)\n", levelName.c_str());
        // Saving nothing leaves a hint file from an earlier save as it was.
        if (steps.empty())
            return std::string();
        const std::string path = userHintFilePath(levelName);
        if (path.empty())
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "no place in the user store for the hint of '%s'\n", levelName.c_str());
            return std::string();
        }
        if (!Kelvane::XMLDocument::saveFormatted(hintDocument(steps), path))
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "the hint file '%s' could not be written\n",
                                    path.c_str());
            return std::string();
        }
        // The copy is requested only after the write succeeded, as it takes the written file as
        // its source.
        LevelFileCopy::request(path, LevelFileCopy::destination(GameSettings::currentDropboxFolder,
                                                                Kelvane::StringHelper::removePath(path)));
        return path;
    }
}
