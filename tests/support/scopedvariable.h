#pragma once
// An environment variable set (or unset) for a scope, and as it was again
// afterwards, so that a test leaves the environment to the next one as it
// found it.

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support
{

class ScopedVariable
{
  public:
    // Sets the variable; nothing unsets it.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace testing_support
