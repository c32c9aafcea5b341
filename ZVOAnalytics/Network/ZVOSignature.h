#pragma once

#include <map>
#include <string>

namespace ZVO
{
    /// A request's fields by name; every value is sent as text.
    using RequestFields = std::map<std::string, std::string>;

    /// The sorted, encoded "name=value" pairs of the fields, joined with "&": each value with its spaces made
    /// "+" and then parameter-encoded.
    std::string signatureBaseOfFields(const RequestFields& fields);
    /// The analytics signature: HMAC-SHA1 of the URL-encoded pairs under "<secret>&", in Base64, parameter-encoded.
    std::string analyticsSignature(const RequestFields& fields, const std::string& secret);
    /// The plain backend signature: the same over "<method>&<encoded endpoint>&<encoded pairs>".
    std::string backendSignature(const RequestFields& fields, const std::string& method, const std::string& endpoint,
                                 const std::string& secret);
}
