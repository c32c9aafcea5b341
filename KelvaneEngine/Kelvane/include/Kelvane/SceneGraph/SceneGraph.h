#pragma once

#include <string>

namespace Kelvane
{
    class Node;

    /// Size of a scene graph's name buffer, terminator included: names keep at most 27 characters.
    constexpr int SCENE_GRAPH_NAME_LENGTH = 28;

    /// A named tree of nodes under a root node named "Root"; the graph owns the whole tree.
    class SceneGraph
    {
    public:
        /// A root node "Root" (id -1); the graph is named "Scene_Graph".
        SceneGraph();
        /// Deletes the root with its whole tree.
        ~SceneGraph();
        SceneGraph(const SceneGraph&) = delete;
        SceneGraph& operator=(const SceneGraph&) = delete;

        /// The root node, owned by the graph; link nodes under it with addChild to hand them to the graph.
        Node* getRoot() const { return mRoot; }
        /// The first node of that name, depth first from the root; null when none.
        Node* getNodeByName(const std::string& name) const;

        const char* getName() const { return mName; }
        /// Stores the name; one of 28 characters or more is clipped to its first 27 and logged.
        void setName(const std::string& name);

    private:
        Node* mRoot;
        char mName[SCENE_GRAPH_NAME_LENGTH];
    };
}
