/*
 * Rewires the engine's parent and sibling links, then marks the child's world position, scale and
 * angle stale, since they no longer follow from the parent it had before.
 */
#include <Pondle/Interactive/SceneLinks.h>

#include <Kelvane/SceneGraph/Node.h>

namespace Pondle
{
    namespace
    {
        void markStale(Kelvane::Node* node)
        {
            node->setWorldPosDirty(true);
            node->setWorldScaleDirty(true);
            node->setWorldAngleDirty(true);
        }
    }

    void SceneLinks::attachFirst(Kelvane::Node* parent, Kelvane::Node* child)
    {
        parent->addChild(child);
        markStale(child);
    }

    void SceneLinks::detach(Kelvane::Node* child)
    {
        Kelvane::PCSNode* parent = child->getParent();
        if (!parent)
            return;
        if (parent->getFirstChild() == child)
        {
            parent->setFirstChild(child->getNextSibling());
        }
        else
        {
            Kelvane::PCSNode* sibling = parent->getFirstChild();
            // Links run forwards only, so the sibling before the child has to be searched for. If
            // the child is not in the list, the search ends on null and the list stays as it is.
            while (sibling && sibling->getNextSibling() != child)
                sibling = sibling->getNextSibling();
            if (sibling)
                sibling->setNextSibling(child->getNextSibling());
        }
        child->setParent(nullptr);
        child->setNextSibling(nullptr);
        markStale(child);
    }
}
