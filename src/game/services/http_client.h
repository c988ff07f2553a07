#pragma once
// One plain HTTP(S) exchange for the services' worker threads, through libcurl: a time limit, a
// cap on the answer's size, only http and https, and a cancel flag polled while the transfer
// runs. A redirect is never followed here: the answer comes back with its Location, and
// HttpPolicy (above any transport) decides what a caller may follow. Never called on the main
// thread.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace QuillfenSDK {

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // GET or POST
    std::vector<std::string> headers;
    std::string body;
    double timeLimitSeconds = 10.0;
    size_t maxResponseBytes = 1024 * 1024;
    // False: the caller needs only the status; the body is read and dropped whatever its size.
    bool keepBody = true;
    // HTTP Basic credentials, sent only when user is set (never part of the URL or the log).
    std::string user;
    std::string password;
};

struct HttpResponse {
    // 0 when no answer came (transport failure, time limit, cap, cancel): see error.
    long status = 0;
    std::string body;
    std::string etag;
    std::string retryAfter;  // the Retry-After header as sent
    std::string location;    // the Location header of a redirect, as sent
    std::string error;       // one line, empty on a complete exchange
    bool tooLarge = false;
    bool timedOut = false;
};

class HttpClient {
  public:
    // Opens and starts libcurl (once per process, see CurlLibrary); false with a reason when it
    // cannot. Send does this itself; the services call it ahead to learn early.
    static bool GlobalInit(std::string* error);
    static HttpResponse Send(const HttpRequest& request, const std::atomic<bool>* cancel);
    // The URL as the log may show it: any user:password@ part left out.
    static std::string Redacted(const std::string& url);
    static bool IsHttpUrl(const std::string& url);
};

}  // namespace QuillfenSDK
