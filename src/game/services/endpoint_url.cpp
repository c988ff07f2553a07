/*
 * Takes http(s) addresses apart by plain text search, without a full URL parser. Authority finds
 * the part between "://" and the path, which Host and HasCredentials read, and ForEachParameter
 * walks the query for HasCredentials and MaskQuerySecrets. The functions keep no state between
 * calls and return new strings or answers, leaving the caller's address as it was.
 */
#include "game/services/endpoint_url.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace QuillfenSDK {

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The characters RFC 3986 allows unencoded somewhere in a URL.
bool IsUrlChar(unsigned char c) {
    if (std::isalnum(c))
        return true;
    static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(static_cast<char>(c)) != std::string::npos;
}

// Where the authority (userinfo, host, port) begins and ends; npos when there is no "://".
std::pair<size_t, size_t> Authority(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {std::string::npos, std::string::npos};
    const size_t start = scheme + 3;
    const size_t end = url.find_first_of("/?#", start);
    return {start, end == std::string::npos ? url.size() : end};
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Calls visit(nameStart, valueStart, valueEnd) for every parameter of the query.
template <class Visit>
void ForEachParameter(const std::string& url, Visit visit) {
    const size_t query = url.find('?');
    if (query == std::string::npos)
        return;
    // A missing '#' gives npos, which min turns into the end of the string; a fragment is never
    // read as part of the last value.
    const size_t end = std::min(url.find('#', query), url.size());
    size_t at = query + 1;
    while (at < end) {
        size_t next = url.find('&', at);
        if (next == std::string::npos || next > end)
            next = end;
        // A parameter without '=' before the next '&' is skipped, since it has no value to report.
        const size_t eq = url.find('=', at);
        if (eq != std::string::npos && eq < next)
            visit(at, eq + 1, next);
        at = next + 1;
    }
}

}  // namespace

std::string EndpointUrl::Encoded(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        // Keeping finished escapes means encoding an encoded address changes nothing. A lone '%'
        // is escaped itself: "50% off" becomes "50%25%20off".
        const bool escapedAlready =
            c == '%' && i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2]);
        if (IsUrlChar(c) && (c != '%' || escapedAlready)) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 0xf];
    }
    return out;
}

std::string EndpointUrl::Host(const std::string& url) {
    auto [start, end] = Authority(url);
    if (start == std::string::npos)
        return {};
    std::string authority = url.substr(start, end - start);
    // The last '@' ends the userinfo, so "u:p@q@h" gives the host "h" and not "q@h".
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    // An IPv6 host holds colons of its own, so the brackets have to be handled before the cut at
    // the port: "[::1]:8123" gives "::1".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : Lower(authority.substr(1, close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

bool EndpointUrl::IsLoopback(const std::string& url) {
    const std::string host = Host(url);
    if (host == "localhost" || host == "::1")
        return true;
    // 127.0.0.0/8 written as four decimal parts.
    std::vector<std::string> parts(1);
    // A letter or a fourth digit in one part ends the check, so a name such as "127.0.0.1.example"
    // is not taken for loopback.
    for (char c : host) {
        if (c == '.')
            parts.emplace_back();
        else if (std::isdigit(static_cast<unsigned char>(c)) && parts.back().size() < 3)
            parts.back() += c;
        else
            return false;
    }
    return parts.size() == 4 && parts[0] == "127" &&
           std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); });
}

bool EndpointUrl::HasCredentials(const std::string& url) {
    auto [start, end] = Authority(url);
    // A missing '@' is npos, which is never below end; an '@' further on in the path or query does
    // not count either.
    if (start != std::string::npos && url.find('@', start) < end)
        return true;
    bool found = false;
    ForEachParameter(url, [&](size_t name, size_t value, size_t) {
        const std::string key = Lower(url.substr(name, value - 1 - name));
        found = found || key == "user" || key == "password";
    });
    return found;
}

std::string EndpointUrl::MaskQuerySecrets(const std::string& url) {
    std::string out = url;
    // Back to front, so earlier offsets stay true while later values are replaced.
    std::vector<std::pair<size_t, size_t>> secrets;
    // The offsets are measured in url, and out starts as its copy, so they fit out until the first
    // replacement.
    ForEachParameter(url, [&](size_t name, size_t value, size_t end) {
        if (Lower(url.substr(name, value - 1 - name)) == "password")
            secrets.emplace_back(value, end);
    });
    for (auto it = secrets.rbegin(); it != secrets.rend(); ++it)
        out.replace(it->first, it->second - it->first, "***");
    return out;
}

}  // namespace QuillfenSDK
