// The level properties the world understands: the random seed, the bonus mark, the wind's sight and turn
// restraint, the plants' growth, the finger breeze, the rain's reabsorb timeout and the environment's textures.

#include <Pondle/World/World.h>

#include <cstdlib>
#include <cstring>

#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindSimulation.h>

namespace Pondle
{
    using namespace PondleConstants;

    namespace
    {
        const char* const TEXTURE_FOLDER = "/Pondle/Textures/";
        const char* const BRIGHT_BACKGROUND = "materials_bg_BRIGHT.webp";

        // One row of the table: the name that EnvironmentType is matched with, then three file
        // names inside TEXTURE_FOLDER.
        struct Environment
        {
            const char* name;
            const char* background;
            const char* stone;
            const char* rockOutline;
        };

        // The first entry also serves every name not listed.
        const Environment ENVIRONMENTS[] = {
            {"beach", "materials_bg_beach_pondle.webp", "materials_stone_beach.webp",
             "material_outline_rock_beach.webp"},
            {"snow", "materials_bg_snow.webp", "materials_stone_snow.webp", "material_outline_rock_alpine.webp"},
            {"paris", "materials_bg_paris_trees.webp", "materials_stone_paris.webp",
             "material_outline_rock_thornbrack.webp"},
            {"tarbo_beach", "materials_bg_beach_tarbo.webp", "materials_stone_tarbo_beach.webp",
             "material_outline_rock_dunmarrowed.webp"},
            {"canyon", "materials_bg_canyon.webp", "materials_stone_canyon.webp", "material_outline_rock_canyon.webp"},
            {"orsolo", "materials_bg_orsolo_pondle.webp", "materials_stone_orsolo.webp",
             "material_outline_rock_orsolo.webp"},
            {"tarbo_art", "materials_bg_tarbo_art.webp", "materials_stone_tarbo_art.webp",
             "material_outline_rock_corvelle.webp"},
            {"zr_space", "materials_bg_spaceZR.webp", "materials_stone_spaceZR.webp",
             "material_outline_rock_space.webp"},
        };
        // Has to be spelled as in the table, since the row's name is compared with it.
        const char* const SPACE_ENVIRONMENT = "zr_space";

        // The match is exact, case included: "Snow" finds no row and gets the one for "beach". The
        // reference points into the constant table, so it stays valid.
        const Environment& environmentNamed(const std::string& name)
        {
            for (const Environment& environment : ENVIRONMENTS)
                if (name == environment.name)
                    return environment;
            return ENVIRONMENTS[0];
        }

        Kelvane::SharedPtr<Kelvane::Texture> texture(const char* name)
        {
            return Kelvane::TextureManager::getManager()->getTexture(std::string(TEXTURE_FOLDER) + name);
        }

        // Reads `key` into `into` when the list holds it.
        void readFloat(const Kelvane::PropertyList& properties, const char* key, float& into)
        {
            // Without the key the target keeps its value, so a level that is silent about a
            // setting stays with what was there before.
            if (const Kelvane::Property* value = properties.getValueForKey(key))
                into = value->asFloat();
        }
    }

    // Runs after each property block, and each time over the whole merged list, so the steps have
    // to bear repeating: keys from an earlier block are applied again along with the new ones.
    void World::_applyLevelProperties()
    {
        const Kelvane::PropertyList& p = mLevelProperties;
        // While the seed is in the list, each further block starts the random sequence over. A
        // seed of zero or below is stored but leaves the generator alone.
        if (const Kelvane::Property* seed = p.getValueForKey("RandomSeed"))
        {
            mRandomSeed = seed->asInt();
            // Seeded now as well as when loading ends, the objects the file goes on to make draw the same numbers
            // in every play: a seed's bobbing decides which drops it catches.
            if (mRandomSeed > 0)
                std::srand(static_cast<unsigned>(mRandomSeed));
        }
        // Exactly 1 marks a bonus level. Another number clears the mark, and a missing key leaves
        // it as it was.
        if (const Kelvane::Property* bonus = p.getValueForKey("BonusLevel"))
            mIsBonusLevel = bonus->asInt() == 1;
        // The wind was made with the grids, before the level file: it takes the level's look-ahead now.
        if (WindSimulation* wind = mWeather->getWindSimulation())
        {
            readFloat(p, "WindSightMin", wind->mSightMin);
            readFloat(p, "WindSightMax", wind->mSightMax);
            readFloat(p, "WindTurnRestraintMin", wind->mTurnRestraintMin);
            readFloat(p, "WindTurnRestraintMax", wind->mTurnRestraintMax);
        }
        // These six go into the world's fields first and are then gathered into PlantParameters by
        // position, so their order there has to follow the fields of that struct.
        readFloat(p, "PlantMaxWidth", mLevelObjects.mPlantMaxWidth);
        readFloat(p, "PlantMinWidth", mLevelObjects.mPlantMinWidth);
        readFloat(p, "PlantSegmentGrowthTime", mLevelObjects.mPlantSegmentGrowthTime);
        readFloat(p, "PlantSegmentDeathTime", mLevelObjects.mPlantSegmentDeathTime);
        readFloat(p, "PlantSegmentLength", mLevelObjects.mPlantSegmentLength);
        readFloat(p, "PlantStartSegmentLength", mLevelObjects.mPlantStartSegmentLength);
        // Only the plants that exist by now take the level's values; later ones keep their own.
        const PlantParameters plants{mLevelObjects.mPlantMaxWidth,          mLevelObjects.mPlantMinWidth,
                                     mLevelObjects.mPlantSegmentGrowthTime, mLevelObjects.mPlantSegmentDeathTime,
                                     mLevelObjects.mPlantSegmentLength,     mLevelObjects.mPlantStartSegmentLength};
        // Without a kind for plants the values reach no object, but they stay in the world's
        // fields.
        if (const LevelObjectKind* plantKind = LevelObjectKinds::find(IT_Plant))
            for (InteractiveObject* object : mLevelObjects.mObjects)
                if (object->mInteractiveType == IT_Plant)
                    plantKind->setPlantParameters(*object, plants);
        readFloat(p, "BreezeDistance", mLevelObjects.mBreezeDistance);
        readFloat(p, "BreezeSpeed", mLevelObjects.mBreezeSpeed);
        // Read as a float and cut towards zero, so 7.9 gives 7 rays.
        if (const Kelvane::Property* rays = p.getValueForKey("NumOfRays"))
            mLevelObjects.mNumOfRays = static_cast<int>(rays->asFloat());

        // Cleared first, so that a list without EnvironmentType counts as no space level.
        mIsSpaceEnvironment = false;
        if (const Kelvane::Property* type = p.getValueForKey("EnvironmentType"))
        {
            const Environment& environment = environmentNamed(type->asString());
            mBackgroundTexture = texture(environment.background);
            GameSettings::currentLevelBackgroundTexture = mBackgroundTexture;
            // The water's background is the same bright picture in every environment.
            mWaterBackgroundTexture = texture(BRIGHT_BACKGROUND);
            // The rock slot exists only once the vector is one longer than its index: for an index
            // of 2 it needs three entries. It is resized only when too short, so textures already
            // set for other materials are kept.
            if (mTerrain->mMaterialTextures.size() <= static_cast<size_t>(ROCK_MATERIAL_TEXTURE_INDEX))
                mTerrain->mMaterialTextures.resize(ROCK_MATERIAL_TEXTURE_INDEX + 1);
            mTerrain->mMaterialTextures[ROCK_MATERIAL_TEXTURE_INDEX] = texture(environment.stone);
            mTerrain->mOutlineTextures[MT_Rock] = texture(environment.rockOutline);
            // The name of the row found is compared, not the name in the file, so an unknown name
            // that fell back to the first row is not space. Both are plain char pointers, which ==
            // would compare by address.
            mIsSpaceEnvironment = std::strcmp(environment.name, SPACE_ENVIRONMENT) == 0;
        }
        readFloat(p, "NoReabsorbTimeout", mNoReabsorbTimeout);
    }
}
