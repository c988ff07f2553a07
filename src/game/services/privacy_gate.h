#pragma once
// What may leave the machine, by the player's privacy answer: nothing while the question is
// open; everything once accepted; after a decline everything but attribution and ad revenue
// (the attribution service's events and the impressions' revenue records), which stay in the
// data folder and are never posted. Read by the sender's thread, set on the main thread.
#include <atomic>
#include <optional>
#include <string>

namespace QuillfenSDK {

struct StoredEvent;

class PrivacyGate {
  public:
    enum class Answer { Open, Accepted, Declined };

    void Set(std::optional<bool> accepted) {
        answer_.store(!accepted ? Answer::Open : *accepted ? Answer::Accepted : Answer::Declined);
    }
    Answer Get() const { return answer_.load(); }
    // Nothing at all goes out before the player has answered.
    bool Answered() const { return Get() != Answer::Open; }
    // Whether this event may be posted under the current answer (false while it is open).
    bool MayPost(const StoredEvent& event) const;
    // Events that a decline keeps on the machine.
    static bool NeedsConsent(const std::string& service, const std::string& name);

  private:
    std::atomic<Answer> answer_{Answer::Open};
};

}  // namespace QuillfenSDK
