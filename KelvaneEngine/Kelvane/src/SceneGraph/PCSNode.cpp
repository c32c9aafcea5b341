#include <Kelvane/SceneGraph/PCSNode.h>

#include <cstring>
#include <deque>
#include <vector>

#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // Copies at most capacity - 1 characters with a terminator; a longer name is clipped and logged so a
        // generated or translated name can never overrun the buffer.
        void storeClippedName(char* buffer, size_t capacity, const std::string& name, const char* what)
        {
            size_t length = name.size();
            if (length >= capacity)
            {
                Logger::printf("Kelvane", Logger::WARN, "%s name \"%s\" is longer than %zu characters; clipped\n",
                               what, name.c_str(), capacity - 1);
                length = capacity - 1;
            }
            std::memset(buffer, 0, capacity);
            std::memcpy(buffer, name.data(), length);
        }
    }

    PCSNode::PCSNode() : mParent(nullptr), mFirstChild(nullptr), mNextSibling(nullptr), mID(-1), mName{} {}

    PCSNode::PCSNode(const std::string& name, int id)
        : mParent(nullptr), mFirstChild(nullptr), mNextSibling(nullptr), mID(id), mName{}
    {
        setName(name);
    }

    PCSNode::PCSNode(const PCSNode& other)
        : mParent(other.mParent), mFirstChild(other.mFirstChild), mNextSibling(other.mNextSibling), mID(other.mID),
          mName{}
    {
        std::memcpy(mName, other.mName, NODE_NAME_LENGTH);
    }

    PCSNode& PCSNode::operator=(const PCSNode& other)
    {
        mParent = other.mParent;
        mFirstChild = other.mFirstChild;
        mNextSibling = other.mNextSibling;
        mID = other.mID;
        return *this;
    }

    PCSNode::~PCSNode() = default;

    void PCSNode::addChild(PCSNode* child)
    {
        child->mNextSibling = mFirstChild;
        child->mParent = this;
        mFirstChild = child;
    }

    void PCSNode::setName(const std::string& name)
    {
        storeClippedName(mName, NODE_NAME_LENGTH, name, "Node");
    }

    PCSNode* PCSNode::getNodeFromTree(PCSNode* root, const std::string& name)
    {
        return _depthFirstNameSearch(root, name);
    }

    PCSNode* PCSNode::_depthFirstNameSearch(PCSNode* root, const std::string& name)
    {
        if (!root)
            return nullptr;
        // Both names are compared over the longer length (at most 47), so neither may be a mere prefix of the
        // other; a search name past the buffer finds the node that holds its clipped form.
        const size_t limit = NODE_NAME_LENGTH - 1;
        std::vector<PCSNode*> stack;
        stack.push_back(root);
        while (!stack.empty())
        {
            PCSNode* node = stack.back();
            stack.pop_back();
            if (std::strncmp(node->mName, name.c_str(), limit) == 0)
                return node;
            if (node->mNextSibling)
                stack.push_back(node->mNextSibling);
            if (node->mFirstChild)
                stack.push_back(node->mFirstChild);
        }
        return nullptr;
    }

    void PCSNode::deleteNodeAndChildrenFromTree(PCSNode* node)
    {
        if (!node)
            return;
        if (PCSNode* parent = node->mParent)
        {
            if (parent->mFirstChild == node)
                parent->mFirstChild = node->mNextSibling;
            else
            {
                PCSNode* previous = parent->mFirstChild;
                while (previous && previous->mNextSibling != node)
                    previous = previous->mNextSibling;
                if (previous)
                    previous->mNextSibling = node->mNextSibling;
            }
            node->mParent = nullptr;
        }
        node->mNextSibling = nullptr;
        _recursiveDelete(node->mFirstChild);
        node->mFirstChild = nullptr;
        delete node;
    }

    void PCSNode::_recursiveDelete(PCSNode* node)
    {
        // An explicit stack: a long sibling chain (hundreds of widgets) must not turn into as deep a recursion.
        std::vector<PCSNode*> stack;
        if (node)
            stack.push_back(node);
        while (!stack.empty())
        {
            PCSNode* current = stack.back();
            stack.pop_back();
            if (current->mFirstChild)
                stack.push_back(current->mFirstChild);
            if (current->mNextSibling)
                stack.push_back(current->mNextSibling);
            // Its parent may already be gone: a destructor that unlinks itself must find no links to follow.
            current->mParent = nullptr;
            current->mFirstChild = nullptr;
            current->mNextSibling = nullptr;
            delete current;
        }
    }

    int PCSNode::getTreeSize(PCSNode* root)
    {
        if (!root)
            return 0;
        int count = 0;
        std::deque<PCSNode*> queue;
        queue.push_back(root);
        while (!queue.empty())
        {
            PCSNode* node = queue.front();
            queue.pop_front();
            ++count;
            for (PCSNode* child = node->mFirstChild; child; child = child->mNextSibling)
                queue.push_back(child);
        }
        return count;
    }

    void PCSNode::printTree(PCSNode* root)
    {
        if (!root)
            return;
        std::deque<PCSNode*> queue;
        queue.push_back(root);
        while (!queue.empty())
        {
            PCSNode* node = queue.front();
            queue.pop_front();
            // One log call per node keeps each node's line whole under the logger's prefix.
            std::string line = "Node: [";
            line += node->mName;
            line += "] Children: ";
            for (PCSNode* child = node->mFirstChild; child; child = child->mNextSibling)
            {
                line += "Node: [";
                line += child->mName;
                line += "], ";
                queue.push_back(child);
            }
            Logger::printf("Kelvane", Logger::INFO, "%s\n", line.c_str());
        }
    }
}
