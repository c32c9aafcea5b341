#pragma once

#include <memory>
#include <string>

#include <VANTlib/EasyURLOperationBase.h>

namespace VANT
{
    class EasyURLCopy;
    class EasyURLCopyNotifyDelegate;

    /// One download of the URL copier: a GET on a worker thread whose body goes, piece by piece and in order,
    /// to its recipient on the main thread. A cancel, or a body past its largest length, stops the connection;
    /// nothing a copy downloads is stored in the cache.
    class EasyURLCopyOperation : public EasyURLOperationBase
    {
    public:
        EasyURLCopyOperation(const EasyURLCopy& copier, const std::string& source, const std::string& destination,
                             std::shared_ptr<EasyURLCopyNotifyDelegate> recipient, CacheBehavior behavior,
                             const HeaderFields& headers, std::uint64_t largestBody);

        /// "(EasyURLOperation:<source> -> <destination>, cacheBehavior:<n>, running:<YES|NO>, ...)".
        std::string description() const;

    private:
        void _transfer() override;

        std::string dstURL;
    };
}
