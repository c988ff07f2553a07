/*
 * Runs one blocking HTTP exchange per call on a curl handle of its own and puts the outcome, good
 * or bad, in the returned response. Send sets the options and then hands control to easyPerform,
 * which calls back into OnHeader, OnBody and OnProgress on the same thread. The three share one
 * Transfer on Send's stack, so it must outlive that call. Once it returns, the result code and the
 * flags the callbacks left decide which fields are filled.
 */
#include "game/services/http_client.h"

#include "game/services/curl_library.h"
#include "game/services/endpoint_url.h"

#include <fmt/format.h>

#include <cctype>

namespace QuillfenSDK {

namespace {

struct Transfer {
    const HttpRequest* request;
    HttpResponse* response;
    const std::atomic<bool>* cancel;
};

// Curl takes any return other than n as a failed write and ends the transfer. An unwanted body is
// therefore reported as consumed, and the size limit does not apply to it.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t->request->keepBody)
        return n;
    // Checked before appending, so body never exceeds the limit: with 1000 allowed and 900 held, a
    // chunk of 100 fits and one of 200 is refused whole.
    if (t->response->body.size() + n > t->request->maxResponseBytes) {
        t->response->tooLarge = true;
        return 0;  // stops the transfer
    }
    t->response->body.append(data, n);
    return n;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// Runs once per header line. A status line such as "HTTP/1.1 200 OK" has no colon and is passed
// over; "Retry-After: 30" stores "30". A repeated header overwrites the earlier value.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string line(data, n);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "etag")
            t->response->etag = Trim(line.substr(colon + 1));
        else if (name == "retry-after")
            t->response->retryAfter = Trim(line.substr(colon + 1));
        else if (name == "location")
            t->response->location = Trim(line.substr(colon + 1));
    }
    return n;
}

// A nonzero return makes easyPerform end with CURLE_ABORTED_BY_CALLBACK; a null cancel means the
// request cannot be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

}  // namespace

bool HttpClient::GlobalInit(std::string* error) { return CurlLibrary::Get(error) != nullptr; }

HttpResponse HttpClient::Send(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpResponse response;
    const CurlLibrary* lib = CurlLibrary::Get(&response.error);
    if (!lib)
        return response;
    CURL* curl = lib->easyInit();
    if (!curl) {
        response.error = "the HTTP library could not start a request";
        return response;
    }
    Transfer transfer{&request, &response, cancel};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers)
        headers = lib->slistAppend(headers, h.c_str());
    lib->easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Following a redirect is the policy's decision, not the library's (which would, among
    // other things, turn a POST into a GET after a 302).
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which are unsuitable when requests run off
    // the main thread.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeLimitSeconds * 1000.0));
    if (request.keepBody)
        lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                        static_cast<curl_off_t>(request.maxResponseBytes));
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib->easySetopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    lib->easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Curl leaves progress calls off by default; without this OnProgress never runs and cancel
    // goes unnoticed.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_USERAGENT, "Tollberry");
    if (headers)
        lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!request.user.empty()) {
        lib->easySetopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        lib->easySetopt(curl, CURLOPT_USERNAME, request.user.c_str());
        lib->easySetopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }
    if (request.method == "POST") {
        lib->easySetopt(curl, CURLOPT_POST, 1L);
        // Curl keeps this pointer without copying, so request.body must stay unchanged until
        // easyPerform returns.
        lib->easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = lib->easyPerform(curl);
    // Any complete answer counts, a 302 or 404 included; the caller judges the status.
    if (code == CURLE_OK) {
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (response.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        // A stop by OnBody surfaces as a general write error, hence the test of the flag as well
        // as the code.
        response.tooLarge = true;
        response.body.clear();
        response.error =
            fmt::format("the answer is larger than the {} byte limit", request.maxResponseBytes);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.timedOut = true;
        response.error =
            fmt::format("no complete answer within {:.1f} s", request.timeLimitSeconds);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "cancelled";
    } else {
        response.error = lib->easyStrerror(code);
    }
    lib->slistFreeAll(headers);
    lib->easyCleanup(curl);
    return response;
}

}  // namespace QuillfenSDK
