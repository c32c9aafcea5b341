#pragma once

namespace Kelvane
{
    class Node;
}

namespace Pondle
{
    /// Moving nodes between parents. The engine's nodes link children through sibling pointers and never
    /// unlink themselves; objects re-parent their sprites (pumps) and detach them before deleting them.
    class SceneLinks
    {
    public:
        /// Makes `child` (unlinked) the first child of `parent` and marks its world values stale.
        static void attachFirst(Kelvane::Node* parent, Kelvane::Node* child);
        /// Unlinks `child` from its parent's child list (nothing without a parent); marks its world values stale.
        static void detach(Kelvane::Node* child);
    };
}
