#pragma once
// The rules every HTTP exchange of the services keeps, whatever carries it (libcurl here, a
// browser's fetch on the web): one time limit over the whole exchange, redirects followed only
// as the caller's rule allows, and Retry-After read into a bounded wait. A transport makes one
// exchange and never follows a redirect itself; the policy decides, hop by hop.
#include "game/services/http_client.h"

#include <atomic>
#include <ctime>
#include <functional>
#include <string>

namespace QuillfenSDK {

class HttpPolicy {
  public:
    using Transport = std::function<HttpResponse(const HttpRequest&, const std::atomic<bool>*)>;

    enum class Redirects {
        // Any 3xx is the answer: an event post must reach the collector it names or fail (a
        // captive portal's 302 is no delivery, and a 307 would hand the batch to a stranger).
        None,
        // Followed on the same host only, never from https down to http (remote values).
        SameHostNoDowngrade,
    };
    static constexpr int MAX_REDIRECTS = 3;
    // The longest wait a Retry-After may ask for: past it a server's answer is taken as a day.
    static constexpr double MAX_RETRY_AFTER_SECONDS = 24.0 * 3600.0;

    // The exchange under the rule; a refused redirect answers with error saying why (status
    // and location kept). The time limit of the request covers every hop. Without a transport
    // the build's own carries it (libcurl unless SetTransport chose another).
    static HttpResponse Exchange(const HttpRequest& request, Redirects rule,
                                 const std::atomic<bool>* cancel,
                                 const Transport& transport = nullptr);
    // The transport of this build, set once at start before any service runs (a web build's
    // fetch); null goes back to libcurl.
    static void SetTransport(Transport transport);

    static bool IsRedirect(long status) { return status >= 300 && status < 400; }
    // Seconds to wait from a Retry-After value (delta-seconds or an HTTP date) at time now,
    // from 0 to MAX_RETRY_AFTER_SECONDS; -1 when it is neither.
    static double RetryAfterSeconds(const std::string& value, std::time_t now);
    // location read against the URL it came from (absolute, scheme-relative or a path).
    static std::string Resolve(const std::string& base, const std::string& location);
    // Lower-case host of an http(s) URL, without user info or port; empty when there is none.
    static std::string Host(const std::string& url);
};

}  // namespace QuillfenSDK
