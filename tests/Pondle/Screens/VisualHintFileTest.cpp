// The visual hint's file: both versions read, hostile files fail whole with a log line, the recording written
// and read back, the path kept inside the user store; the path shapes' counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CopyRequests.h"
#include "LogCapture.h"
#include "MemoryFileHandler.h"
#include "TempDir.h"
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Hints/VisualHint.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using Pondle::VisualHint;

namespace
{
    const char* const LEVEL = "/Pondle/Levels/hint_level.png";
    // This is LEVEL with ".png" replaced by "_hints.xml". The two must change together, because
    // the hint derives the file's path from the level's.
    const char* const HINT_FILE = "/Pondle/Levels/hint_level_hints.xml";

    // The stamps form a zigzag in which each begins where the one before ended: path(3) runs (0,0)
    // to (1,1), (1,1) to (2,0), (2,0) to (3,1). The continuity check further down relies on that.
    std::vector<VisualHint::FingerStamp> path(int touches)
    {
        std::vector<VisualHint::FingerStamp> out;
        for (int i = 0; i < touches; ++i)
            out.push_back({Vector2(float(i), float(i % 2)), Vector2(float(i + 1), float((i + 1) % 2))});
        return out;
    }

    /// Counts the loaded callbacks of the hint it binds.
    struct LoadCounter
    {
        // The callback's argument is ignored; the tests only ask how often an answer came.
        void loaded(void*) { ++calls; }
        int calls = 0;
    };

    using PondleTest::CopyRequests;

    // The severity, the store path and the upload folder are static and outlive a test, so the
    // fixture saves or clears them around each one. Hints are locals of the test bodies and so die
    // before the counter their callbacks point at.
    class VisualHintFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
            // Warnings have to pass the filter, or the log captured for the bad files would lack
            // the lines it is searched for.
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
            savedStore = Pondle::GameSettings::UserStoreBasePath;
            // Hint files are written below this path, so pointing it at the temporary folder keeps
            // recordings out of the real store.
            Pondle::GameSettings::UserStoreBasePath = dir.path();
        }
        void TearDown() override
        {
            Pondle::GameSettings::UserStoreBasePath = savedStore;
            // The recording test sets this folder. Clearing it here also covers a test that an
            // ASSERT ended early.
            Pondle::GameSettings::currentDropboxFolder.clear();
            Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
        }

        /// Binds `hint` to the level and loads whatever the memory handler serves as its hint file.
        void load(VisualHint& hint, bool editMode)
        {
            Vector2 size(64.0f, 96.0f);
            // Some tests load the same hint twice. Without the reset, steps already in memory
            // would answer and the newly served file would not be read.
            hint.reset();
            // The mode has to be set before the load, since smoothing happens while the touches
            // are being read.
            hint.setEditMode(editMode);
            hint.initHints(nullptr, &size, LEVEL, false);
            // The tests read the counter as soon as load returns, so the answer has to arrive
            // within this call.
            hint.checkHintFileExists(true, Kelvane::CreateMemberCallbackPtr(counter, &LoadCounter::loaded));
        }

        // Reads in binary so that line endings stay as written and whole files can be compared. A
        // file that can't be opened gives an empty string.
        static std::string readDisk(const std::string& file)
        {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }

        PondleTest::TempDir dir;
        PondleTest::MemoryFileHandler files;
        LoadCounter counter;
        std::string savedStore;
        int savedSeverity = 0;
    };
}

TEST(VisualHintShapes, SubdivisionSmoothingAndThinningCounts)
{
    // Subdividing n touches gives 2n - 1 for odd n and 2n - 2 for even n: 3 gives 5, 4 gives 6.
    // The smoothed counts match two such rounds, 3 to 5 to 9 and 4 to 6 to 10. Thinning leaves n /
    // 2 + 1, rounded down: 5 gives 3. One or two touches keep their number.
    const struct
    {
        int in;
        size_t subdivided;
        size_t smoothed;
        size_t thinned;
    } table[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 5, 9, 2}, {4, 6, 10, 3}, {5, 9, 17, 3}};
    for (const auto& row : table)
    {
        EXPECT_EQ(row.subdivided, VisualHint::_subDividePoints(path(row.in)).size()) << row.in;
        EXPECT_EQ(row.smoothed, VisualHint::_smoothCurve(path(row.in)).size()) << row.in;
        EXPECT_EQ(row.thinned, VisualHint::_reduceCurve(path(row.in)).size()) << row.in;
    }
    // The middle point of each pair stays on the path and the subdivided path stays continuous.
    const std::vector<VisualHint::FingerStamp> in = path(3);
    const std::vector<VisualHint::FingerStamp> out = VisualHint::_subDividePoints(in);
    // With three stamps in and five out, input stamp 1 and output stamp 2 are the middles, and
    // both end at (2, 0).
    EXPECT_FLOAT_EQ(in[1].curPos.x, out[2].curPos.x);
    EXPECT_FLOAT_EQ(in[1].curPos.y, out[2].curPos.y);
    for (size_t i = 2; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i - 1].curPos.x, out[i].prevPos.x) << i;
    EXPECT_TRUE(VisualHint::_smoothCurve({}).empty());
}

TEST_F(VisualHintFileTest, BothVersionsReadIntoStepsAndStrokes)
{
    VisualHint hint;
    // Version 1: a step of two actions (an arrow moved by its group offset, a rain mark), a step whose only
    // action has no touch (no stroke, but still a step).
    files.add(HINT_FILE, R"(<HintSteps><Meta Version="1"/>
      <Step>
        <Action Type="arrow" LabelPos="1 2" GroupOffset="10 20">
          <Touch PrevPos="0 0" CurPos="1 1"/><Touch PrevPos="1 1" CurPos="2 0"/><Other/>
        </Action>
        <Action Type="rain" LabelPos="5 5"><Touch PrevPos="3 3" CurPos="4 4"/></Action>
      </Step>
      <Step><Action Type="circle" LabelPos="0 0"/></Step>
    </HintSteps>)");
    load(hint, true);
    // One load gives one answer, however many steps and strokes the file holds.
    EXPECT_EQ(1, counter.calls);
    ASSERT_TRUE(hint.hintsLoaded());
    ASSERT_EQ(2, hint.getStepCount());
    const auto& steps = hint.getSteps();
    ASSERT_EQ(2u, steps[0].size());
    EXPECT_TRUE(steps[1].empty());
    const VisualHint::StrokeInfo& arrow = steps[0][0];
    EXPECT_EQ(VisualHint::HST_Arrow, arrow.type);
    EXPECT_TRUE(arrow.complete);
    EXPECT_EQ(-1, arrow.interactiveObject);
    // The group offset is added to the label as the file is read: 1 + 10 = 11, and 2 + 20 = 22
    // below.
    EXPECT_FLOAT_EQ(11.0f, arrow.labelPos.x);
    EXPECT_FLOAT_EQ(22.0f, arrow.labelPos.y);
    // The offset is already part of the positions, so it reads back as zero and can't be applied a
    // second time.
    EXPECT_FLOAT_EQ(0.0f, arrow.groupOffset.x);
    // The unknown "Other" element beside the touches is skipped and doesn't count as one.
    ASSERT_EQ(2u, arrow.touches.size()); // edit mode keeps the recorded touches
    // The second touch ends at (2, 0) in the file, so the offset takes it to (12, 20).
    EXPECT_FLOAT_EQ(12.0f, arrow.touches[1].curPos.x);
    EXPECT_FLOAT_EQ(20.0f, arrow.touches[1].curPos.y);
    EXPECT_EQ(VisualHint::HST_Rain, steps[0][1].type);

    // Version 0 (no "Meta"): one stroke per step from its "Info" and its own "Touch" children; outside edit mode
    // the touches are smoothed as they are read (three become nine).
    files.add(HINT_FILE, R"(<HintSteps>
      <Step><Info Type="rain" LabelPos="3 4"/><Touch PrevPos="0 0" CurPos="0 1"/></Step>
      <Step><Info Type="arrow"/><Touch PrevPos="0 0" CurPos="1 0"/><Touch PrevPos="1 0" CurPos="2 1"/>
            <Touch PrevPos="2 1" CurPos="3 0"/></Step>
    </HintSteps>)");
    // The file added last under the same path is the one served, so this load sees only the
    // version 0 document.
    load(hint, false);
    ASSERT_EQ(2, hint.getStepCount());
    ASSERT_EQ(1u, hint.getSteps()[0].size());
    EXPECT_EQ(VisualHint::HST_Rain, hint.getSteps()[0][0].type);
    EXPECT_FLOAT_EQ(4.0f, hint.getSteps()[0][0].labelPos.y);
    EXPECT_EQ(9u, hint.getSteps()[1][0].touches.size());
    EXPECT_FLOAT_EQ(0.0f, hint.getSteps()[1][0].labelPos.x); // a missing position reads as 0
}

TEST_F(VisualHintFileTest, BadFilesLoadNoStepsWithOneLineAndStillAnswer)
{
    // Both generated documents go one element past their limit, because the loops run from 0 up to
    // and including the maximum.
    std::string manySteps = "<HintSteps>";
    for (size_t i = 0; i <= VisualHint::MAX_STEPS; ++i)
        manySteps += "<Step/>";
    manySteps += "</HintSteps>";
    std::string manyTouches = "<HintSteps><Meta Version=\"1\"/><Step><Action Type=\"arrow\">";
    for (size_t i = 0; i <= VisualHint::MAX_TOUCHES; ++i)
        manyTouches += "<Touch PrevPos=\"0 0\" CurPos=\"1 1\"/>";
    manyTouches += "</Action></Step></HintSteps>";
    const struct
    {
        const char* what;
        std::string bytes;
        // A part of the expected log line, searched for anywhere in what was logged during the
        // load.
        const char* logged;
        bool namesFile = true; // the document's own faults are told in the parser's words
    } table[] = {
        {"another root", "<Objects><Step/></Objects>", "does not match 'HintSteps'", false},
        {"no document", "not xml at all", "no root element", false},
        {"cut short", "<HintSteps><Step><Info Type=\"arrow\"/><Touch PrevPos=\"0 0\"", "no root element", false},
        {"entities", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><HintSteps><Step/></HintSteps>", "no root element", false},
        {"too many steps", manySteps, "too many steps"},
        {"too many touches", manyTouches, "too many touches"},
        {"not a number",
         "<HintSteps><Step><Info Type=\"arrow\"/><Touch PrevPos=\"nan 0\" CurPos=\"1 1\"/></Step></HintSteps>",
         "not a number"},
        // A touch read as the origin would draw its stroke there.
        {"a touch without its end",
         "<HintSteps><Step><Info Type=\"arrow\"/><Touch PrevPos=\"3 3\"/></Step></HintSteps>", "CurPos is missing"},
        {"a touch with half its end", "<HintSteps><Step><Info Type=\"arrow\"/><Touch PrevPos=\"3\" CurPos=\"1 1\"/>"
                                      "</Step></HintSteps>",
         "PrevPos or CurPos is missing"},
        {"an unknown type",
         "<HintSteps><Meta Version=\"1\"/><Step><Action Type=\"spiral\"><Touch PrevPos=\"0 0\" CurPos=\"1 1\"/>"
         "</Action></Step></HintSteps>",
         "without a known Type"},
        {"a first-form step without its type",
         "<HintSteps><Step><Touch PrevPos=\"0 0\" CurPos=\"1 1\"/></Step></HintSteps>", "without a known Type"},
        {"too large", std::string(VisualHint::MAX_FILE_BYTES + 1, ' '), "more than a hint file holds"},
    };
    for (const auto& row : table)
    {
        // A new hint for each row, so that no state from the row before can decide the result.
        VisualHint hint;
        files.add(HINT_FILE, row.bytes);
        // The counter belongs to the fixture and is shared by the rows, so it starts again at zero
        // for each.
        counter.calls = 0;
        const std::string log = PondleTest::loggedDuring([&] { load(hint, false); });
        EXPECT_NE(std::string::npos, log.find(row.logged)) << row.what << ": " << log;
        // Reads as "if the row expects the file's name, the log holds it"; rows with namesFile
        // false pass whatever was logged.
        EXPECT_TRUE(!row.namesFile || log.find(HINT_FILE) != std::string::npos) << row.what << ": " << log;
        // Existing and loaded are separate answers: a rejected file still counts as present, but
        // leaves no steps, not even the ones before the fault.
        EXPECT_TRUE(hint.hintFileExists()) << row.what;
        EXPECT_FALSE(hint.hintsLoaded()) << row.what;
        EXPECT_EQ(0, hint.getStepCount()) << row.what;
        // Failure also answers exactly once, so a caller waiting for the callback is neither left
        // hanging nor called twice.
        EXPECT_EQ(1, counter.calls) << row.what;
    }
}

TEST_F(VisualHintFileTest, AMissingFileAnswersAtOnceWithoutSteps)
{
    VisualHint hint;
    load(hint, false);
    EXPECT_FALSE(hint.hintFileExists());
    EXPECT_EQ(1, counter.calls);
    // The path is known even when nothing was found there.
    EXPECT_EQ(HINT_FILE, hint.getHintFilePath());
    // A known file is not asked for again: a load once the steps are in memory answers from them.
    files.add(HINT_FILE,
              "<HintSteps><Step><Info Type=\"arrow\"/><Touch PrevPos=\"0 0\" CurPos=\"1 1\"/></Step></HintSteps>");
    load(hint, false);
    ASSERT_TRUE(hint.hintsLoaded());
    // Taken after the load, so that any further request for the file would show as a difference.
    const size_t requests = files.mRequests.size();
    hint.checkHintFileExists(true, Kelvane::CreateMemberCallbackPtr(counter, &LoadCounter::loaded));
    EXPECT_EQ(requests, files.mRequests.size());
    // One answer for the missing file, one for the load that found it, and one given from memory.
    EXPECT_EQ(3, counter.calls);
}

TEST_F(VisualHintFileTest, ARecordingWrittenReadsBackToTheSameSteps)
{
    // These parts end up between the level's folder and the file name in the copy's destination,
    // checked below.
    Pondle::GameSettings::currentDropboxFolder = {"team", "hints"};
    CopyRequests copies;
    VisualHint recorder;
    Vector2 size(64.0f, 96.0f);
    recorder.initHints(nullptr, &size, LEVEL, true);
    using Event = Pondle::World::TouchCallbackParameters;
    const auto touch = [&](int kind, Vector2 from, Vector2 to, bool acted, int object) {
        Event event{7, kind, from, to, acted, false, object};
        recorder.onTouchCallback(&event);
    };
    // A drag that dug, then a second press that closes it as a step of its own; then a tap on an object.
    touch(Pondle::TouchInput::TET_Down, Vector2(1.5f, 2.25f), Vector2(1.5f, 2.25f), false, -1);
    touch(Pondle::TouchInput::TET_Moved, Vector2(1.5f, 2.25f), Vector2(3.125f, -4.0f), true, -1);
    touch(Pondle::TouchInput::TET_Up, Vector2(3.125f, -4.0f), Vector2(3.125f, -4.0f), false, -1);
    // This press leaves no step of its own: the two steps counted below are the drag's arrow and
    // the circle from the tap on the object.
    touch(Pondle::TouchInput::TET_Down, Vector2(9.0f, 9.0f), Vector2(9.0f, 9.0f), false, -1);
    Event tap{8, Pondle::TouchInput::TET_Down, Vector2(-6.0f, 1.0f), Vector2(-6.0f, 1.0f), false, false, 3};
    recorder.onTouchCallback(&tap);
    ASSERT_EQ(2u, recorder.getRawSteps().size());
    recorder.saveRawHintFingerData();

    const std::string written = dir.file("Pondle/Levels/hint_level_hints.xml");
    const std::string text = readDisk(written);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(std::string::npos, text.find("<Meta Version=\"1\"/>"));
    // The label stands 5 units above the drag's start, 2.25 + 5 = 7.25. The closing bracket right
    // after LabelPos also shows that the arrow carries no further attribute.
    EXPECT_NE(std::string::npos, text.find("Type=\"arrow\" GroupOffset=\"0.000000 0.000000\" LabelPos=\"1.500000 7.250000\">"));
    EXPECT_NE(std::string::npos, text.find("InteractiveObject=\"" +
                                           std::string(Pondle::InteractiveObject::getInteractiveTypeName(3)) + "\""));
    // Only the circle acted on an object: the arrow has no such attribute.
    EXPECT_EQ(std::string::npos, text.find("InteractiveObject", text.find("InteractiveObject") + 1));
    ASSERT_EQ(1u, copies.requests.size());
    EXPECT_EQ(written, copies.requests[0].first);
    EXPECT_EQ("Content/Pondle/Levels/team/hints/hint_level_hints.xml", copies.requests[0].second);

    // Read in edit mode (no smoothing), the file gives the recorded steps back; written again it is the same.
    files.add(HINT_FILE, text);
    VisualHint reader;
    load(reader, true);
    ASSERT_EQ(recorder.getRawSteps().size(), reader.getSteps().size());
    for (size_t i = 0; i < reader.getSteps().size(); ++i)
    {
        const VisualHint::StrokeInfo& a = recorder.getRawSteps()[i][0];
        const VisualHint::StrokeInfo& b = reader.getSteps()[i][0];
        EXPECT_EQ(a.type, b.type) << i;
        EXPECT_FLOAT_EQ(a.labelPos.x, b.labelPos.x) << i;
        EXPECT_FLOAT_EQ(a.labelPos.y, b.labelPos.y) << i;
        ASSERT_EQ(a.touches.size(), b.touches.size()) << i;
        for (size_t t = 0; t < a.touches.size(); ++t)
        {
            // The recorded coordinates, such as 3.125, fit exactly in the six decimals written, so
            // the trip through text doesn't change them.
            EXPECT_FLOAT_EQ(a.touches[t].prevPos.x, b.touches[t].prevPos.x);
            EXPECT_FLOAT_EQ(a.touches[t].curPos.y, b.touches[t].curPos.y);
        }
    }
    // With the first file gone, whatever is read next must come from the second save; if nothing
    // is written, readDisk gives an empty string.
    std::remove(written.c_str());
    reader.saveEditorData();
    // The reader drops the interactive object, so the circle's attribute is all that differs.
    std::string again = readDisk(written);
    // The leading space belongs to the attribute, so erasing it leaves the tag spaced as the
    // second save writes it.
    const std::string attribute =
        " InteractiveObject=\"" + std::string(Pondle::InteractiveObject::getInteractiveTypeName(3)) + "\"";
    std::string expected = text;
    // The attribute must be in the text, since erase throws when find gives npos.
    expected.erase(expected.find(attribute), attribute.size());
    EXPECT_EQ(expected, again);
}

TEST_F(VisualHintFileTest, WritingStaysInsideTheUserStoreAndNeedsSteps)
{
    const std::string store = dir.path();
    // The ".." parts are dropped rather than followed, so the file stays in the levels folder
    // instead of climbing two folders up.
    EXPECT_EQ(store + "/Pondle/Levels/x_hints.xml", VisualHint::userHintFilePath("/Pondle/Levels/../../x.png"));
    // A bare name needs neither folder nor extension; it is placed in the levels folder.
    EXPECT_EQ(store + "/Pondle/Levels/a_hints.xml", VisualHint::userHintFilePath("a"));
    // A path without a usable file name gives an empty result, both when it ends in a slash and
    // when its last part is "..".
    EXPECT_EQ("", VisualHint::userHintFilePath("/Pondle/Levels/"));
    EXPECT_EQ("", VisualHint::userHintFilePath("/Pondle/.."));
    // LEVEL itself is a valid target here, so it is the empty step list that stops the save.
    EXPECT_EQ("", VisualHint::_saveHintFile({}, LEVEL));
    // Without a store there is no base to write under, so even a good level path gives nothing.
    // TearDown puts the saved value back.
    Pondle::GameSettings::UserStoreBasePath.clear();
    EXPECT_EQ("", VisualHint::userHintFilePath(LEVEL));
    VisualHint::StrokeInfo stroke;
    // The stroke gets a touch so that the step has content, and the missing store is the reason
    // for the empty result.
    stroke.touches.push_back({Vector2(0, 0), Vector2(1, 1)});
    EXPECT_EQ("", VisualHint::_saveHintFile({VisualHint::Step{stroke}}, LEVEL));
}
