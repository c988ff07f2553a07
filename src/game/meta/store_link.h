#pragma once
// The game's own store page, opened by the rating prompt. The address is a fixed constant made
// of the game's package identifier and nothing else: no input ever becomes part of it. It goes
// to the platform's URL opener, which the windowed game installs; headless runs and tests get a
// recording hook instead, so nothing is launched.
#include <functional>
#include <string>
#include <vector>

class StoreLink {
  public:
    static constexpr const char* PACKAGE_ID = "com.tollberry.game";
    // The store app's own link, and the web page of the same listing for a machine without a
    // store app to hand the first one to.
    static constexpr const char* URL = "market://details?id=com.tollberry.game";
    static constexpr const char* WEB_URL =
        "https://play.google.com/store/apps/details?id=com.tollberry.game";

    // Answers whether the address was taken.
    using Opener = std::function<bool(const std::string& url)>;

    // Opens the store page: the store link, then the web page if the first was refused.
    // Without an opener the addresses are only recorded (and logged).
    static bool Open();
    // Null puts the recording hook back.
    static void SetOpener(Opener opener);
    // What the recording hook was handed, oldest first.
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();
};
