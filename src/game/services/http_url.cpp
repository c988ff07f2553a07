#include "game/services/http_client.h"

#include "game/services/endpoint_url.h"

// What is said of a URL is the same whichever transport carries it.
namespace QuillfenSDK {

std::string HttpClient::Redacted(const std::string& url) {
    // A ClickHouse address may carry its password as a query parameter.
    const std::string masked = EndpointUrl::MaskQuerySecrets(url);
    const size_t scheme = masked.find("://");
    if (scheme == std::string::npos)
        return masked;
    const size_t hostStart = scheme + 3;
    const size_t authorityEnd = masked.find_first_of("/?#", hostStart);
    const size_t at =
        masked.rfind('@', authorityEnd == std::string::npos ? masked.size() : authorityEnd);
    if (at == std::string::npos || at < hostStart)
        return masked;
    return masked.substr(0, hostStart) + "***@" + masked.substr(at + 1);
}

bool HttpClient::IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace QuillfenSDK
