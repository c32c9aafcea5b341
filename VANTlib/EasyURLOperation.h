#pragma once

#include <memory>
#include <string>

#include <VANTlib/EasyURLOperationBase.h>

namespace VANT
{
    class EasyURLDownloader;
    class EasyURLDownloaderNotifyDelegate;

    /// One download of the in-memory downloader. Unlike a copy, it keeps the shared cache up to date: a 200
    /// reply is stored, a 304 marks the stored reply as confirmed. A cancel ends the wait but not the transfer.
    class EasyURLOperation : public EasyURLOperationBase
    {
    public:
        EasyURLOperation(const EasyURLDownloader& downloader, const std::string& url,
                         std::shared_ptr<EasyURLDownloaderNotifyDelegate> recipient, CacheBehavior behavior,
                         const HeaderFields& headers);

        /// "(EasyURLOperation:<url>, cacheBehavior:<n>, running:<YES|NO>, ...)".
        std::string description() const;

    private:
        void _transfer() override;
        void _updateCache(const HTTPURLResponse& response, const std::vector<char>& body);
    };
}
