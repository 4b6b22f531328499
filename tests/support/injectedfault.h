#pragma once
// One step of the writes of one file fails once, with EIO, for a scope: a
// test of a save's failure leaves the next test's writes as it found them,
// however it ends.

#include "platform/core/files.h"

#include <cerrno>
#include <filesystem>
#include <memory>

namespace testing_support
{

class InjectedFault
{
  public:
    InjectedFault(platform::FaultPoint point, std::filesystem::path file)
        : fired_(std::make_shared<bool>(false))
    {
        platform::injectedFault() = [point, file = std::move(file), fired = fired_](
                                        platform::FaultPoint at, const std::filesystem::path& p) {
            if (*fired || at != point || p != file)
                return 0;
            *fired = true;
            return EIO;
        };
    }
    ~InjectedFault() { platform::injectedFault() = nullptr; }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    // Whether the step was reached and failed.
    bool fired() const { return *fired_; }

  private:
    std::shared_ptr<bool> fired_;
};

} // namespace testing_support
