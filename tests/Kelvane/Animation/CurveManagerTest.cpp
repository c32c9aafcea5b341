/*
 * Exercises the curve manager from loading to unloading: single XML curve files, binary
 * collections of formats one to three, name filters, and input that is missing, cut short or
 * malformed. Collections are built in memory by the writer, saved to a temporary directory, loaded
 * through the manager and then checked through its curve map, its collection list, the recorded
 * callback answers and the captured log. The manager is one object shared by all the tests, so
 * curves and collection ids outlive a test; that is why tests use their own names, unload what
 * they loaded and compare ids and list sizes relatively. Checks follow directly after a load, so
 * they rely on the answer arriving before the call returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Animation/BezierCurve.h>
#include <Kelvane/Animation/CurveCollectionWriter.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Animation/HermiteCurve.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/Animation/TweenedLinearCurve.h>
#include "TempDir.h"
#include <Kelvane/Core/PropertyList.h>

using namespace Kelvane;

namespace
{
    typedef CurveCollectionWriter Writer;

    // The keys (0, 0) and (2, 4) make a ramp of slope 2, so a correctly read curve gives 2 at time
    // 1, halfway between the keys where neither key value would do.
    const char* LINEAR_XML = "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/>"
                             "<Key position=\"2\" value=\"4\"/></Keys></Curve>";

    // The keys rise by 2 over the first second and fall by 5 over the next, so evaluating at 0.4
    // gives 1.8 and at 1.7 gives -0.5. The three keys are also what the byte counts in the size
    // test are based on.
    std::unique_ptr<LinearCurve> threeKeyLinear()
    {
        std::unique_ptr<LinearCurve> curve(new LinearCurve());
        curve->addCurveKey(CurveKey(0.0f, 1.0f));
        curve->addCurveKey(CurveKey(1.0f, 3.0f));
        curve->addCurveKey(CurveKey(2.0f, -2.0f));
        curve->computeTangents();
        return curve;
    }

    // The ranges must enclose the keys being written: the tests here use positions from 0 to 3 and
    // values from -3 to 6. Skeletal records 0 to 2 are for values and record 3 is for positions.
    // The three value records have the same range, so a wrongly chosen one would go unnoticed with
    // this format; the selector test therefore builds its own.
    Writer::Format format(unsigned flags)
    {
        Writer::Format f;
        f.mFlags = flags;
        f.mPositionRecord = {0.0f, 4.0f};
        f.mValueRecord = {-10.0f, 10.0f};
        f.mSkeletalRecords = {{0, {-10.0f, 10.0f}}, {1, {-10.0f, 10.0f}}, {2, {-10.0f, 10.0f}}, {3, {0.0f, 4.0f}}};
        return f;
    }
}

/// Writes down every answer a curve or collection callback gets.
struct Answers
{
    // Answers are kept as copies in order of arrival, so a test can count them and look at an
    // earlier one after later calls have come in.
    std::vector<CurveManager::CurveLoadedCallbackParameters> curves;
    std::vector<CurveManager::CollectionLoadedCallbackParameters> collections;

    void onCurve(void* params) { curves.push_back(*static_cast<CurveManager::CurveLoadedCallbackParameters*>(params)); }
    void onCollection(void* params)
    {
        collections.push_back(*static_cast<CurveManager::CollectionLoadedCallbackParameters*>(params));
    }
    SharedPtr<Callback> curveCallback() { return CreateMemberCallbackPtr(*this, &Answers::onCurve); }
    SharedPtr<Callback> collectionCallback() { return CreateMemberCallbackPtr(*this, &Answers::onCollection); }
};

/// Asks the manager for the same curve while the first read is running, then passes the read on.
class InterposingHandler : public FileManager::FileHandler
{
public:
    std::string target;
    SharedPtr<Curve> lateDestination;
    Answers* answers = nullptr;
    int reads = 0;

    void fileExists(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData) override
    {
        // Reporting failure with this handler as the origin hands the request on, so the existence
        // check is still answered although this handler looks at nothing.
        FileManager::getInstancePtr()->_existFail(path, this, callback, userData);
    }
    void readFile(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData) override
    {
        // The nested request is made before the first read is handed on, so the manager has no
        // curve yet and must notice that the same path is pending. If it started another read
        // instead, this method would be entered again and the count would rise above 1.
        if (path == target)
        {
            ++reads;
            CurveManager::getManager()->getCurve(&lateDestination, target, answers->curveCallback());
        }
        FileManager::getInstancePtr()->_readFail(path, this, callback, userData);
    }
    std::string getName() const override { return "INTERPOSER"; }
};

class CurveManagerTest : public ::testing::Test
{
protected:
    CurveManager* manager = CurveManager::getManager();
    PondleTest::TempDir dir;
    Answers answers;
    // Read when the fixture is constructed, before SetUp lowers the severity, so that TearDown can
    // put the old level back for tests that run later in the same process.
    int savedSeverity = Logger::mMinimalSeverityToLog;

    // The failure tests read the log lines.
    void SetUp() override { Logger::mMinimalSeverityToLog = 0; }
    void TearDown() override { Logger::mMinimalSeverityToLog = savedSeverity; }

    // Loads the collection in `bytes` from a new file; returns its path.
    std::string load(const std::string& file, const std::string& bytes, const std::set<std::string>* names = nullptr)
    {
        // A null name set selects the overload without a filter, while a non-null set is passed
        // even if empty. The returned path is the key that unloading needs, and it also appears in
        // the manager's error messages.
        std::string path = dir.write(file, bytes);
        if (names)
            manager->loadCurveCollection(path, answers.collectionCallback(), *names);
        else
            manager->loadCurveCollection(path, answers.collectionCallback());
        return path;
    }

    // Looks at the latest answer, and is false when no callback has arrived at all, so a load that
    // never answers does not pass as a success in a fresh test.
    bool lastSuccess() const { return !answers.collections.empty() && answers.collections.back().mSuccess; }

    // Looks in the map directly instead of calling getCurve, which would try to read a file under
    // an unknown name. An absent name therefore gives an empty pointer without side effects.
    SharedPtr<Curve> known(const std::string& name) const
    {
        std::map<std::string, CurveManager::CurveMapEntry>::const_iterator it = manager->getCurveMap().find(name);
        return it == manager->getCurveMap().end() ? SharedPtr<Curve>() : it->second.mCurve;
    }

    // The name must be in the map, since at() throws otherwise. A curve read from its own file has
    // id 0, while one from a collection has the id of the load that last supplied it.
    unsigned idOf(const std::string& name) const { return manager->getCurveMap().at(name).mCollectionID; }
};

TEST_F(CurveManagerTest, ReadyMadeCurves)
{
    // A curve without keys evaluates to 0 rather than failing, and the constant curve gives 1 even
    // at a negative time.
    EXPECT_EQ(0u, CurveManager::EmptyCurve->getNumKeys());
    EXPECT_EQ(0.0f, CurveManager::EmptyCurve->evaluate(3.0f));
    EXPECT_EQ(1.0f, CurveManager::OneCurve->evaluate(-3.0f));
    EXPECT_EQ(manager, CurveManager::getManager());
}

TEST_F(CurveManagerTest, CurveFileIsReadOnceAndShared)
{
    std::string path = dir.write("curves/ramp.xml", LINEAR_XML);
    SharedPtr<Curve> first;
    manager->getCurve(&first, path, answers.curveCallback());
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(2.0f, first->evaluate(1.0f));
    ASSERT_EQ(1u, answers.curves.size());
    EXPECT_EQ(1, answers.curves[0].mResult);
    EXPECT_EQ(path, answers.curves[0].mName);
    EXPECT_EQ(0u, idOf(path));

    // Known now: answered at once from the map, even after the file is gone.
    std::remove(path.c_str());
    // With the file deleted, a second read could not succeed, so the same pointer proves that the
    // answer came from the map. The callback still fires for a known curve, which takes the count
    // to 2.
    SharedPtr<Curve> second;
    manager->getCurve(&second, path, answers.curveCallback());
    EXPECT_EQ(first.get(), second.get());
    ASSERT_EQ(2u, answers.curves.size());
    EXPECT_EQ(1, answers.curves[1].mResult);
    EXPECT_EQ(first.get(), answers.curves[1].mCurve.get());

    // A null callback is allowed: the destination is still filled, and the number of answers stays
    // at 2.
    SharedPtr<Curve> third;
    manager->getCurve(&third, path, SharedPtr<Callback>());
    EXPECT_EQ(first.get(), third.get());
    EXPECT_EQ(2u, answers.curves.size());
}

TEST_F(CurveManagerTest, MissingOrUnparsableCurveFilesGiveEmptyCurvesUntilTheFileIsThere)
{
    std::string missing = dir.file("nothing.xml");
    // The destination starts with a real curve, so finding it empty afterwards shows that a failed
    // read clears it rather than leaving the old curve in place.
    SharedPtr<Curve> destination(new LinearCurve(5.0f));
    manager->getCurve(&destination, missing, answers.curveCallback());
    EXPECT_FALSE(destination);
    ASSERT_EQ(1u, answers.curves.size());
    EXPECT_EQ(3, answers.curves[0].mResult);
    EXPECT_EQ(0u, manager->getCurveMap().count(missing)) << "a failed read is not remembered";
    // The file arrives: the next request reads it.
    dir.write("nothing.xml", LINEAR_XML);
    manager->getCurve(&destination, missing, answers.curveCallback());
    ASSERT_TRUE(destination);
    EXPECT_FLOAT_EQ(2.0f, destination->evaluate(1.0f));
    EXPECT_EQ(1, answers.curves[1].mResult);

    // This file can be read but holds no curve. The result is then 1, as for a good file, against
    // 3 for a missing one, so callers must test the curve pointer and not rely on the result
    // alone. The path is not remembered here either.
    std::string bad = dir.write("bad.xml", "<Animation/>");
    manager->getCurve(&destination, bad, answers.curveCallback());
    EXPECT_FALSE(destination);
    EXPECT_EQ(1, answers.curves[2].mResult);
    EXPECT_FALSE(answers.curves[2].mCurve);
    EXPECT_EQ(0u, manager->getCurveMap().count(bad));
}

TEST_F(CurveManagerTest, ARequestDuringTheReadJoinsIt)
{
    std::string path = dir.write("joined.xml", LINEAR_XML);
    InterposingHandler interposer;
    interposer.target = path;
    interposer.answers = &answers;
    // The order value has to put this handler ahead of the one that really reads the file;
    // otherwise it would not see the request and the read count would stay 0.
    FileManager::getInstancePtr()->addFileHandler(-1000, &interposer);

    SharedPtr<Curve> early;
    manager->getCurve(&early, path, answers.curveCallback());
    // The handler is a local object registered by address, so it must be removed before it goes
    // out of scope. Doing so ahead of the assertions matters because a failing ASSERT returns from
    // the test at once.
    FileManager::getInstancePtr()->removeFileHandler(&interposer);

    EXPECT_EQ(1, interposer.reads); // the joining request caused no second read
    ASSERT_TRUE(early);
    EXPECT_EQ(early.get(), interposer.lateDestination.get());
    ASSERT_EQ(2u, answers.curves.size());
    EXPECT_EQ(early.get(), answers.curves[0].mCurve.get());
    EXPECT_EQ(early.get(), answers.curves[1].mCurve.get());
    EXPECT_EQ(1u, manager->getCurveMap().count(path));
}

TEST_F(CurveManagerTest, CollectionSizes)
{
    std::unique_ptr<LinearCurve> curve = threeKeyLinear();
    std::vector<Writer::NamedCurve> one = {{"a", curve.get(), 1}};
    Writer::CurveGroup root = {"g", one, {}};
    struct Case
    {
        const char* name;
        std::string bytes;
        size_t size;
    };
    // The sums follow the layout: header, record table or root group, name, type information,
    // curve data. A name takes five bytes more than its characters, so "a" takes 6. Compression
    // adds 16 header bytes for the two ranges, or a 4-byte count and 9 bytes per record when
    // skeletal. Going from one byte to two adds 12 bytes of curve data, four numbers for each of
    // three keys; skeletal data keeps just position and value, hence 10 instead of 19.
    const Case cases[] = {
        {"V1", Writer::writeV1(one), 8 + 6 + 4 + 92},
        {"V2 plain", Writer::writeV2(one, format(0)), 16 + 6 + 2 + 92},
        {"V2 one byte", Writer::writeV2(one, format(CCF_1_Byte_Compression)), 32 + 6 + 2 + 19},
        {"V2 two bytes", Writer::writeV2(one, format(CCF_2_Byte_Compression)), 32 + 6 + 2 + 31},
        {"V2 skeletal", Writer::writeV2(one, format(CCF_Skeletal_Animation_Collection | CCF_1_Byte_Compression)),
         16 + 4 + 4 * 9 + 6 + 2 + 10},
        {"V3 plain", Writer::writeV3(root, format(0)), 20 + 18 + 6 + 2 + 92},
        {"V3 two bytes", Writer::writeV3(root, format(CCF_2_Byte_Compression)), 36 + 18 + 6 + 2 + 31},
    };
    // Loading the bytes as well shows that the reader agrees with the writer on these sizes.
    // Unloading at the end of each pass lets the next case register the same curve name afresh.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.size, c.bytes.size()) << c.name;
        std::string path = load(std::string("size-") + c.name + ".bin", c.bytes);
        EXPECT_TRUE(lastSuccess()) << c.name;
        manager->unloadCurveCollection(path);
    }
}

TEST_F(CurveManagerTest, EveryCollectionVersionRoundTrips)
{
    std::unique_ptr<HermiteCurve> hermite(new HermiteCurve());
    hermite->addCurveKey(CurveKey(0.0f, 1.0f, 0.5f, -2.0f));
    hermite->addCurveKey(CurveKey(2.0f, -3.0f, 4.0f, 6.0f));
    std::unique_ptr<LinearCurve> linear = threeKeyLinear();
    std::unique_ptr<TweenedLinearCurve> tweened(new TweenedLinearCurve());
    tweened->addTweenedKey(CurveKey(0.0f, 0.0f), Tweens::cubicEaseIn);
    tweened->addTweenedKey(CurveKey(3.0f, 6.0f), Tweens::linearTween);
    // Durations are computed once both keys are in, because they depend on the distance between
    // neighbouring keys.
    tweened->_computeDurations();
    std::unique_ptr<BezierCurve> bezier(new BezierCurve());
    bezier->addCurveKey(CurveKey::bezier(0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f));
    bezier->addCurveKey(CurveKey::bezier(1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f));

    const unsigned S = CCF_Skeletal_Animation_Collection;
    // The tolerance is the largest error accepted in positions, values and evaluated results. With
    // one byte, a value step is 20/254, about 0.079, and a position step 4/254, about 0.016. On
    // the steepest linear segment, with slope -5, a full position step shifts the result by about
    // 0.079 more, and the sum of about 0.16 stays below 0.2.
    struct Case
    {
        int version;
        unsigned flags;
        float tolerance;
    };
    const Case cases[] = {
        {1, 0, 0.0f},
        {2, 0, 0.0f},     {2, CCF_1_Byte_Compression, 0.2f},     {2, CCF_2_Byte_Compression, 0.01f},
        {2, S, 0.0f},     {2, S | CCF_1_Byte_Compression, 0.2f}, {2, S | CCF_2_Byte_Compression, 0.01f},
        {3, 0, 0.0f},     {3, CCF_1_Byte_Compression, 0.2f},     {3, CCF_2_Byte_Compression, 0.01f},
        {3, S, 0.0f},     {3, S | CCF_1_Byte_Compression, 0.2f}, {3, S | CCF_2_Byte_Compression, 0.01f},
    };
    for (const Case& c : cases)
    {
        std::string label = "v" + std::to_string(c.version) + "-flags" + std::to_string(c.flags);
        SCOPED_TRACE(label);
        // The label in the names keeps cases apart, so a curve left from an earlier case could not
        // stand in for one that failed to load. The selectors 1, 2 and 3 take the skeletal cases
        // through the different value records.
        std::vector<Writer::NamedCurve> curves = {
            {label + "/hermite", hermite.get(), 1}, {label + "/linear", linear.get(), 2},
            {label + "/tweened", tweened.get(), 3}};
        if (!(c.flags & S))
            curves.push_back({label + "/bezier", bezier.get(), 1}); // Bezier curves have no skeletal form
        std::string bytes;
        std::string prefix;
        if (c.version == 1)
            bytes = Writer::writeV1(curves);
        else if (c.version == 2)
            bytes = Writer::writeV2(curves, format(c.flags));
        else
        {
            // Version three stores curves inside named groups, and the group name becomes part of
            // the curve's key, so lookups need the prefix "root/" that the flat versions do not
            // have.
            bytes = Writer::writeV3(Writer::CurveGroup{"root", curves, {}}, format(c.flags));
            prefix = "root/";
        }
        std::string path = load(label + ".bin", bytes);
        ASSERT_TRUE(lastSuccess());
        ASSERT_TRUE(manager->getCollections().back().mLoaded);

        for (const Writer::NamedCurve& entry : curves)
        {
            SharedPtr<Curve> copy;
            // The name is already in the map after the load, so this is answered from there and
            // needs no callback.
            manager->getCurve(&copy, prefix + entry.mName, SharedPtr<Callback>());
            ASSERT_TRUE(copy) << entry.mName;
            EXPECT_EQ(Writer::getCurveTypeCode(*entry.mCurve), Writer::getCurveTypeCode(*copy));
            EXPECT_EQ(entry.mCurve->getNumKeys(), copy->getNumKeys());
            for (size_t i = 0; i < copy->getNumKeys(); ++i)
            {
                EXPECT_NEAR(entry.mCurve->getKey(i).mPosition, copy->getKey(i).mPosition, c.tolerance + 1e-5f);
                EXPECT_NEAR(entry.mCurve->getKey(i).getValue(), copy->getKey(i).getValue(), c.tolerance + 1e-5f);
            }
            // Skeletal records drop the tangents, which only the Hermite curve evaluates with.
            if ((c.flags & S) && entry.mCurve == hermite.get())
                continue;
            // The times cover the first key, points between keys, a key in the middle of the
            // linear curve, and, at 1.7, a point beyond the Bezier curve's last key at 1.
            for (float t : {0.0f, 0.4f, 1.0f, 1.7f})
                EXPECT_NEAR(entry.mCurve->evaluate(t), copy->evaluate(t), c.tolerance + 1e-5f)
                    << entry.mName << " at " << t;
        }
        manager->unloadCurveCollection(path);
        EXPECT_FALSE(known(prefix + curves[0].mName));
    }
}

TEST_F(CurveManagerTest, SkeletalSelectorPicksTheValueRecord)
{
    LinearCurve curve;
    curve.addCurveKey(CurveKey(0.5f, 5.0f));
    curve.addCurveKey(CurveKey(1.5f, 7.5f));
    Writer::Format f;
    f.mFlags = CCF_Skeletal_Animation_Collection | CCF_1_Byte_Compression;
    // The ranges differ strongly so that decoding with the wrong record shows up. Selector 2 in
    // the entry below refers to the record with id 1, so selectors and record ids are not the same
    // numbers.
    f.mSkeletalRecords = {{0, {-100.0f, 100.0f}}, {1, {0.0f, 10.0f}}, {2, {-1.0f, 1.0f}}, {3, {0.0f, 2.0f}}};
    std::string path = load("selector.bin", Writer::writeV2({{"sel/curve", &curve, 2}}, f));
    ASSERT_TRUE(lastSuccess());
    SharedPtr<Curve> copy = known("sel/curve");
    ASSERT_TRUE(copy);
    // Values decode with record 1 (step 10/254), positions with record 3 (step 2/254); record 0's step
    // of 200/254 would miss these by far.
    EXPECT_NEAR(5.0f, copy->getKey(0).mInternalValue, 0.02f);
    // 7.5 lies 190.5 steps of 10/254 above 0, halfway between two storable values, so rounding
    // either way costs about 0.0197. The tolerance of 0.02 leaves almost no room beyond that.
    // Position 0.5 is likewise at 63.5 steps of 2/254, an error of about 0.0039 against 0.004.
    EXPECT_NEAR(7.5f, copy->getKey(1).mInternalValue, 0.02f);
    EXPECT_NEAR(0.5f, copy->getKey(0).mPosition, 0.004f);
    EXPECT_NEAR(1.5f, copy->getKey(1).mPosition, 0.004f);
    manager->unloadCurveCollection(path);
}

TEST_F(CurveManagerTest, VersionThreeGroupPathsAndFilter)
{
    LinearCurve curve(1.0f);
    // A curve's key is made of the group names from the root down, joined by slashes, so x ends up
    // as "hero/walk/deep/x".
    Writer::CurveGroup deep = {"deep", {{"x", &curve, 1}}, {}};
    Writer::CurveGroup walk = {"walk", {{"arm", &curve, 1}, {"leg", &curve, 1}}, {deep}};
    Writer::CurveGroup run = {"run", {{"arm", &curve, 1}}, {}};
    Writer::CurveGroup hero = {"hero", {}, {walk, run}};
    std::string bytes = Writer::writeV3(hero, format(0));

    std::string all = load("hero.bin", bytes);
    ASSERT_TRUE(lastSuccess());
    for (const char* name : {"hero/walk/arm", "hero/walk/leg", "hero/walk/deep/x", "hero/run/arm"})
        EXPECT_TRUE(known(name)) << name;
    manager->unloadCurveCollection(all);
    EXPECT_FALSE(known("hero/run/arm"));

    // A skipped group is stepped over with its descendants, even those the filter names.
    std::set<std::string> filter = {"run", "deep"};
    std::string filtered = load("hero-run.bin", bytes, &filter);
    ASSERT_TRUE(lastSuccess());
    EXPECT_TRUE(known("hero/run/arm"));
    EXPECT_FALSE(known("hero/walk/arm"));
    EXPECT_FALSE(known("hero/walk/deep/x"));
    // The filter is held in static state during a load and has to be empty again once the load is
    // over.
    EXPECT_TRUE(CurveManager::tempAnimationsToLoad.empty());
    manager->unloadCurveCollection(filtered);
}

TEST_F(CurveManagerTest, VersionOneAndTwoFilterByDirectory)
{
    struct Case
    {
        const char* name;
        std::set<std::string> filter;
        bool passes;
    };
    // A directory in the path can match even when it is not the first, as in "hero/walk/arm". The
    // last part counts when there is no directory above it, so the filter "arm" accepts "arm" but
    // refuses "walk/arm". An empty filter accepts the curve, and an empty name does not match a
    // filter that has entries.
    const Case cases[] = {
        {"walk/arm", {"walk"}, true},   {"hero/walk/arm", {"walk"}, true}, {"walk/arm", {"arm"}, false},
        {"arm", {"arm"}, true},          {"", {"x"}, false},                {"walk/arm", {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.passes, CurveManager::_shouldLoadCurve(c.filter, c.name)) << c.name;

    LinearCurve curve(2.0f);
    std::set<std::string> filter = {"f12walk"};
    std::string path =
        load("filtered.bin", Writer::writeV1({{"f12walk/arm", &curve, 1}, {"f12run/arm", &curve, 1}}), &filter);
    ASSERT_TRUE(lastSuccess());
    EXPECT_TRUE(known("f12walk/arm"));
    EXPECT_FALSE(known("f12run/arm"));
    manager->unloadCurveCollection(path);
}

TEST_F(CurveManagerTest, UnloadRemovesOnlyTheCurvesStillCarryingTheId)
{
    LinearCurve a(1.0f), b(2.0f), c(3.0f);
    // Both collections define "u/shared", and the later load takes over the map entry along with
    // its id. Unloading the first must then leave that entry alone, which the value 3 from the
    // second file confirms.
    std::string first = load("first.bin", Writer::writeV1({{"u/only-first", &a, 1}, {"u/shared", &b, 1}}));
    std::string second = load("second.bin", Writer::writeV1({{"u/shared", &c, 1}}));
    ASSERT_EQ(2u, answers.collections.size());
    ASSERT_TRUE(answers.collections[0].mSuccess && answers.collections[1].mSuccess);
    unsigned firstId = idOf("u/only-first");
    EXPECT_EQ(firstId + 1, idOf("u/shared"));
    // This extra reference is taken before the unload, to show that unloading drops the manager's
    // reference and does not destroy a curve still in use.
    SharedPtr<Curve> held = known("u/only-first");

    size_t collections = manager->getCollections().size();
    manager->unloadCurveCollection(first);
    EXPECT_EQ(collections - 1, manager->getCollections().size());
    EXPECT_FALSE(known("u/only-first"));
    ASSERT_TRUE(known("u/shared"));
    EXPECT_EQ(3.0f, known("u/shared")->evaluate(0.0f));
    EXPECT_EQ(1.0f, held->evaluate(0.0f)); // holders keep their curve

    manager->unloadCurveCollection(first); // nothing left under that path
    EXPECT_EQ(collections - 1, manager->getCollections().size());
    manager->unloadCurveCollection(second);
    EXPECT_FALSE(known("u/shared"));
}

TEST_F(CurveManagerTest, ALoadedCollectionIsReadAgainOnRequest)
{
    LinearCurve curve(1.0f);
    std::string bytes = Writer::writeV1({{"again/c", &curve, 1}});
    std::string path = load("again.bin", bytes);
    unsigned firstId = idOf("again/c");
    manager->loadCurveCollection(path, answers.collectionCallback());
    ASSERT_EQ(2u, answers.collections.size());
    EXPECT_TRUE(answers.collections[1].mSuccess);
    // Ids are handed out per load and not per path, so reading the same file again moves the curve
    // to the next id.
    EXPECT_EQ(firstId + 1, idOf("again/c"));
    manager->unloadCurveCollection(path);
    // The path was loaded twice, so it is unloaded twice to leave nothing behind in the shared
    // manager; unloading a path with nothing left under it does no harm.
    manager->unloadCurveCollection(path);
    EXPECT_FALSE(known("again/c"));
}

TEST_F(CurveManagerTest, UnreadableCollectionsFailWithALogLine)
{
    size_t collections = manager->getCollections().size();
    testing::internal::CaptureStderr();
    // The explicit length is needed because the data contains zero bytes, at which a plain literal
    // would end. This header differs from the valid one in its first and fourth bytes; the next
    // has the valid magic but version 4, and the third is shorter than the 8 bytes of magic and
    // version.
    std::string wrongMagic = load("wrong.bin", std::string("\x54\xEC\x81\xC1\0\0\0\0", 8));
    std::string wrongVersion = load("v4.bin", std::string("\x55\xEC\x81\xC0\x04\0\0\0", 8));
    std::string tiny = load("tiny.bin", std::string("\x55\xEC", 2));
    // Calls the manager directly, because the load helper would first create the file. The capture
    // ends before the first ASSERT, which could otherwise return with stderr still redirected.
    manager->loadCurveCollection(dir.file("absent.bin"), answers.collectionCallback());
    std::string log = testing::internal::GetCapturedStderr();

    ASSERT_EQ(4u, answers.collections.size());
    for (const CurveManager::CollectionLoadedCallbackParameters& answer : answers.collections)
        EXPECT_FALSE(answer.mSuccess) << answer.mPath;
    // A collection refused this early leaves no entry in the list, unlike one whose body turns out
    // to be malformed, which stays listed as not loaded.
    EXPECT_EQ(collections, manager->getCollections().size());
    EXPECT_NE(std::string::npos, log.find("[Kelvane] ERROR:CurveManager: '" + wrongMagic + "' is not a curve collection"));
    EXPECT_NE(std::string::npos, log.find(wrongVersion));
    EXPECT_NE(std::string::npos, log.find(tiny));
    EXPECT_NE(std::string::npos, log.find("could not read curve collection '" + dir.file("absent.bin") + "'"));
}

TEST_F(CurveManagerTest, TruncatedCollectionsFailCleanly)
{
    std::unique_ptr<LinearCurve> curve = threeKeyLinear();
    std::vector<Writer::NamedCurve> entries = {{"cut/a", curve.get(), 1}, {"cut/b", curve.get(), 1}};
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"v1", Writer::writeV1(entries)},
        {"v2", Writer::writeV2(entries, format(CCF_2_Byte_Compression))},
        {"v2s", Writer::writeV2(entries, format(CCF_Skeletal_Animation_Collection))},
        {"v3", Writer::writeV3(Writer::CurveGroup{"cut", entries, {}}, format(CCF_1_Byte_Compression))},
    };
    for (const Case& c : cases)
    {
        // Cut everywhere from just after the magic and version to one byte short.
        for (size_t cut = 8; cut < c.bytes.size(); cut += 3)
        {
            // The cut moves in steps of three bytes, 8, 11, 14 and so on, so it falls inside
            // headers, names and key data alike. The length in the file name gives each attempt a
            // path of its own, which the log check then looks for.
            std::string file = std::string(c.name) + "-" + std::to_string(cut) + ".bin";
            testing::internal::CaptureStderr();
            std::string path = load(file, c.bytes.substr(0, cut));
            std::string log = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(lastSuccess()) << file;
            EXPECT_NE(std::string::npos, log.find("[Kelvane] ERROR:CurveManager: curve collection '" + path +
                                                  "' is truncated or malformed"))
                << file << ": " << log;
            // Late cuts leave the first entry complete and damage just the second, so this shows
            // that loading is all or nothing: intact curves are not registered when a later one
            // fails. The second name is the version three form, with the group name in front.
            EXPECT_FALSE(known("cut/a")) << file;
            EXPECT_FALSE(known("cut/cut/a")) << file;
            EXPECT_FALSE(manager->getCollections().back().mLoaded);
        }
    }
    // Bytes left over after the last entry are refused too.
    testing::internal::CaptureStderr();
    // One extra byte after a valid version one collection is enough to refuse it, so the entries
    // must end exactly where the file does.
    load("long.bin", cases[0].bytes + "x");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lastSuccess());
    EXPECT_NE(std::string::npos, log.find("is truncated or malformed"));
}

TEST_F(CurveManagerTest, MalformedEntriesFail)
{
    LinearCurve curve(1.0f);
    std::string good = Writer::writeV2({{"mal/a", &curve, 1}}, format(CCF_Skeletal_Animation_Collection));
    // The entry's type byte follows the 16-byte header, the 40-byte record table and the 10-byte name.
    std::string badType = good;
    // The offset is 66, the type byte, and the selector follows at 67. Changing a single byte
    // keeps the length right, so the failure comes from the value itself and not from a truncated
    // read.
    badType[16 + 40 + 10] = 7;
    std::string badSelector = good;
    badSelector[16 + 40 + 11] = 4;
    testing::internal::CaptureStderr();
    load("bad-type.bin", badType);
    EXPECT_FALSE(lastSuccess());
    load("bad-selector.bin", badSelector);
    EXPECT_FALSE(lastSuccess());
    // The log text is not checked here, but the capture has to be ended before the next one can
    // begin.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(known("mal/a"));

    Writer::Format duplicate = format(CCF_Skeletal_Animation_Collection);
    // The format already holds records 0 to 3, so this adds a second record with id 2. The curve
    // uses selector 1 and does not need it, yet the whole collection is refused and stays listed
    // as not loaded.
    duplicate.mSkeletalRecords.push_back({2, {0.0f, 1.0f}});
    testing::internal::CaptureStderr();
    load("duplicate.bin", Writer::writeV2({{"mal/a", &curve, 1}}, duplicate));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lastSuccess());
    EXPECT_NE(std::string::npos, log.find("[Kelvane] ERROR:ERROR: Two compression records have the same id: [2]\n"));
    EXPECT_FALSE(manager->getCollections().back().mLoaded);
    EXPECT_FALSE(known("mal/a"));
}
