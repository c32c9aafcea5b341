/*
 * Gathers level designs from static registration objects at program start and finds them by exact
 * name.
 */
#include "LevelCatalogue.h"

namespace PondleContent
{
    namespace LevelCatalogue
    {
        namespace
        {
            std::vector<Entry>& all()
            {
                // Created on first use, so registrations in other source files can run in whatever
                // order.
                static std::vector<Entry> levels;
                return levels;
            }
        } // namespace

        Registration::Registration(const char* name, LevelDesign (*design)(const LevelRecord&))
        {
            all().push_back(Entry{name, design});
        }

        const Entry* find(const std::string& name)
        {
            // Should a name be registered twice, the earlier entry wins.
            for (const Entry& entry : all())
                if (entry.name == name)
                    return &entry;
            return nullptr;
        }

        const std::vector<Entry>& entries() { return all(); }
    } // namespace LevelCatalogue
} // namespace PondleContent
