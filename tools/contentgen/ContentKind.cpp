/*
 * Collects content kinds from static registration objects during program start and hands main a
 * sorted copy to run.
 */
#include "ContentKind.h"

#include <algorithm>

namespace PondleContent
{
    namespace
    {
        std::vector<ContentKind>& kinds()
        {
            // Being function-local, the list is built on first use, so a registration in another
            // source file can safely run before this one's statics.
            static std::vector<ContentKind> all;
            return all;
        }
    } // namespace

    ContentKindRegistration::ContentKindRegistration(const char* name, int order, bool (*generate)(GenerationContext&))
    {
        kinds().push_back(ContentKind{name, order, generate});
    }

    std::vector<ContentKind> registeredKinds()
    {
        std::vector<ContentKind> sorted = kinds();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ContentKind& a, const ContentKind& b) { return a.order < b.order; });
        return sorted;
    }
} // namespace PondleContent
