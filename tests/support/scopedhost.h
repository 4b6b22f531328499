#pragma once
// A host of a test's own (one whose prints go to CUPS, say) installed for a
// scope, and the host the process had before put back afterwards, however
// the scope ends: the drive's scripted host, which the drive then puts back
// in turn.

#include "platform/core/host.h"

#include <memory>
#include <utility>

namespace testing_support
{

template <class H> class ScopedHost
{
  public:
    template <class... Args> explicit ScopedHost(Args&&... args)
    {
        auto host = std::make_unique<H>(std::forward<Args>(args)...);
        host_ = host.get();
        previous_ = platform::setHost(std::move(host));
    }
    ~ScopedHost() { platform::setHost(std::move(previous_)); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

    H& operator*() const { return *host_; }
    H* operator->() const { return host_; }

  private:
    H* host_ = nullptr;
    std::unique_ptr<platform::Host> previous_;
};

} // namespace testing_support
