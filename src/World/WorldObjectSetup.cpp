// Fitting each level object into the level once its description has loaded: room cut in the dirt, shapes
// filled with invisible solid, the fluids touch and endless spouts can give, attraction fields for vacuums,
// tracks for objects on a motor path; then the parent links of the scene graph.

#include <Pondle/World/World.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/LevelSeams.h>
#include <Pondle/World/Terrain.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const char* const LOG_CHANNEL = "GVK";
        const char* const ATTRACTION_FIELD_FILE = "/Pondle/Objects/cloud_attraction_field.hs";
        const char* const SMOOTH_TRACK_FILE = "/Pondle/Objects/obj_tracks_smooth.hs";
        const char* const TRACK_FILE = "/Pondle/Objects/obj_tracks.hs";
        const char* const REFERENCE_KEY = "ReferenceObject";
        // Matched anywhere in an object's file name, so the first entry, having no extension, also
        // catches names that continue after it.
        const char* const DRAIN_FILE_PARTS[] = {"basic_drain", "broken_pipe.hs", "broken_pipe_brask.hs"};

        // The objects the world makes for others keep numbering on over every level of the run.
        int gAttractionFieldCount = 0;
        // The running numbers go into the helpers' names, so two tracks, or two attraction fields,
        // do not end up with the same one.
        int gTrackCount = 0;

        // The object's up direction scaled by `lengths` times its world scale's length.
        Vector2 alongUp(const InteractiveObject& object, float lengths)
        {
            // The length of the scale vector counts both axes: a scale of (3, 4) has length 5, so
            // two lengths are 10 units. The object's angle plus a quarter turn is its up
            // direction; at angle 0 the result is (0, 10).
            const Vector2 scale = object.getWorldScale2D();
            const float s = std::sqrt(scale.x * scale.x + scale.y * scale.y);
            const float up = object.getWorldAngleZ() + Kelvane::MathConstants::PI * 0.5f;
            return Vector2(std::cos(up), std::sin(up)) * (lengths * s);
        }

        bool isDrainFile(const std::string& file)
        {
            return std::any_of(std::begin(DRAIN_FILE_PARTS), std::end(DRAIN_FILE_PARTS),
                               [&](const char* part) { return Kelvane::StringHelper::stringContains(file, part); });
        }

        std::string propertyText(const InteractiveObject& object, const char* key)
        {
            const Kelvane::Property* value = object.mProperties.getValueForKey(key);
            return value ? value->asString() : std::string();
        }
    }

    // Runs when the load of an object's description has ended, whether it worked or not. A loaded
    // object is fitted into the terrain and may get a track; a failed one is removed and deleted,
    // and the level goes on without it. Either way one pending load is settled.
    void World::interactiveObjectLoaded(void* parameters)
    {
        const auto* loaded = static_cast<InteractiveObjectLoadedParameters*>(parameters);
        InteractiveObject* object = loaded->object;
        Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::DEBUG, "got object: %s\n", object->mFilename.c_str());
        const bool ok = loaded->result == 1;
        if (ok)
            _fitLoadedObject(*object);
        else
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "Failed to load Interactive Object!!! deleting object and continuing... "
                                    "('%s', result %d)\n",
                                    object->mFilename.c_str(), loaded->result);
            // The world has to let go of the object before the delete, or its lists would keep a
            // dangling pointer.
            _forgetObject(object);
            delete object;
        }
        --mLevelObjects.mPendingLoads;
        std::vector<Vector2> path;
        bool closed = false;
        // Testing ok first keeps this from touching an object deleted above. A track adds a
        // pending load of its own, so it is created before the completion check, which would
        // otherwise not see it as outstanding.
        if (ok && object->getMotorPath(path, closed))
            _createTrack(*object);
        if (mLoad.isRunning())
            _levelDoneLoadingCheck();
    }

    // The tests run in order and the first match settles it: a star, then a drain recognised by
    // its file name whatever its type, then the remaining types. A star or drain therefore never
    // reaches the switch.
    void World::_fitLoadedObject(InteractiveObject& object)
    {
        if (object.mInteractiveType == IT_Star)
        {
            // Equal end points shrink the capsule to a circle around the star. Only dirt is listed
            // for clearing.
            _clearMaterialInCapsule(getMaterialGrid(), object.getWorldPosition2D(), object.getWorldPosition2D(),
                                    static_cast<float>(STAR_SEED_CUT_RADIUS), {MT_Dirt}, false, false);
            return;
        }
        if (isDrainFile(object.mFilename))
        {
            // A drain cuts its hole unless NoCutHole is present and not zero; a missing property
            // counts as zero.
            const Kelvane::Property* noCut = object.mProperties.getValueForKey("NoCutHole");
            if (!noCut || noCut->asInt() == 0)
            {
                const Vector2 centre = object.getWorldPosition2D() + alongUp(object, 2.0f);
                _clearMaterialInCapsule(getMaterialGrid(), centre, centre, static_cast<float>(DRAIN_CUT_RADIUS), {MT_Dirt},
                                        false, false);
            }
            return;
        }
        switch (object.mInteractiveType)
        {
        case IT_Spout:
        {
            // For both types -1 means none. A touch type takes precedence, and the endless type is
            // considered only without one. The flags are only raised here, so one open spout is
            // enough to make a fluid available, and a blocked one does not withdraw it.
            const Spout& spout = static_cast<const Spout&>(object);
            const int touch = spout.getTouchSpoutFluidType();
            const int endless = spout.getInfiniteSpoutFluidType();
            if (touch != -1)
            {
                if (touch < FT_Count && !spout.mMouthBlocked)
                    mLevelObjects.mTouchSpoutFluids[touch] = true;
            }
            else if (endless != -1 && endless < FT_Count && !spout.mMouthBlocked)
                mLevelObjects.mInfiniteSpoutFluids[endless] = true;
            break;
        }
        case IT_WindGenerator:
        {
            const LevelObjectKind* kind = LevelObjectKinds::find(IT_WindGenerator);
            if (kind && kind->isVacuum(object))
                _createAttractionField(object, *kind);
            break;
        }
        case IT_Switch:
            if (static_cast<const Switch&>(object).mSwitchType == Switch::ST_Flip)
            {
                const Vector2 centre = object.getWorldPosition2D() + alongUp(object, 5.0f);
                _clearMaterialInCapsule(getMaterialGrid(), centre, centre, static_cast<float>(SWITCH_CUT_RADIUS), {MT_Dirt},
                                        false, false);
            }
            break;
        default:
            // Despite the flag's name nothing is emptied: the cells inside the shape become
            // invisible solid, whatever they held before.
            if (object.mClearMaterialGrid)
                _fillMaterialGridUsingObjectShape(mTerrain->getMaterialGrid(), &object, MT_InvisibleSolid, true);
            break;
        }
    }

    // Common start for the objects the world makes itself. The reference's name travels in the
    // properties, so the done callback can find the object the helper was made for. The helper
    // joins the object list and the pending count before init, so both are in place even if the
    // callback were to fire during that call.
    void World::_loadHelperObject(InteractiveObject* helper, const InteractiveObject& reference,
                                  const std::string& file, const std::string& name, void (World::*done)(void*))
    {
        Kelvane::PropertyList properties;
        properties.setValueForKey(REFERENCE_KEY, Kelvane::Property(std::string(reference.getName())));
        helper->setName(name);
        helper->mWorld = this;
        mLevelObjects.mObjects.push_back(helper);
        ++mLevelObjects.mPendingLoads;
        // Helpers stay whatever their description gives: their done callbacks do not look at the result.
        helper->init(file, properties, Kelvane::CreateMemberCallbackPtr(*this, done));
    }

    // The field starts at the vacuum's position and angle, scaled to one grid cell. The vacuum
    // receives its pointer as soon as the load has been requested, so it must not count on the
    // description being there yet.
    void World::_createAttractionField(InteractiveObject& vacuum, const LevelObjectKind& kind)
    {
        auto* field = new InteractiveObject(
            vacuum.getWorldPosition2D(), vacuum.getWorldAngleZ(),
            Vector2(mTerrain->getGrid()->getAbsCellWidth(), mTerrain->getGrid()->getAbsCellHeight()), true, false);
        _loadHelperObject(field, vacuum, ATTRACTION_FIELD_FILE,
                          "_cloudAttractionField" + std::to_string(gAttractionFieldCount++),
                          &World::attractionFieldObjectLoaded);
        kind.setAttractionField(vacuum, field);
        if (mLevelSeams)
            mLevelSeams->calculateCloudAttractionField(&vacuum);
    }

    // A track is an object of the pipe kind, placed where the moving object is. It gets its path
    // only in trackObjectLoaded, once its own description has loaded.
    void World::_createTrack(InteractiveObject& object)
    {
        const LevelObjectKind* pipes = LevelObjectKinds::find(IT_Pipe);
        if (!pipes)
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                    "object '%s' moves along a path, but no track can be made here\n",
                                    object.getName());
            return;
        }
        const Vector2 scale(mTerrain->getGrid()->getAbsCellWidth(), mTerrain->getGrid()->getAbsCellHeight());
        InteractiveObject* track = pipes->create(*this, object.getWorldPosition2D(), object.getWorldAngleZ(), scale);
        // A gravity scale above zero selects the smooth track file; zero or less selects the plain
        // one.
        _loadHelperObject(track, object, object.mGravityScale > 0.0f ? SMOOTH_TRACK_FILE : TRACK_FILE,
                          "_autotrack" + std::to_string(gTrackCount++), &World::trackObjectLoaded);
    }

    // The field needs nothing more once loaded, so this only settles the pending load that
    // _loadHelperObject counted.
    void World::attractionFieldObjectLoaded(void*)
    {
        --mLevelObjects.mPendingLoads;
        if (mLoad.isRunning())
            _levelDoneLoadingCheck();
    }

    void World::trackObjectLoaded(void* parameters)
    {
        InteractiveObject* track = static_cast<InteractiveObjectLoadedParameters*>(parameters)->object;
        // The moving object is looked up by name, not by a stored pointer. If it has left the list
        // in the meantime, nothing matches and the track simply gets no path.
        const std::string reference = propertyText(*track, REFERENCE_KEY);
        const LevelObjectKind* pipes = LevelObjectKinds::find(IT_Pipe);
        for (InteractiveObject* object : mLevelObjects.mObjects)
        {
            std::vector<Vector2> points;
            bool closed = false;
            if (object->getName() != reference || !object->getMotorPath(points, closed) || points.empty())
                continue;
            // A closed path gets its first point again at the end: A, B, C becomes A, B, C, A, so
            // the track also covers the way back.
            if (closed)
                points.push_back(points.front());
            // The path is converted into the track's own coordinates before the pipe kind follows
            // it.
            for (Vector2& point : points)
                point = track->inverseTransformPoint(point);
            if (pipes)
                pipes->followPath(*track, points);
        }
        // Counted down only after the path is set, so the completion check below does not run with
        // this track still unshaped.
        --mLevelObjects.mPendingLoads;
        if (mLoad.isRunning())
            _levelDoneLoadingCheck();
    }

    // Turns the cells whose position lies inside the object's shape into filled cells of the given
    // material. The bounding box only limits the search; contains decides cell by cell. Rows and
    // columns come from the terrain's grid, so `grid` must share its layout.
    void World::_fillMaterialGridUsingObjectShape(IndexGrid<MaterialInfo>* grid, InteractiveObject* object,
                                                  MaterialType material, bool overwrite)
    {
        const GridCell a = mTerrain->getGrid()->getCellForPos(object->mAABB.min);
        const GridCell b = mTerrain->getGrid()->getCellForPos(object->mAABB.max);
        // The box's lower corner lies on the higher row: rows grow downward.
        if (a.y < b.y)
            return;
        // Both ends are included: with the lower corner in row 12 and the upper in row 10, rows
        // 12, 11 and 10 are visited.
        for (int row = a.y; row >= b.y; --row)
            for (int column = a.x; column <= b.x; ++column)
            {
                MaterialInfo& cell = grid->at(column, row);
                int shape = -1;
                // Without overwrite only empty cells are taken; with it, the shape alone decides.
                if ((!overwrite && cell.material != MT_Empty) ||
                    !object->contains(mTerrain->getGrid()->getCellPos(GridCell(column, row)), shape))
                    continue;
                cell.material = material;
                cell.cloudFlag = 0;
                cell.dirty = true;
                cell.collisionStatus = CS_Filled;
                // The dots are stored by cell apart from the material grid, so they have to be
                // erased here or they would remain in a cell that is now solid.
                mTerrain->mAlgaeDots.erase(GridCell(column, row));
                mTerrain->mCoalDots.erase(GridCell(column, row));
                _flagCellForRedraw(GridCell(column, row));
            }
    }
}
