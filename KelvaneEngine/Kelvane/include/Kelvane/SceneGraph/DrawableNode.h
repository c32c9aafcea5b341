#pragma once

#include <string>

#include <Kelvane/SceneGraph/Node.h>

namespace Kelvane
{
    class SpriteBatch;

    /// A node that draws itself through a sprite batch, on a layer, when visible.
    class DrawableNode : public Node
    {
    public:
        /// Layer 0, visible.
        DrawableNode(const std::string& name, int id);
        /// Copies everything Node copies, plus layer and visibility.
        DrawableNode(const DrawableNode& other) = default;
        /// Copies everything Node assigns, plus layer and visibility; the target keeps its name.
        DrawableNode& operator=(const DrawableNode& other) = default;
        ~DrawableNode() override;

        /// The batch layer the node draws on.
        virtual void setLayer(int layer);
        virtual void setVisible(bool visible);
        /// Queues the node's drawing into `batch` (not owned; the batch must be started).
        virtual void draw(SpriteBatch* batch) = 0;

        int getLayer() const { return mLayer; }
        bool isVisible() const { return mVisible; }

    protected:
        int mLayer;
        bool mVisible;
    };
}
