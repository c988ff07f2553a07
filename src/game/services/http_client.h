#pragma once
// Plain HTTP(S) requests for the services' worker threads, through libcurl: a time limit on the
// whole exchange, a cap on the answer's size, only http and https (redirects included), and a
// cancel flag polled while the transfer runs. Never called on the main thread.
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
    // Seconds to wait from a Retry-After value (delta-seconds or an HTTP date); -1 when neither.
    static double RetryAfterSeconds(const std::string& value);
    // The URL as the log may show it: any user:password@ part left out.
    static std::string Redacted(const std::string& url);
    static bool IsHttpUrl(const std::string& url);
};

}  // namespace QuillfenSDK
