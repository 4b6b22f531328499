#pragma once
// One step of the writes of one file, or its next whole read, fails once,
// with EIO, for a scope: a test of a failure leaves the next test's file
// calls as it found them, however it ends.

#include "platform/core/files.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

namespace testing_support
{

class InjectedFault
{
  public:
    InjectedFault(platform::FaultPoint point, std::filesystem::path file)
        : fired_(std::make_shared<bool>(false))
    {
        platform::injectedFault() = [point, fail = failOnce(std::move(file))](
                                        platform::FaultPoint at, const std::filesystem::path& p) {
            return at == point ? fail(p) : 0;
        };
    }
    // The next whole read of the file.
    explicit InjectedFault(std::filesystem::path file)
        : fired_(std::make_shared<bool>(false)), read_(true)
    {
        platform::injectedReadFault() = failOnce(std::move(file));
    }
    ~InjectedFault()
    {
        if (read_)
            platform::injectedReadFault() = nullptr;
        else
            platform::injectedFault() = nullptr;
    }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    // Whether the step was reached and failed.
    bool fired() const { return *fired_; }

  private:
    std::function<int(const std::filesystem::path&)> failOnce(std::filesystem::path file) const
    {
        return [file = std::move(file), fired = fired_](const std::filesystem::path& p) {
            if (*fired || p != file)
                return 0;
            *fired = true;
            return EIO;
        };
    }

    std::shared_ptr<bool> fired_;
    bool read_ = false;
};

} // namespace testing_support
