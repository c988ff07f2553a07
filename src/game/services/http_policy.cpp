/*
 * Carries one HTTP exchange through a replaceable transport and decides, answer by answer, whether
 * a redirect may be followed. Exchange loops: it gives the transport the time still left, returns
 * the first final answer, or resolves the Location against the current URL, tests it and goes
 * round again. The installed transport is the one shared state, read at the start of an exchange.
 * Retry-After parsing stands apart and takes the present time from its caller.
 */
#include "game/services/http_policy.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace QuillfenSDK {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsHttps(const std::string& url) { return Lower(url.substr(0, 8)) == "https://"; }

// "scheme://authority" of an absolute URL, or empty.
std::string Origin(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    const size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

bool HasScheme(const std::string& location) {
    const size_t colon = location.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    return std::all_of(
        location.begin(), location.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
}

HttpPolicy::Transport& BuildTransport() {
    static HttpPolicy::Transport transport;
    return transport;
}

}  // namespace

void HttpPolicy::SetTransport(Transport transport) { BuildTransport() = std::move(transport); }

std::string HttpPolicy::Host(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    std::string authority = Origin(url).substr(scheme + 3);
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    // An IPv6 literal has colons of its own, so "[::1]:8080" is cut after the bracket; cutting at
    // the first colon would leave just "[".
    if (!authority.empty() && authority[0] == '[')
        return Lower(authority.substr(0, authority.find(']') + 1));
    return Lower(authority.substr(0, authority.find(':')));
}

std::string HttpPolicy::Resolve(const std::string& base, const std::string& location) {
    if (HasScheme(location))
        return location;
    // Must come before the single-slash test, which "//host/x" would pass too. The base lends only
    // its scheme and colon, as "https:".
    if (location.rfind("//", 0) == 0)
        return base.substr(0, base.find("://") + 1) + location;
    if (!location.empty() && location[0] == '/')
        return Origin(base) + location;
    // A relative path replaces the last segment of the base's path.
    const std::string origin = Origin(base);
    std::string path = base.substr(origin.size());
    path = path.substr(0, path.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    return origin + (slash == std::string::npos ? "/" : path.substr(0, slash + 1)) + location;
}

HttpResponse HttpPolicy::Exchange(const HttpRequest& request, Redirects rule,
                                  const std::atomic<bool>* cancel, const Transport& given) {
    const Transport& transport = given              ? given
                                 : BuildTransport() ? BuildTransport()
                                                    : Transport(HttpClient::Send);
    using Clock = std::chrono::steady_clock;
    // A negative limit counts as zero, and then the loop answers with a timeout before it calls
    // the transport. The steady clock keeps wall-clock changes out of the count.
    const auto deadline =
        Clock::now() + std::chrono::duration<double>(std::max(request.timeLimitSeconds, 0.0));
    HttpRequest hop = request;
    for (int hops = 0;; ++hops) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0.0) {
            HttpResponse late;
            late.timedOut = true;
            late.error =
                fmt::format("no complete answer within {:.1f} s", request.timeLimitSeconds);
            return late;
        }
        hop.timeLimitSeconds = left;
        HttpResponse response = transport(hop, cancel);
        // 304 is an answer ("not modified"), not a redirect.
        if (!response.error.empty() || !IsRedirect(response.status) || response.status == 304 ||
            rule == Redirects::None || response.location.empty())
            return response;
        const std::string next = Resolve(hop.url, response.location);
        const std::string shown = HttpClient::Redacted(next);
        // The first test that fails names the error. With a maximum of 3, a fourth redirect ends
        // the exchange after four transport calls. The scheme is lowered because IsHttpUrl is
        // case-sensitive.
        if (hops == MAX_REDIRECTS)
            response.error = fmt::format("more than {} redirects; the last to {} not followed",
                                         MAX_REDIRECTS, shown);
        else if (!HttpClient::IsHttpUrl(Lower(next.substr(0, 8))))
            response.error = "redirected to " + shown + ", which is not http(s); not followed";
        else if (Host(next) != Host(request.url))
            response.error = "redirected to another host (" + shown + "); not followed";
        else if (IsHttps(hop.url) && !IsHttps(next))
            response.error = "redirected from https to plain http (" + shown + "); not followed";
        if (!response.error.empty())
            return response;
        hop.url = next;
    }
}

double HttpPolicy::RetryAfterSeconds(const std::string& value, std::time_t now) {
    size_t begin = 0, end = value.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(value[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(value[end - 1])))
        --end;
    const std::string text = value.substr(begin, end - begin);
    if (text.empty())
        return -1.0;
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        // Digit by digit, stopping at the ceiling: twenty nines must not wrap around.
        double seconds = 0.0;
        for (char c : text) {
            seconds = seconds * 10.0 + (c - '0');
            if (seconds >= MAX_RETRY_AFTER_SECONDS)
                return MAX_RETRY_AFTER_SECONDS;
        }
        return seconds;
    }
    // An HTTP date, in the preferred form or either of the two obsolete ones.
    for (const char* format :
         {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %d %H:%M:%S %Y"}) {
        std::tm tm{};
        const char* rest = strptime(text.c_str(), format, &tm);
        if (!rest || *rest != '\0')
            continue;
        // Reads the fields as UTC, which HTTP dates are given in; mktime would shift the result by
        // the local zone.
        const std::time_t when = timegm(&tm);
        if (when == static_cast<std::time_t>(-1))
            return -1.0;
        // A date already past gives 0, not a negative that would read as unusable: with now at
        // 1000, a when of 900 is -100, clamped to 0, and 1120 gives 120.
        const double delta = std::difftime(when, now);
        return std::clamp(delta, 0.0, MAX_RETRY_AFTER_SECONDS);
    }
    return -1.0;
}

}  // namespace QuillfenSDK
