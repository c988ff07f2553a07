#pragma once
// The two services the meta game's views call, behind one plug: analytics events and rewarded
// videos. The views ask here, never the services directly, so a test (or a run without the
// services) installs its own answers.
#include <functional>
#include <string>

class MetaServices {
  public:
    using Tracker = std::function<void(const std::string& eventName)>;
    // Shows a rewarded video; the callback gets true when it was watched to the end, once the
    // player has closed it (false at once for no video or one closed early).
    using Rewarded = std::function<void(std::function<void(bool)>)>;

    static void Track(const std::string& eventName);
    static void ShowRewarded(std::function<void(bool)> callback);
    // The same, with `earned` run the moment the video reaches its end ("Reward earned!"), while
    // it is still on the screen: a reward owed from then on is not lost if the game closes
    // before the player closes the video. `callback` still hands the reward over at the close.
    static void ShowRewarded(std::function<void(bool)> callback, std::function<void()> earned);

    // Null puts the game's own services back.
    static void SetTracker(Tracker tracker);
    static void SetRewarded(Rewarded rewarded);
};
