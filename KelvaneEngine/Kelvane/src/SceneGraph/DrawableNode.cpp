/*
 * Adds a layer, initially 0, and a visibility flag, initially true, to Node; the setters change
 * this node alone, not its children.
 */
#include <Kelvane/SceneGraph/DrawableNode.h>

namespace Kelvane
{
    DrawableNode::DrawableNode(const std::string& name, int id) : Node(name, id), mLayer(0), mVisible(true) {}

    DrawableNode::~DrawableNode() = default;

    void DrawableNode::setLayer(int layer)
    {
        mLayer = layer;
    }

    void DrawableNode::setVisible(bool visible)
    {
        mVisible = visible;
    }
}
