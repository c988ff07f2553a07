#pragma once
// libcurl, opened the first time a request is about to be made rather than linked in. The
// shipped settings send nothing, and libcurl brings a TLS stack, Kerberos, LDAP and SSH with
// it: about 7 MiB of a running game's memory for a transport it never uses. So the library is
// only loaded once a remote source or an events endpoint is an http(s) address.
#include <curl/curl.h>

#include <string>

namespace QuillfenSDK {

struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;

    // The library with curl_global_init done (both once per process, from any thread), or null
    // with one line saying why in *error.
    static const CurlLibrary* Get(std::string* error);
    // Whether Get has opened it in this process.
    static bool Loaded();
};

}  // namespace QuillfenSDK
