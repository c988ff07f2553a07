#include "game/services/http_client.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <thread>

// In a browser the exchange goes through the page's fetch (web/fetch.js), started on the page's
// main thread; the services' worker that asked waits for it as it would for libcurl. A fetch
// cannot hand a redirect's Location back (it either follows or hides it), so the page keeps
// HttpPolicy's two rules itself: a post follows none (it fails), a get only to the same host
// and never from https down to http.

namespace QuillfenSDK {

namespace {

struct Exchange {
    std::atomic<bool> done{false};
    HttpResponse response;
};

}  // namespace

}  // namespace QuillfenSDK

extern "C" {

// Called by the page once an exchange ended, on the main thread; the strings are the page's
// and are copied before it frees them.
EMSCRIPTEN_KEEPALIVE void tollberry_http_done(void* exchange, int status, const char* body,
                                              int bodyLength, const char* etag,
                                              const char* retryAfter, const char* error,
                                              int tooLarge, int timedOut) {
    auto* x = static_cast<QuillfenSDK::Exchange*>(exchange);
    x->response.status = status;
    x->response.body.assign(body ? body : "", body ? static_cast<size_t>(bodyLength) : 0);
    x->response.etag = etag ? etag : "";
    x->response.retryAfter = retryAfter ? retryAfter : "";
    x->response.error = error ? error : "";
    x->response.tooLarge = tooLarge != 0;
    x->response.timedOut = timedOut != 0;
    x->done.store(true, std::memory_order_release);
}
}

namespace QuillfenSDK {

namespace {

std::string Base64(const std::string& in) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << 16;
        if (i + 1 < in.size())
            n |= static_cast<uint32_t>(static_cast<unsigned char>(in[i + 1])) << 8;
        if (i + 2 < in.size())
            n |= static_cast<unsigned char>(in[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < in.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// The page's call takes eight values at most: a body that is not kept goes as a negative cap.
void Start(Exchange* x, const HttpRequest& r, const std::string& headers) {
    const double cap = r.keepBody ? static_cast<double>(r.maxResponseBytes) : -1.0;
    MAIN_THREAD_ASYNC_EM_ASM({ Module.tollberryFetchStart($0, $1, $2, $3, $4, $5, $6, $7); }, x,
                             r.url.c_str(), r.method.c_str(), headers.c_str(), r.body.data(),
                             static_cast<int>(r.body.size()), r.timeLimitSeconds * 1000.0, cap);
}

void Cancel(Exchange* x) {
    MAIN_THREAD_ASYNC_EM_ASM({ Module.tollberryFetchCancel($0); }, x);
}

}  // namespace

bool HttpClient::GlobalInit(std::string* error) {
    const bool has = MAIN_THREAD_EM_ASM_INT({ return typeof fetch == 'function' ? 1 : 0; });
    if (!has && error)
        *error = "this browser has no fetch";
    return has;
}

HttpResponse HttpClient::Send(const HttpRequest& request, const std::atomic<bool>* cancel) {
    // The page reads the request from this thread's memory until it answers, so the worker
    // waits for that answer even when cancelled (a cancel makes the page answer at once).
    Exchange exchange;
    std::string headers;
    for (const std::string& h : request.headers)
        headers += h + "\n";
    // HTTP Basic, as libcurl sends it; the credentials never go into the URL.
    if (!request.user.empty())
        headers += "Authorization: Basic " + Base64(request.user + ":" + request.password) + "\n";
    Start(&exchange, request, headers);
    bool cancelSent = false;
    while (!exchange.done.load(std::memory_order_acquire)) {
        if (!cancelSent && cancel && cancel->load()) {
            Cancel(&exchange);
            cancelSent = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::move(exchange.response);
}

}  // namespace QuillfenSDK
