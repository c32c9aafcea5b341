/*
 * Checks that a scene graph makes its own root, finds nodes by name, deletes its tree when
 * destroyed and clips long names, and that a drawable node passes its state on by assignment. A
 * drawable subclass counts its draws in the object and its destructor runs in a counter owned by
 * the test. That counter is declared outside an inner scope, so it can still be read once the
 * graph or the nodes are gone.
 */
#include <gtest/gtest.h>

#include <string>

#include <Kelvane/SceneGraph/DrawableNode.h>
#include <Kelvane/SceneGraph/SceneGraph.h>
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
    struct CountedDrawable : DrawableNode
    {
        CountedDrawable(const std::string& name, int* deaths) : DrawableNode(name, 5), mDeaths(deaths) {}
        ~CountedDrawable() override { ++*mDeaths; }
        void draw(SpriteBatch*) override { ++mDraws; }
        int* mDeaths;
        int mDraws = 0;
    };
}

TEST(SceneGraphTest, OwnsANamedRootAndDeletesTheTree)
{
    int deaths = 0;
    {
        SceneGraph graph;
        EXPECT_STREQ(graph.getName(), "Scene_Graph");
        ASSERT_NE(graph.getRoot(), nullptr);
        EXPECT_STREQ(graph.getRoot()->getName(), "Root");
        EXPECT_EQ(graph.getRoot()->getID(), -1);

        // Allocated with new because the graph deletes the nodes in its tree.
        auto* button = new CountedDrawable("button", &deaths);
        auto* label = new CountedDrawable("label", &deaths);
        graph.getRoot()->addChild(button);
        button->addChild(label);
        EXPECT_EQ(graph.getNodeByName("label"), label);
        EXPECT_EQ(graph.getNodeByName("Root"), graph.getRoot());
        EXPECT_EQ(graph.getNodeByName("nothing"), nullptr);
    }
    // label hangs under button, so a total of 2 shows that deletion reaches below the root's
    // direct children.
    EXPECT_EQ(deaths, 2);
}

TEST(SceneGraphTest, LongNamesAreClippedWithALogLine)
{
    const int saved = Logger::mMinimalSeverityToLog;
    Logger::mMinimalSeverityToLog = 0;
    SceneGraph graph;
    const std::string longest(SCENE_GRAPH_NAME_LENGTH - 1, 'g');
    graph.setName(longest);
    EXPECT_EQ(std::string(graph.getName()), longest);

    CaptureStderr();
    graph.setName(longest + "tail");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(std::string(graph.getName()), longest);
    EXPECT_NE(log.find("[Kelvane] WARN:"), std::string::npos) << log;
    Logger::mMinimalSeverityToLog = saved;
}

TEST(SceneGraphTest, DrawableNodeKeepsLayerAndVisibilityThroughCopies)
{
    int deaths = 0;
    {
        CountedDrawable node("sprite", &deaths);
        EXPECT_EQ(node.getLayer(), 0);
        EXPECT_TRUE(node.isVisible());
        EXPECT_EQ(node.getID(), 5);
        node.setLayer(3);
        node.setVisible(false);
        node.setLocalPosition2D(Vector2(2.0f, 4.0f));

        CountedDrawable other("other", &deaths);
        // The implicit assignment also copies mDeaths and mDraws; both nodes already share one
        // counter, so the total below is still 2.
        other = node;
        EXPECT_STREQ(other.getName(), "other");
        EXPECT_EQ(other.getLayer(), 3);
        EXPECT_FALSE(other.isVisible());
        // The node has no parent, so its world position equals the local position it was assigned.
        EXPECT_EQ(other.getWorldPosition2D(), Vector2(2.0f, 4.0f));

        DrawableNode& asDrawable = other;
        asDrawable.draw(nullptr);
        EXPECT_EQ(other.mDraws, 1);
    }
    EXPECT_EQ(deaths, 2);
}
