#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class FileManager;
}

struct _xmlNode;

namespace Pondle
{
    /// The portal settings of every level pack, read once from "/Pondle/Data/Portal.xml": how the floating portal
    /// moves in each of its transitions, which animations the results character plays for each occasion, which
    /// props it shows at the start, which skeleton it is built from, and which sound group loops behind the
    /// results. Levels of a pack may override the animations, props and character. Main thread only.
    class PortalSettings
    {
    public:
        /// The seven attributes of a "SkeletonActor" element, in order.
        struct SkeletonActorData
        {
            std::string channel;
            std::string id;
            std::string skeleton;
            std::string animation;
            std::string scene;
            std::string groupsToLoad;
            std::string scenesToLoad;
        };

        /// One initial scene prop: the scenes it belongs to and the animation it plays.
        struct PropData
        {
            std::vector<std::string> scenes;
            std::string animation;
        };

        typedef std::map<std::string, std::string> AnimationTable;  ///< animation id to animation name
        typedef std::map<std::string, PropData> PropTable;           ///< prop name to prop
        typedef std::map<std::string, Kelvane::Property> TransitionKeys;

        /// The settings of one pack.
        struct EpisodeContainerType
        {
            SkeletonActorData skeletonActor;
            AnimationTable animations;
            PropTable sceneProps;
            std::map<std::string, TransitionKeys> transitions;
        };

        static constexpr const char* FILE_PATH = "/Pondle/Data/Portal.xml";

        /// Empty tables, then the settings file.
        PortalSettings();
        ~PortalSettings() = default;
        PortalSettings(const PortalSettings&) = delete;
        PortalSettings& operator=(const PortalSettings&) = delete;

        /// The store, built (and the file read) on first use; never null.
        static PortalSettings* getInstance();
        /// Replaces the store by a fresh one that reads the file again (the main menu does so on entering).
        static void reload();

        /// Reads the file at `path` (exact name) and merges it into the tables; a missing file changes nothing.
        void loadFromXml(const std::string& path);

        /// The level's own initial props, else the pack's; null for a pack the file does not name. Owned here.
        const PropTable* getInitialSceneProps(std::string pack, int level) const;
        /// The animation name for `id`: the level's, else the pack's, else empty.
        std::string getAnimation(std::string pack, int level, const std::string& id) const;
        /// The level's character data (never for level -1), else the pack's, else all-empty data.
        const SkeletonActorData& getAnimationSkeletonActorData(std::string pack, int level) const;
        /// Whether the pack (or, for an empty or unknown name, the first pack by name) has that transition.
        bool hasTransition(const std::string& pack, std::string name) const;
        /// One key of a transition of the pack chosen as for hasTransition; an empty property (0 as a number,
        /// (0, 0) as a vector) with a log line when there is no such key.
        Kelvane::Property getTransitionProperty(const std::string& pack, std::string transition,
                                                std::string key) const;
        Kelvane::Vector2 getTransitionPosition(const std::string& pack, std::string transition, std::string key) const;
        float getTransitionScale(const std::string& pack, std::string transition, std::string key) const;
        float getTransitionTime(const std::string& pack, std::string transition, std::string key) const;
        /// The pack's ambient loop sound group; -1 when none.
        int getAmbientLoop(std::string pack) const;

        /// The file-read continuation (a Kelvane::FileManager::ReadFileCallbackParameters*).
        void _settingsFileLoaded(void* parameters);

    private:
        typedef std::pair<std::string, int> LevelKey;

        void _loadFromXmlNode(_xmlNode* root);
        void _loadPack(_xmlNode* pack, const std::string& name);
        void _loadLevel(_xmlNode* level, const std::string& pack);
        void _loadSkeletonActorFromXMLNode(_xmlNode* node, SkeletonActorData& into);
        void _loadScenePropsFromXMLNode(_xmlNode* node, PropTable& into);
        void _loadAnimationsFromXMLNode(_xmlNode* node, AnimationTable& into);
        void _loadTransitionsFromXMLNode(_xmlNode* node, std::map<std::string, TransitionKeys>& into);
        const EpisodeContainerType* _transitionPack(const std::string& pack) const;

        Kelvane::FileManager* mFileManager;
        std::map<std::string, EpisodeContainerType> mEpisodes;
        std::map<LevelKey, SkeletonActorData> mLevelSkeletonActors;
        std::map<LevelKey, AnimationTable> mLevelAnimations;
        std::map<LevelKey, PropTable> mLevelSceneProps;
        std::map<std::string, int> mAmbientLoops;
        SkeletonActorData mDefaultSkeletonActorData;
    };
}
