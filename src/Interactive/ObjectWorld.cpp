/*
 * Keeps the single pointer to the running level's services, and the default answers for a level
 * that does not override the optional ones.
 */
#include <Pondle/Interactive/ObjectWorld.h>

namespace Pondle
{
    namespace
    {
        ObjectWorld* gCurrentWorld = nullptr;
    }

    ObjectWorld::~ObjectWorld()
    {
        // Only the installed world clears the pointer, so a level installed before the old one is
        // destroyed stays current.
        if (gCurrentWorld == this)
            gCurrentWorld = nullptr;
    }

    ObjectWorld* ObjectWorld::current()
    {
        return gCurrentWorld;
    }

    void ObjectWorld::setCurrent(ObjectWorld* world)
    {
        gCurrentWorld = world;
    }

    bool ObjectWorld::isDiggable(int)
    {
        return false;
    }

    bool ObjectWorld::toadstoolAchievementPending()
    {
        return false;
    }

    void ObjectWorld::clearToadstoolAchievementPending()
    {
    }

    bool ObjectWorld::goalsComplete()
    {
        return true;
    }

    ObjectWind* ObjectWorld::wind()
    {
        return nullptr;
    }

    const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>* ObjectWorld::particleTextures()
    {
        return nullptr;
    }

    ObjectRibbon* ObjectWorld::createRibbon(const RibbonSettings&)
    {
        return nullptr;
    }
}
