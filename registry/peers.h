#pragma once
// Reaching another window's controls by name, for windows that may not
// carry the control yet: a missing window or control is passed over.

#include "platform/form.h"

namespace registry::peers {

// The control of that kind, creating its window when needed; nullptr when
// the window or the control does not exist.
template <class T>
T* find(const std::string& formName, const std::string& controlName)
{
    if (!platform::isRegisteredForm(formName))
        return nullptr;
    return dynamic_cast<T*>(platform::form(formName).control(controlName));
}

inline void press(const std::string& formName, const std::string& controlName)
{
    if (auto* b = find<platform::CommandButton>(formName, controlName))
        b->press();
}

inline void setText(const std::string& formName, const std::string& controlName, const QString& t)
{
    if (auto* box = find<platform::TextBox>(formName, controlName))
        box->setText(t);
}

inline void show(const std::string& formName)
{
    if (platform::isRegisteredForm(formName))
        platform::showForm(formName);
}

inline void hide(const std::string& formName)
{
    if (platform::isRegisteredForm(formName))
        platform::hideForm(formName);
}

} // namespace registry::peers
