/*
 * Owns a tree of nodes through one root, looks nodes up by name below it, deletes the whole tree
 * at the end, and keeps a name of bounded length for itself.
 */
#include <Kelvane/SceneGraph/SceneGraph.h>

#include <cstring>

#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    SceneGraph::SceneGraph() : mRoot(new Node("Root", -1)), mName{}
    {
        setName("Scene_Graph");
    }

    SceneGraph::~SceneGraph()
    {
        PCSNode::deleteNodeAndChildrenFromTree(mRoot);
    }

    Node* SceneGraph::getNodeByName(const std::string& name) const
    {
        // The tree may hold bare PCSNodes linked by its owner; only nodes are returned.
        return dynamic_cast<Node*>(PCSNode::getNodeFromTree(mRoot, name));
    }

    void SceneGraph::setName(const std::string& name)
    {
        size_t length = name.size();
        if (length >= static_cast<size_t>(SCENE_GRAPH_NAME_LENGTH))
        {
            Logger::printf("Kelvane", Logger::WARN, "Scene graph name \"%s\" is longer than %d characters; clipped\n",
                           name.c_str(), SCENE_GRAPH_NAME_LENGTH - 1);
            length = SCENE_GRAPH_NAME_LENGTH - 1;
        }
        // The whole buffer is zeroed first and at most SCENE_GRAPH_NAME_LENGTH - 1 bytes are
        // copied, so a terminating zero remains and no tail of a longer earlier name.
        std::memset(mName, 0, sizeof(mName));
        std::memcpy(mName, name.data(), length);
    }
}
