#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Assert.h>

// Timed behaviour as small action objects stepped once per frame with the frame's elapsed seconds. Lists run
// their children one after the other (ActionSequence) or side by side (ActionConcurrent); a timeline runs numbered
// tracks, each a sequence, side by side. Everything runs on the main thread from the owners' update.

namespace Kelvane
{
    /// One timed action. Owned through SharedPtr<IAction>; deleted through this interface.
    class IAction
    {
    public:
        IAction() : mSetupDone(false) {}

        /// Pending leaf actions this action stands for; a leaf counts 1.
        virtual int calculateActionUnits() const { return 1; }
        virtual ~IAction() = default;
        /// Called once, just before the first execute, with that frame's elapsed seconds.
        virtual void executeSetup(float dt) { (void)dt; }
        /// One step of `dt` seconds; true once the action has finished.
        virtual bool execute(float dt) = 0;

        /// Set by the container that runs the action, right after executeSetup; never cleared.
        bool mSetupDone;
    };

    /// Takes ownership of a newly allocated action; null gives an empty pointer.
    template <typename T>
    SharedPtr<IAction> CreateActionPtr(T* action)
    {
        return SharedPtr<IAction>(static_cast<IAction*>(action));
    }

    namespace ActionDetail
    {
        /// Sets the child up on its first step, then steps it in the same frame with the same dt. The local
        /// strong reference keeps the child alive even when something it calls empties its list.
        inline bool runChild(const SharedPtr<IAction>& child, float dt)
        {
            SharedPtr<IAction> running(child);
            if (!running->mSetupDone)
            {
                running->executeSetup(dt);
                running->mSetupDone = true;
            }
            return running->execute(dt);
        }
    }

    /// A container of actions in order of addition; it owns its children.
    class ActionList : public IAction
    {
    public:
        typedef std::list<SharedPtr<IAction>> Children;

        /// The sum of the children's units, so nested lists count their leaves; 0 when empty.
        int calculateActionUnits() const override
        {
            int units = 0;
            for (const SharedPtr<IAction>& child : mChildren)
                units += child->calculateActionUnits();
            return units;
        }

        /// Wraps a newly allocated action (ownership passes to the list) and appends it; null adds nothing.
        template <typename T>
        void addAction(T* action)
        {
            addAction(CreateActionPtr(action));
        }

        /// Appends a shared action; an empty pointer adds nothing.
        void addAction(const SharedPtr<IAction>& action)
        {
            if (action)
                mChildren.push_back(action);
        }

        /// Releases every child (each is deleted unless someone else still holds it).
        void clear()
        {
            // Out of the list first, so that a destructor that reaches back into this list finds it empty.
            Children released;
            released.swap(mChildren);
        }

        /// The children, first to run first.
        Children mChildren;

    protected:
        /// Removes `child` from the list if it is still in it (a callback may have emptied the list meanwhile).
        bool _removeIfPresent(const SharedPtr<IAction>& child)
        {
            for (Children::iterator it = mChildren.begin(); it != mChildren.end(); ++it)
            {
                if (*it == child)
                {
                    mChildren.erase(it);
                    return true;
                }
            }
            return false;
        }
    };

    /// Runs its children one at a time, in order: only the head is stepped, and the next child starts on the
    /// next call, never in the frame in which the previous one finished.
    class ActionSequence : public ActionList
    {
    public:
        /// Steps the head child and removes it once finished; true when the list is (now) empty.
        bool execute(float dt) override
        {
            if (!mChildren.empty())
            {
                SharedPtr<IAction> head = mChildren.front();
                if (ActionDetail::runChild(head, dt))
                    _removeIfPresent(head);
            }
            return mChildren.empty();
        }
    };

    /// Runs all its children at once; each leaves the list in the frame in which it finishes.
    class ActionConcurrent : public ActionList
    {
    public:
        /// Steps every child in list order (also those appended during the walk); true when the list is (now)
        /// empty, so the list finishes in the frame of its last child.
        bool execute(float dt) override
        {
            Children::iterator it = mChildren.begin();
            while (it != mChildren.end())
            {
                SharedPtr<IAction> child = *it;
                const bool finished = ActionDetail::runChild(child, dt);
                // The child may have changed the list; find it again rather than trust the iterator.
                it = _find(child);
                if (it == mChildren.end())
                    break; // the child was removed under us (the list was cleared): nothing more runs this frame
                if (finished)
                    it = mChildren.erase(it);
                else
                    ++it;
            }
            return mChildren.empty();
        }

    private:
        Children::iterator _find(const SharedPtr<IAction>& child)
        {
            for (Children::iterator it = mChildren.begin(); it != mChildren.end(); ++it)
                if (*it == child)
                    return it;
            return mChildren.end();
        }
    };

    /// Numbered tracks, each a sequence, run side by side every frame, track 0 first. A timeline never finishes
    /// and never removes tracks; an empty track does nothing. Its units stay the default 1: ask per track.
    class ActionTimeline : public IAction
    {
    public:
        ActionTimeline() = default;
        ActionTimeline(const ActionTimeline&) = delete;
        ActionTimeline& operator=(const ActionTimeline&) = delete;

        /// Empties every track, then releases the tracks.
        ~ActionTimeline() override
        {
            clearActions();
            mTracks.clear();
        }

        /// Appends a new, empty track; its number is the previous track count.
        void addTrack() { mTracks.push_back(SharedPtr<ActionSequence>(new ActionSequence())); }

        /// Adds tracks until there are at least `n`; never removes any.
        void reserve(int n)
        {
            while (static_cast<int>(mTracks.size()) < n)
                addTrack();
        }

        /// Appends `action` to track `trackID`; a track that does not exist (negative included) drops it.
        void addActionToTrack(int trackID, SharedPtr<IAction> action)
        {
            if (trackID < 0 || static_cast<std::size_t>(trackID) >= mTracks.size())
                return;
            mTracks[static_cast<std::size_t>(trackID)]->addAction(action);
        }

        /// Wraps a newly allocated action (ownership passes here) and appends it; with a bad track it is deleted.
        template <typename T>
        void addActionToTrack(int trackID, T* action)
        {
            addActionToTrack(trackID, CreateActionPtr(action));
        }

        /// Empties every track (the actions are released); the tracks stay, so their numbers keep their meaning.
        void clearActions()
        {
            for (std::size_t i = 0; i < mTracks.size(); ++i)
                mTracks[i]->clear();
        }

        /// The units still queued on a track: 0 when it is idle. The track must exist.
        int getActionUnitsForTrack(int trackID) const
        {
            KELVANE_ASSERT(trackID >= 0);
            return _track(static_cast<std::size_t>(trackID)).calculateActionUnits();
        }

        /// Runs every track once, in index order; always false.
        bool execute(float dt) override
        {
            // Indexed, not iterated: an action may add tracks while the timeline runs.
            for (std::size_t i = 0; i < mTracks.size(); ++i)
            {
                SharedPtr<IAction> track = mTracks[i];
                ActionDetail::runChild(track, dt);
            }
            return false;
        }

        /// The tracks, numbered by their place.
        std::vector<SharedPtr<ActionSequence>> mTracks;

    private:
        const ActionSequence& _track(std::size_t trackID) const
        {
            KELVANE_ASSERT(trackID < mTracks.size());
            return *mTracks[trackID];
        }
    };
}
