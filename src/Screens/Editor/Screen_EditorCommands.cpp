// The toolbar's commands: links, groups, ghosts, deleting and reordering, pasting and laying tracks through
// the creation queue, and the buttons that open other screens, play, reload and leave.
#include <Pondle/Screens/Editor/Screen_Editor.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/Pipe.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Hints/Screen_VisualHints.h>
#include <Pondle/Screens/Hints/VisualHint.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Logger;
    using Kelvane::Property;
    using Kelvane::PropertyList;
    using Kelvane::Vector2;

    namespace
    {
        const char* const LOG_CHANNEL = "EDT";

        // How the link button sees an object.
        enum LinkKind
        {
            LK_Other,
            LK_Door,
            LK_Generator,
            LK_Receiver, // a drain or an intake: any spout type but the emitting ones
            LK_Emitter,  // open spout, touch spout, particlinator
            LK_Switch,
            LK_Fan,
            LK_Vacuum
        };

        // Sorts an object into the kinds that the link rules tell apart. The static casts are
        // unchecked and rely on mInteractiveType matching the object's real class, so a new case
        // must test the type before it casts.
        LinkKind linkKind(InteractiveObject* object)
        {
            switch (object->mInteractiveType)
            {
            case IT_Door: return LK_Door;
            case IT_Generator: return LK_Generator;
            case IT_Switch: return LK_Switch;
            case IT_Spout:
            {
                const int type = static_cast<Spout*>(object)->mSpoutType;
                return type == Spout::SPT_OpenSpout || type == Spout::SPT_TouchSpout || type == Spout::SPT_Particlinator
                           ? LK_Emitter
                           : LK_Receiver;
            }
            case IT_WindGenerator:
                return static_cast<WindGenerator*>(object)->mGeneratorType == WindGenerator::WGT_Vacuum ? LK_Vacuum
                                                                                                       : LK_Fan;
            default: return LK_Other;
            }
        }

        // Every connection of the list gets an equal share.
        void shareEqually(std::vector<Screen_Editor::SpoutConnection>& connections)
        {
            // Earlier probabilities are overwritten: three connections get 1/3 each, and after one
            // is erased a second call gives the remaining two 1/2. On an empty list the loop does
            // not run, so there is no division by zero.
            for (Screen_Editor::SpoutConnection& connection : connections)
                connection.probability = 1.0f / static_cast<float>(connections.size());
        }
    }

    // ---- links ----

    bool Screen_Editor::_linkAllowed() const
    {
        if (mSelection.size() != 2)
            return false;
        const LinkKind a = linkKind(mSelection.begin()->first);
        const LinkKind b = linkKind(std::next(mSelection.begin())->first);
        // The selection is ordered by address, so either object may come first; the helper accepts
        // a pair both ways round.
        const auto pair = [&](LinkKind x, LinkKind y) { return (a == x && b == y) || (a == y && b == x); };
        // The switch test is true when exactly one of the two is a switch: a switch may drive an
        // object of any other kind, but two switches cannot be linked. Two objects of the same
        // kind match none of the rules.
        return pair(LK_Receiver, LK_Emitter) || ((a == LK_Switch) != (b == LK_Switch)) ||
               pair(LK_Generator, LK_Receiver) || pair(LK_Door, LK_Generator) || pair(LK_Fan, LK_Vacuum);
    }

    // Toggles the link between the selected objects: a link that exists is removed, otherwise it
    // is made. Depending on the kinds, the link is stored by name in an ObjectData record or by
    // pointer in the objects themselves. The method does not test the pair again, so _linkAllowed
    // describes the selections it is meant for.
    void Screen_Editor::_toggleLink()
    {
        // Holds one object per kind; if two selected objects share a kind, the later one in the
        // map's order replaces the earlier.
        std::map<LinkKind, InteractiveObject*> last;
        for (const auto& entry : mSelection)
            last[linkKind(entry.first)] = entry.first;
        const auto of = [&](LinkKind kind) { return last.count(kind) ? last[kind] : nullptr; };

        if (InteractiveObject* receiver = of(LK_Receiver))
        {
            ObjectData* data = _objectData(receiver);
            for (const auto& entry : mSelection)
            {
                InteractiveObject* other = entry.first;
                if (other == receiver || !data)
                    continue;
                // The receiver's record keeps this link under the emitter's name. The 1.0 given to
                // a new link is only a start value, as the shares are evened out right after:
                // adding a second link leaves both at 0.5.
                if (linkKind(other) == LK_Emitter)
                {
                    auto& links = data->spoutConnections;
                    const std::string name = other->getName();
                    const auto found = std::find_if(links.begin(), links.end(),
                                                    [&](const SpoutConnection& c) { return c.spoutName == name; });
                    if (found != links.end())
                        links.erase(found);
                    else
                        links.push_back(SpoutConnection{name, 1.0f});
                    shareEqually(links);
                }
                else if (other == of(LK_Generator))
                {
                    // Unlike the spout links above, a generator link is kept by the spout object
                    // itself and not in the ObjectData record.
                    Spout* spout = static_cast<Spout*>(receiver);
                    Generator* generator = static_cast<Generator*>(other);
                    if (spout->hasGenerator(generator))
                        spout->removeGenerator(generator);
                    else
                        spout->addGenerator(generator, true);
                }
            }
        }
        // This is a separate test and not an else of the receiver's branch, because a receiver may
        // be paired with a switch. The branch above then changes nothing, as the switch is neither
        // an emitter nor a generator, and the link is made here.
        if (InteractiveObject* switcher = of(LK_Switch))
        {
            if (ObjectData* data = _objectData(switcher))
                for (const auto& entry : mSelection)
                {
                    if (entry.first == switcher)
                        continue;
                    const std::string name = entry.first->getName();
                    // erase returns how many names it removed, so 0 means the object was not
                    // connected yet and its name is added.
                    if (!data->connectedObjects.erase(name))
                        data->connectedObjects.insert(name);
                }
        }
        else if (of(LK_Door))
        {
            Door* door = static_cast<Door*>(of(LK_Door));
            if (Generator* generator = static_cast<Generator*>(of(LK_Generator)))
            {
                if (door->hasGenerator(generator))
                    door->removeGenerator(generator);
                else
                    door->addGenerator(generator);
            }
        }
        else if (of(LK_Fan) && of(LK_Vacuum))
        {
            auto* fan = static_cast<WindGenerator*>(of(LK_Fan));
            auto* vacuum = static_cast<WindGenerator*>(of(LK_Vacuum));
            // Each end points to the other, so both pointers have to be handled: with neither set,
            // both are set, and with both set, both are cleared.
            const bool vacuumHadFan = vacuum->mConnectedFan != nullptr;
            const bool fanHadVacuum = fan->mConnectedVacuum != nullptr;
            vacuum->mConnectedFan = vacuumHadFan ? nullptr : fan;
            fan->mConnectedVacuum = fanHadVacuum ? nullptr : vacuum;
        }
        _refreshButtons();
    }

    // ---- groups and ghosts ----

    void Screen_Editor::_toggleGroup()
    {
        // Works in two stages. First every group whose members are all selected is dissolved, and
        // if there was one the method stops. Only otherwise does the selection become a new group,
        // so pressing the button twice on the same selection groups it and then ungroups it.
        bool removed = false;
        for (size_t i = 0; i < mGroups.size();)
        {
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, "checking group with [%d] objects\n",
                           static_cast<int>(mGroups[i].size()));
            const bool whole = std::all_of(mGroups[i].begin(), mGroups[i].end(),
                                           [&](InteractiveObject* member) { return mSelection.count(member) > 0; });
            if (!whole)
            {
                ++i;
                continue;
            }
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, "removing group with [%d] objects\n",
                           static_cast<int>(mGroups[i].size()));
            mGroups.erase(mGroups.begin() + static_cast<long>(i));
            removed = true;
            // Erasing moves the later groups down by one place, so i must not simply advance.
            // Starting again at 0 tests some groups a second time with the same result, because
            // the selection does not change in the loop.
            i = 0;
        }
        if (removed)
            return;
        // The selected objects leave their old groups before the new one is made, so that none of
        // them is in two groups. With a group {A, B, C} and C and D selected, the outcome is {A,
        // B} and {C, D}.
        for (std::set<InteractiveObject*>& group : mGroups)
            for (const auto& entry : mSelection)
                if (group.erase(entry.first))
                    Logger::printf(LOG_CHANNEL, Logger::DEBUG, "removing object from group.\n");
        std::set<InteractiveObject*> group;
        for (const auto& entry : mSelection)
            group.insert(entry.first);
        mGroups.push_back(group);
        Logger::printf(LOG_CHANNEL, Logger::DEBUG, "created new group with [%d] objects\n",
                       static_cast<int>(group.size()));
    }

    void Screen_Editor::_toggleGhost()
    {
        // With nothing selected, the button brings back all ghosts. Hiding ends by emptying the
        // selection, so a second press does just that; it also keeps later commands from acting on
        // objects that are no longer drawn.
        if (mSelection.empty())
        {
            for (ObjectData& data : mObjects)
                data.visible = true;
            return;
        }
        for (const auto& entry : mSelection)
            if (ObjectData* data = _objectData(entry.first))
                data->visible = false;
        selectObject(nullptr, false);
    }

    // ---- deleting and reordering ----

    void Screen_Editor::_deleteSelection()
    {
        // The objects are copied out first because removeObject erases from mSelection, which
        // would invalidate the iterator of a loop running over the map itself.
        std::vector<InteractiveObject*> doomed;
        for (const auto& entry : mSelection)
            doomed.push_back(entry.first);
        mSelection.clear();
        for (InteractiveObject* object : doomed)
            removeObject(object);
        selectObject(nullptr, false);
    }

    // Takes an object out of everything that refers to it: links by name, generator links, groups,
    // the selection and its own record. The world comes last because the steps before it still
    // read the object or compare its address. A new kind of reference to level objects needs its
    // own step here, ahead of the world's.
    void Screen_Editor::removeObject(InteractiveObject* object)
    {
        const std::string name = object->getName();
        for (ObjectData& data : mObjects)
        {
            if (data.object == object)
                continue;
            auto& links = data.spoutConnections;
            const auto found = std::find_if(links.begin(), links.end(),
                                            [&](const SpoutConnection& c) { return c.spoutName == name; });
            // The remaining links share the fluid anew: of three at 1/3, the two left get 1/2
            // each.
            if (found != links.end())
            {
                links.erase(found);
                shareEqually(links);
            }
            data.connectedObjects.erase(name);
        }
        if (object->mInteractiveType == IT_Generator)
        {
            Generator* generator = static_cast<Generator*>(object);
            // The loop runs over a copy of the list, so a door may change mDoors while it lets go
            // of the generator.
            for (Door* door : std::vector<Door*>(generator->mDoors))
                door->removeGenerator(generator);
            generator->mDoors.clear();
            for (const ObjectData& data : mObjects)
            {
                // removeGenerator is repeated until it reports nothing more to remove, so an entry
                // held twice goes as well. Walking the records also reaches doors that are absent
                // from the generator's own list.
                if (data.object->mInteractiveType == IT_Door)
                    while (static_cast<Door*>(data.object)->removeGenerator(generator)) {}
                if (data.object->mInteractiveType == IT_Spout)
                    while (static_cast<Spout*>(data.object)->removeGenerator(generator)) {}
            }
        }
        for (std::set<InteractiveObject*>& group : mGroups)
            group.erase(object);
        // Groups that lost their last member are dropped; a group that still has one or more
        // stays, in its old order.
        mGroups.erase(std::remove_if(mGroups.begin(), mGroups.end(),
                                     [](const std::set<InteractiveObject*>& group) { return group.empty(); }),
                      mGroups.end());
        mSelection.erase(object);
        mObjects.erase(std::remove_if(mObjects.begin(), mObjects.end(),
                                      [&](const ObjectData& data) { return data.object == object; }),
                       mObjects.end());
        mWorld->removeObject(object);
    }

    // Moves the one selected object to an end of both the editor's records and the world's list,
    // so that the two stay in step. The front is the end of the list: with [A, B, C], bringing B
    // to the front gives [A, C, B] and sending it back gives [B, A, C].
    void Screen_Editor::_reorder(bool toFront)
    {
        if (mSelection.size() != 1)
            return;
        InteractiveObject* object = mSelection.begin()->first;
        const auto moveIn = [&](auto& list, auto matches) {
            const auto found = std::find_if(list.begin(), list.end(), matches);
            if (found == list.end())
                return;
            // The element is copied before the erase, which invalidates the iterator. Pointers
            // into mObjects, such as those from _objectData, must not be kept across this move
            // either.
            auto item = *found;
            list.erase(found);
            if (toFront)
                list.push_back(item);
            else
                list.insert(list.begin(), item);
        };
        moveIn(mObjects, [&](const ObjectData& data) { return data.object == object; });
        mWorld->levelObjects().reorder(object, toFront);
    }

    // ---- the creation queue: paste and track ----

    void Screen_Editor::_startPaste()
    {
        if (mSelection.empty())
            return;
        // The position, angle, file and source lists are parallel and read with one index, so they
        // are emptied together; an entry left from an earlier run would pair an object with the
        // wrong place.
        mQueueMode = QM_Paste;
        mQueuePositions.clear();
        mQueueAngles.clear();
        mQueueFiles.clear();
        mQueueSources.clear();
        mQueueIndex = -1;
        _paste();
    }

    void Screen_Editor::_paste()
    {
        for (const auto& entry : mSelection)
        {
            // The copy is shifted so that it does not lie exactly on its source: an object at (10,
            // 10) gets a copy at (14, 6).
            mQueuePositions.push_back(entry.first->getWorldPosition2D() + Vector2(4.0f, -4.0f));
            mQueueAngles.push_back(entry.first->getWorldAngleZ());
            mQueueFiles.push_back(_getObjectDataCopy(entry.first).fileName);
            mQueueSources.push_back(entry.first);
        }
        // The selection may be emptied only now, since the lists above were filled from it. The
        // copies take its place as they arrive.
        selectObject(nullptr, false);
        mQueueFinished = false;
        // The index must be set before addObject is called, because the new object arrives, and
        // _queueArrived reads the index, while that call is still running. Only the first file is
        // requested here; each arrival requests the next.
        mQueueIndex = 0;
        addObject(mQueueFiles.front());
    }

    void Screen_Editor::_startTrack()
    {
        if (mSelection.size() != 2)
            return;
        mQueueMode = QM_Track;
        mQueuePositions.clear();
        // At -1 the first arrival goes to _pressTrack. The track cannot be planned earlier,
        // because the spacing depends on the width of a real piece.
        mQueueIndex = -1;
        mTrackKind = "locking";
        // One smooth end is enough to make the whole track smooth; with none the pieces are of the
        // locking kind.
        for (const auto& entry : mSelection)
            if (_getObjectDataCopy(entry.first).fileName.find("smooth") != std::string::npos)
                mTrackKind = "smooth";
        addObject("/Pondle/Objects/path_" + mTrackKind + "_mid.hs");
    }

    // Takes each newly made object and gives it the place the queue holds for it. A paste proceeds
    // one object at a time, every arrival starting the next, while a track's further pieces are
    // requested by the loop in _pressTrack. In idle mode it does nothing.
    void Screen_Editor::_queueArrived(InteractiveObject* object)
    {
        if (mQueueMode == QM_Paste && mQueueIndex >= 0 && mQueueIndex < static_cast<int>(mQueuePositions.size()))
        {
            const size_t i = static_cast<size_t>(mQueueIndex);
            selectObject(object, true);
            _placeObject(object, mQueuePositions[i], mQueueAngles[i]);
            // The properties come from the source's record as it is at this moment, replacing
            // those the new object was made with. The source's spout links and switch targets are
            // not copied here.
            if (ObjectData* data = _objectData(object))
                data->properties = _getObjectDataCopy(mQueueSources[i]).properties;
            // Advanced before the next addObject, whose object arrives inside that call and comes
            // back into this method; with the old index it would be put in the place just filled.
            ++mQueueIndex;
            if (mQueueIndex < static_cast<int>(mQueueFiles.size()))
                addObject(mQueueFiles[static_cast<size_t>(mQueueIndex)]);
            else
                mQueueFinished = true;
        }
        else if (mQueueMode == QM_Track)
        {
            if (mQueueIndex < 0)
                _pressTrack(object);
            else if (mQueueIndex < static_cast<int>(mQueuePositions.size()))
            {
                _placeObject(object, mQueuePositions[static_cast<size_t>(mQueueIndex)], mTrackAngle);
                ++mQueueIndex;
            }
        }
    }

    // Lays a straight track between the two selected ends. The first piece supplies the spacing,
    // the spacing gives the number of positions, and the start then stays in place while the
    // pieces follow one by one and the far end closes the row.
    void Screen_Editor::_pressTrack(InteractiveObject* firstPiece)
    {
        // The selection holds the two ends and, from here on, the pieces; the ends are read before any piece.
        InteractiveObject* a = nullptr;
        InteractiveObject* b = nullptr;
        for (const auto& entry : mSelection)
            (a ? b : a) = entry.first;
        if (!a || !b)
            return;
        // The start is the left end for now; with equal x it is the first in the selection's
        // order. Steep tracks may swap the two further down.
        InteractiveObject* start = b->getWorldPosition2D().x < a->getWorldPosition2D().x ? b : a;
        InteractiveObject* end = start == a ? b : a;
        Vector2 d = start->getWorldPosition2D() - end->getWorldPosition2D();
        // Straight up or down: taken as if the start lay a hair to the left, so the track is laid upwards from
        // the lower end like every other steep track.
        const float vertical = (d.y > 0.0f ? -1.0f : 1.0f) * Kelvane::MathConstants::HALF_PI;
        mTrackAngle = d.x != 0.0f ? std::atan(d.y / d.x) : vertical;
        const bool drawn = !firstPiece->mBackgroundSprites.empty() || !firstPiece->mForegroundSprites.empty();
        // The spacing is a little less than the sprite's width, so neighbouring pieces overlap by
        // 0.1: a width of 2.1 gives a step of 2.0.
        float length = drawn ? firstPiece->getSpriteWorldSizeAt(0).x - 0.1f : 0.0f;
        if (length <= 0.0f)
            length = 1.0f; // a piece without a usable sprite still makes a track, one unit a piece
        const float span = std::sqrt(d.x * d.x + d.y * d.y);
        // Together with the next test this rounds the span to the nearest whole number of steps,
        // with at least one. With a step of 2, a span of 8.5 gives 5 and then 4, as the rest of
        // 0.5 is under half a step; a span of 9 has a rest of 1 and stays at 5.
        int count = static_cast<int>(std::floor(span / length + 1.0f));
        if (count > 1 && std::fmod(span, length) < length / 2.0f)
            --count;
        // A steep track falling to the right is turned round to run upwards. From (0, 4) to (1, 0)
        // the angle is about -1.33; adding pi gives about 1.82, and the start becomes (1, 0).
        // Angle and ends must change together, or the pieces would be laid away from the other
        // end.
        if (std::fabs(d.x) < std::fabs(d.y) && mTrackAngle < 0.0f)
        {
            mTrackAngle += Kelvane::MathConstants::PI;
            std::swap(start, end);
        }
        _placeObject(start, start->getWorldPosition2D(), mTrackAngle);
        _placeObject(end, end->getWorldPosition2D(), mTrackAngle);
        mQueueFinished = false;
        // Leaving -1 here, before any further piece is requested, makes the next arrivals take
        // their positions from the list instead of planning the track again.
        mQueueIndex = 0;
        const Vector2 origin = start->getWorldPosition2D();
        const Vector2 direction(std::cos(mTrackAngle), std::sin(mTrackAngle));
        for (int i = 0; i < count; ++i)
        {
            // The start occupies step 0, so the list begins one step further on. The position has
            // to be stored before addObject is called, because the piece arrives during that call
            // and looks it up.
            mQueuePositions.push_back(origin + direction * (length * static_cast<float>(i + 1)));
            if (i == 0)
            {
                selectObject(firstPiece, false);
                _placeObject(firstPiece, mQueuePositions.back(), mTrackAngle);
                ++mQueueIndex;
            }
            else if (i < count - 1)
                addObject(_getObjectDataCopy(firstPiece).fileName);
            else
                _placeObject(end, mQueuePositions.back(), mTrackAngle);
        }
        mQueueFinished = true;
    }

    // ---- other screens ----

    void Screen_Editor::_openPalette()
    {
        _hideHints();
        mHideWhenCovered = true;
        Kelvane::ScreenManager::pushScreen(ST_EDITOR_OBJECT_SELECT);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_Editor::_editObject(InteractiveObject* object)
    {
        const ObjectData* data = _objectData(object);
        if (!data)
            return;
        PropertyList properties;
        const bool pipe = object->mInteractiveType == IT_Pipe;
        // Pipes and objects with a path open in path mode, over the level and through the same
        // camera, so the editor stays visible. Any other object opens as its object file on a
        // screen that hides the level.
        if (pipe || data->pathEditorDefault || !data->path.empty())
        {
            mHideWhenCovered = false;
            properties.setValueForKey("ObjectName", Property(object->getName()));
            properties.setValueForKey("CamPos", Property(mCameraPos));
            properties.setValueForKey("CamSize", Property(mCameraSize));
            properties.setValueForKey("PathMode", Property(1));
            properties.setValueForKey("DrawObject", Property(0));
            if (pipe && static_cast<Pipe*>(object)->mPipeType == 1)
                properties.setValueForKey("PathIsCurve", Property(1));
            std::vector<Vector2> points = data->path;
            // A pipe needs two points to have a length, so a new one starts as a level stretch of
            // 3 units around the camera's centre: (8.5, 5) to (11.5, 5) for a camera at (10, 5).
            // Other objects start from one point at the centre.
            if (points.empty() && pipe)
                points = {mCameraPos - Vector2(1.5f, 0.0f), mCameraPos + Vector2(1.5f, 0.0f)};
            else if (points.empty())
                points = {mCameraPos};
            for (size_t i = 0; i < points.size(); ++i)
                properties.setValueForKey("PathPoint" + std::to_string(i), Property(points[i]));
            if (pipe)
                properties.setValueForKey("RecalculateCenter", Property(1));
            else
            {
                properties.setValueForKey("DrawObjectGhostsAtPoints", Property(1));
                properties.setValueForKey("PositionOnlyPath", Property(1));
            }
        }
        else
        {
            properties.setValueForKey("Object", Property(data->fileName));
            mHideWhenCovered = true;
        }
        _hideHints();
        Kelvane::ScreenManager::pushScreen(ST_EDITOR_OBJECT_EDITOR, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    Screen_VisualHints* Screen_Editor::_hintOverlay()
    {
        return dynamic_cast<Screen_VisualHints*>(Kelvane::ScreenManager::getScreenWithName(ST_VISUAL_HINTS));
    }

    void Screen_Editor::_showHints()
    {
        mHideWhenCovered = false;
        mHintsActive = true;
        // An overlay that is already on the stack is entered again, so that there are never two of
        // them from this button.
        if (Screen_VisualHints* overlay = _hintOverlay())
        {
            overlay->reEnter();
            return;
        }
        PropertyList properties;
        // The overlay gets a bare pointer; the recorder still belongs to the editor, whose
        // destructor deletes it.
        properties.setValueForKey("Hints", Property(static_cast<const void*>(mVisualHint)));
        Kelvane::ScreenManager::pushScreen(ST_VISUAL_HINTS, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_Editor::_hideHints()
    {
        _setVisible(W_HINTS, false);
        if (Screen_VisualHints* overlay = _hintOverlay())
            overlay->removeScreen();
    }

    void Screen_Editor::_popAllChildScreens()
    {
        mHintsActive = false;
        // Pops are queued: one for every screen stacked above the editor now.
        const std::vector<Kelvane::GameScreen*>& stack = Kelvane::ScreenManager::mScreenStack;
        // Goes from the top of the stack down to the editor, which itself stays. Because the pops
        // are queued, the stack does not change under the iterators.
        for (auto it = stack.rbegin(); it != stack.rend() && *it != this; ++it)
            Kelvane::ScreenManager::popScreen(true);
    }

    void Screen_Editor::_playTest()
    {
        _popAllChildScreens();
        const std::string path = playTestPath();
        bool groupsWritten = false;
        // An empty path ends the test before saveLevel is tried. The child screens are closed by
        // then, even when the save fails.
        if (path.empty() || !saveLevel(path, groupsWritten))
        {
            Logger::printf(LOG_CHANNEL, Logger::ERROR, "the level could not be saved for a play test\n");
            return;
        }
        mHideWhenCovered = true;
        PropertyList properties;
        properties.setValueForKey("Level", Property(mLevelPath));
        properties.setValueForKey("CameraSize", Property(Vector2(64.0f, 96.0f)));
        properties.setValueForKey("CameraPos", Property(Vector2(0.0f, 0.0f)));
        properties.setValueForKey("PackName", Property(""));
        properties.setValueForKey("Name", Property("WIP"));
        properties.setValueForKey("CameFromEditor", Property(true));
        // The game gets the original grid image together with the temporary XML, so it plays the
        // present edits without writing them over the saved level.
        properties.setValueForKey("MetaFile", Property(path));
        Kelvane::ScreenManager::pushScreen(ST_GAME, properties);
        Kelvane::ScreenManager::commitScreenChanges();
        selectObject(nullptr, false);
    }

    PropertyList Screen_Editor::_folderProperties() const
    {
        return EditorLayout::folderProperties(mFolders);
    }

    // Starts a fresh editor on the same level with the same folders and camera. The present edits
    // are not saved here, so whatever was not saved before is lost.
    void Screen_Editor::_reload()
    {
        // Without this the new editor could be given the cached image, and a grid picture changed
        // on disk would not show.
        Kelvane::TextureManager::getManager()->clearTexture(mLevelPath);
        // The values are copied into the list before the screens are popped, since this editor is
        // one of them.
        PropertyList properties = _folderProperties();
        properties.setValueForKey("Level", Property(mLevelPath));
        properties.setValueForKey("CameraSize", Property(mCameraSize));
        properties.setValueForKey("CameraPos", Property(mCameraPos));
        Kelvane::ScreenManager::popAllScreens();
        Kelvane::ScreenManager::pushScreen(ST_EDITOR, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_Editor::backKeyPressed()
    {
        // A second press while the screen is already leaving is ignored, so the level browser is
        // not requested twice.
        if (mBackPressed)
            return;
        mBackPressed = true;
        PropertyList properties = _folderProperties();
        properties.setValueForKey("EditMode", Property(true));
        ScreenSettings::goEditorLevelSelect(properties);
    }

    void Screen_Editor::_newRandomSeed()
    {
        // The seed is the time in whole seconds, so two presses within the same second give the
        // same seed.
        if (mWorld)
            mWorld->levelProperties().setValueForKey("RandomSeed", Property(static_cast<int>(std::time(nullptr))));
    }
}
