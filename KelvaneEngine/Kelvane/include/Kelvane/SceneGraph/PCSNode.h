#pragma once

#include <string>

namespace Kelvane
{
    /// Size of a node's name buffer, terminator included: names keep at most 47 characters.
    constexpr int NODE_NAME_LENGTH = 48;

    /// The bare tree node: parent, first child, next sibling, an id free for the owner and a fixed-length name.
    /// Children form a singly linked list through the next-sibling links. A node never deletes or unlinks
    /// anything when destroyed; removing a subtree is deleteNodeAndChildrenFromTree().
    class PCSNode
    {
    public:
        /// Unlinked, id -1, empty name.
        PCSNode();
        /// Unlinked, with the given name (clipped to 47 characters) and id.
        PCSNode(const std::string& name, int id);
        /// Copies the tree links, the id and the name; the copy is not entered into the parent's child list.
        PCSNode(const PCSNode& other);
        /// Copies the tree links and the id; the target keeps its own name.
        PCSNode& operator=(const PCSNode& other);
        virtual ~PCSNode();

        PCSNode* getParent() const { return mParent; }
        PCSNode* getFirstChild() const { return mFirstChild; }
        PCSNode* getNextSibling() const { return mNextSibling; }
        void setParent(PCSNode* parent) { mParent = parent; }
        void setFirstChild(PCSNode* child) { mFirstChild = child; }
        void setNextSibling(PCSNode* sibling) { mNextSibling = sibling; }

        /// Links `child` (not owned by anyone else, unlinked) in front of this node's children. Marks no cache.
        void addChild(PCSNode* child);

        int getID() const { return mID; }
        void setID(int id) { mID = id; }

        /// The NUL-terminated name, at most 47 characters.
        const char* getName() const { return mName; }
        /// Stores the name; one of 48 characters or more is clipped to its first 47 and logged.
        void setName(const std::string& name);

        /// The first node named `name` in depth-first order from `root` (its following siblings included);
        /// null when none matches or `root` is null.
        static PCSNode* getNodeFromTree(PCSNode* root, const std::string& name);
        /// Unlinks `node` from its parent and deletes it with all its descendants (null does nothing).
        static void deleteNodeAndChildrenFromTree(PCSNode* node);
        /// Number of nodes in `root`'s subtree, `root` included (its siblings are not counted); 0 for null.
        static int getTreeSize(PCSNode* root);
        /// Logs `root`'s subtree breadth first, one INFO line per node listing its children.
        static void printTree(PCSNode* root);

    protected:
        /// Depth first: a node, then its subtree (first child first), then its following siblings.
        static PCSNode* _depthFirstNameSearch(PCSNode* root, const std::string& name);
        /// Deletes `node`, its descendants and its following siblings with their descendants.
        static void _recursiveDelete(PCSNode* node);

        PCSNode* mParent;
        PCSNode* mFirstChild;
        PCSNode* mNextSibling;
        int mID;
        char mName[NODE_NAME_LENGTH];
    };
}
