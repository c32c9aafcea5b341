/*
 * Exercises a tree of scene nodes linked by raw pointers: building, counting, searching, deleting,
 * naming, copying and logging. The fixture builds the same six nodes before each test, and every
 * node from its factory adds to one shared counter when destroyed, so deletion can be checked by
 * exact totals. Teardown deletes what is still linked under the root, which means a test may
 * delete subtrees itself but must leave the root alive. The fixture also sets the logger's
 * threshold to 0 for the tests that read stderr, and puts the old value back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include <Kelvane/SceneGraph/PCSNode.h>
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
    // Counts destructor runs so deletion can be checked node by node.
    struct CountedNode : PCSNode
    {
        CountedNode(const std::string& name, int* deaths) : PCSNode(name, -1), mDeaths(deaths) {}
        // Writes through a pointer into the fixture, so a counted node has to be destroyed while
        // the fixture still exists.
        ~CountedNode() override { ++*mDeaths; }
        int* mDeaths;
    };
}

class PCSNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The threshold is static, so a changed value would carry over into later tests of the
        // same process.
        mSavedMinimum = Logger::mMinimalSeverityToLog;
        Logger::mMinimalSeverityToLog = 0;
        // root
        //  +- a          (children listed in order: addChild puts each in front)
        //  |   +- a1
        //  |   +- a2
        //  |   +- a3
        //  +- b
        mRoot = make("root");
        mB = make("b");
        mA = make("a");
        // Siblings go in last to first: b before a here, and a3 before a2 before a1 below.
        mRoot->addChild(mB);
        mRoot->addChild(mA);
        mA3 = make("a3");
        mA2 = make("a2");
        mA1 = make("a1");
        mA->addChild(mA3);
        mA->addChild(mA2);
        mA->addChild(mA1);
    }
    void TearDown() override
    {
        // The root is enough: nodes that a test deleted earlier are already unlinked, so they are
        // not reached and freed twice.
        PCSNode::deleteNodeAndChildrenFromTree(mRoot);
        Logger::mMinimalSeverityToLog = mSavedMinimum;
    }

    PCSNode* make(const std::string& name) { return new CountedNode(name, &mDeaths); }

    int mSavedMinimum = 0;
    int mDeaths = 0;
    PCSNode* mRoot = nullptr;
    PCSNode* mA = nullptr;
    PCSNode* mB = nullptr;
    PCSNode* mA1 = nullptr;
    PCSNode* mA2 = nullptr;
    PCSNode* mA3 = nullptr;
};

TEST_F(PCSNodeTest, AddChildLinksInFrontOfExistingChildren)
{
    EXPECT_EQ(mRoot->getFirstChild(), mA);
    EXPECT_EQ(mA->getNextSibling(), mB);
    EXPECT_EQ(mB->getNextSibling(), nullptr);
    EXPECT_EQ(mA1->getParent(), mA);
    EXPECT_EQ(mA1->getNextSibling(), mA2);
    EXPECT_EQ(mRoot->getParent(), nullptr);
}

TEST_F(PCSNodeTest, TreeSizeCountsRootAndDescendantsOnly)
{
    EXPECT_EQ(PCSNode::getTreeSize(mRoot), 6);
    EXPECT_EQ(PCSNode::getTreeSize(mA), 4); // a's sibling b is not counted
    EXPECT_EQ(PCSNode::getTreeSize(mB), 1);
    EXPECT_EQ(PCSNode::getTreeSize(nullptr), 0);
}

TEST_F(PCSNodeTest, SearchGoesDepthFirstAndMatchesWholeNames)
{
    // A grandchild under the first child wins over a later child of the same name.
    mA2->setName("twin");
    mB->setName("twin");
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, "twin"), mA2);

    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, "a"), mA);
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, "a3"), mA3);
    // Neither a prefix of a name nor a longer name beginning with it matches.
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, "roo"), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, "a33"), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, ""), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, "missing"), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(nullptr, "a"), nullptr);
    // Searching from a node covers its following siblings too.
    EXPECT_EQ(PCSNode::getNodeFromTree(mA, "twin"), mA2);
    // a3 has no children and no following sibling, so only a3 is looked at. The search does not
    // climb to a, whose sibling b is still called twin.
    EXPECT_EQ(PCSNode::getNodeFromTree(mA3, "twin"), nullptr);
    mB->setName("b");
    // Nothing under a matches, so the search moves on to a's next sibling.
    EXPECT_EQ(PCSNode::getNodeFromTree(mA, "b"), mB);
}

TEST_F(PCSNodeTest, DeletingTheFirstChildRemovesItsSubtreeAndRelinks)
{
    PCSNode::deleteNodeAndChildrenFromTree(mA);
    // The node itself and its three children: 1 + 3 = 4.
    EXPECT_EQ(mDeaths, 4);
    EXPECT_EQ(mRoot->getFirstChild(), mB);
    EXPECT_EQ(PCSNode::getTreeSize(mRoot), 2);
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, "a1"), nullptr);
}

TEST_F(PCSNodeTest, DeletingAMiddleOrLastChildLinksItsNeighbours)
{
    PCSNode::deleteNodeAndChildrenFromTree(mA2);
    EXPECT_EQ(mDeaths, 1);
    EXPECT_EQ(mA1->getNextSibling(), mA3);
    PCSNode::deleteNodeAndChildrenFromTree(mA3);
    EXPECT_EQ(mA1->getNextSibling(), nullptr);
    // Two of the six nodes are gone, leaving root, a, a1 and b.
    EXPECT_EQ(PCSNode::getTreeSize(mRoot), 4);
    PCSNode::deleteNodeAndChildrenFromTree(nullptr);
    EXPECT_EQ(mDeaths, 2);
}

TEST_F(PCSNodeTest, DeletingAWideTreeDoesNotRecurseThroughSiblings)
{
    // One nested call per sibling would go 100000 deep here and could exhaust the stack. The
    // expected total is these leaves plus b itself.
    for (int i = 0; i < 100000; ++i)
        mB->addChild(make("leaf"));
    PCSNode::deleteNodeAndChildrenFromTree(mB);
    EXPECT_EQ(mDeaths, 100001);
    EXPECT_EQ(mA->getNextSibling(), nullptr);
}

TEST_F(PCSNodeTest, NamesUpToTheBufferAreKeptLongerOnesClippedWithALogLine)
{
    // The longest name that is kept whole, so it must not produce any log output.
    const std::string longest(NODE_NAME_LENGTH - 1, 'n');
    CaptureStderr();
    mA->setName(longest);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(std::string(mA->getName()), longest);

    // The part that fits is all x, so the clipped name must contain nothing of the tail.
    const std::string tooLong = std::string(NODE_NAME_LENGTH - 1, 'x') + "overflow";
    CaptureStderr();
    mB->setName(tooLong);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(std::string(mB->getName()), tooLong.substr(0, NODE_NAME_LENGTH - 1));
    EXPECT_NE(log.find("[Kelvane] WARN:"), std::string::npos) << log;
    EXPECT_NE(log.find("clipped"), std::string::npos) << log;

    // The full long name still finds the node that holds its clipped form.
    EXPECT_EQ(PCSNode::getNodeFromTree(mRoot, tooLong), mB);

    // Construction clips too; the captured text is thrown away, which just keeps any log line out
    // of the test output.
    CaptureStderr();
    PCSNode constructed(tooLong, 3);
    GetCapturedStderr();
    EXPECT_EQ(std::string(constructed.getName()).size(), size_t(NODE_NAME_LENGTH - 1));
    EXPECT_EQ(constructed.getID(), 3);
}

TEST_F(PCSNodeTest, CopyTakesTheNameAssignmentKeepsIt)
{
    mA->setID(7);
    // The copy holds the same parent and child pointers as a. It is destroyed before TearDown
    // walks those nodes, so destroying a node must not delete the nodes it points to.
    PCSNode copy(*mA);
    EXPECT_STREQ(copy.getName(), "a");
    EXPECT_EQ(copy.getID(), 7);
    EXPECT_EQ(copy.getParent(), mRoot);
    EXPECT_EQ(copy.getFirstChild(), mA1);
    EXPECT_EQ(PCSNode::getTreeSize(mRoot), 6); // the copy is not entered into the tree

    PCSNode target("target", 1);
    // Assignment brings over the ID and links of a, but the name stays with the target.
    target = *mA;
    EXPECT_STREQ(target.getName(), "target");
    EXPECT_EQ(target.getID(), 7);
    EXPECT_EQ(target.getNextSibling(), mB);
}

TEST_F(PCSNodeTest, PrintTreeLogsEachNodeWithItsChildren)
{
    CaptureStderr();
    PCSNode::printTree(mRoot);
    const std::string log = GetCapturedStderr();
    // Every child entry ends with a comma and a space, the last one included, before the line
    // break.
    EXPECT_NE(log.find("Node: [root] Children: Node: [a], Node: [b], \n"), std::string::npos) << log;
    EXPECT_NE(log.find("Node: [a] Children: Node: [a1], Node: [a2], Node: [a3], \n"), std::string::npos) << log;
    EXPECT_NE(log.find("Node: [a3] Children: \n"), std::string::npos) << log;
    // Breadth first: b comes before the grandchildren.
    EXPECT_LT(log.find("Node: [b] Children"), log.find("Node: [a1] Children"));
}
