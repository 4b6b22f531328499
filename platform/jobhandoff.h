#pragma once
// How far a job's request has gone to the print server, as both the worker
// that sends it and the window that waits for it see it. At its deadline the
// window gives up; the worker starts sending only while it has not. One
// atomic step decides which came first, so a worker that was given up on
// sends nothing, and a window that finds the worker already sending knows
// the server may hold the job.

#include <atomic>
#include <cstdint>

namespace platform
{

enum class Delivery : std::uint8_t {
    None,     // nothing of the request has gone out
    Sending,  // the request is on its way
    Whole,    // all of it went out
    Cut,      // it broke off before it was whole
    Answered, // the server's answer to it was read
};

class JobHandOff
{
  public:
    // The worker, before the first byte of its request (and, re-armed, of
    // the same request once more): false when the window has stopped
    // waiting, and then nothing may be sent.
    bool startSending()
    {
        std::uint8_t expected = bits(Delivery::None);
        return state_.compare_exchange_strong(expected, bits(Delivery::Sending));
    }

    // The worker: how far its request has gone, also after the window
    // stopped waiting (a write under way may still end whole). None re-arms
    // the request to go once more, unless the window has stopped waiting.
    void reached(Delivery d)
    {
        std::uint8_t now = state_.load();
        do {
            if (d == Delivery::None && (now & kStopped))
                return;
        } while (!state_.compare_exchange_weak(now, std::uint8_t(bits(d) | (now & kStopped))));
    }

    // The window at its deadline: gives up unless the worker has started
    // sending. True when it gave up: the server has nothing of the job,
    // and the worker sends nothing; false when the worker is past that point.
    bool giveUpUnlessSending()
    {
        std::uint8_t expected = bits(Delivery::None);
        return state_.compare_exchange_strong(expected, std::uint8_t(expected | kStopped));
    }

    // The window stops waiting, whatever the worker is doing: a request not
    // started never starts, one on its way ends with its current write.
    // Returns how far it had gone.
    Delivery stop() { return Delivery(state_.fetch_or(kStopped) & ~kStopped); }

    bool stopped() const { return state_.load() & kStopped; }
    Delivery state() const { return Delivery(state_.load() & ~kStopped); }

  private:
    static constexpr std::uint8_t kStopped = 0x80;
    static constexpr std::uint8_t bits(Delivery d) { return static_cast<std::uint8_t>(d); }

    std::atomic<std::uint8_t> state_{bits(Delivery::None)};
};

} // namespace platform
