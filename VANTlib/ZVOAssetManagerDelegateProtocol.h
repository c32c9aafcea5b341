#pragma once

#include <VANTlib/URLTypes.h>

namespace VANT
{
    /// What an asset manager tells of its list request; both callbacks are optional.
    class ZVOAssetManagerDelegateProtocol
    {
    public:
        virtual ~ZVOAssetManagerDelegateProtocol() = default;
        /// The reply was processed into the catalogues.
        virtual void assetManagerServerListDidFinishLoading() {}
        /// The request failed with the transfer's error.
        virtual void assetManagerServerListDidFailWithError(const URLError& /*error*/) {}
    };
}
