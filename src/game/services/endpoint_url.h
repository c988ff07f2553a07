#pragma once
// What the services need to know about an http(s) address before they post to it: the form
// libcurl takes (a ClickHouse insert address is easiest written with its query in plain words:
// "...?query=INSERT INTO tollberry.events FORMAT JSONEachRow"), whether it carries credentials
// of its own, and whether it stays on this machine (where plain http cannot be overheard).
#include <string>

namespace QuillfenSDK {

class EndpointUrl {
  public:
    // The address with every byte a URL may not hold as it is (spaces, quotes, braces, control
    // and non-ASCII bytes) percent-encoded; a '%' already followed by two hex digits stays.
    static std::string Encoded(const std::string& url);
    // The host, lower case, without brackets, userinfo or port; empty when there is none.
    static std::string Host(const std::string& url);
    // localhost, 127.0.0.0/8 or ::1.
    static bool IsLoopback(const std::string& url);
    // A user:password@ part, or a user= or password= query parameter (ClickHouse's own form).
    static bool HasCredentials(const std::string& url);
    // The query's password= values replaced by ***.
    static std::string MaskQuerySecrets(const std::string& url);
};

}  // namespace QuillfenSDK
