#pragma once
// The dependants declaration window.

#include "platform/form.h"

namespace yearend {

class Form5 : public platform::Form {
public:
    Form5();

    platform::TextBox Text73{this, "Text73"};
    platform::CommandButton Command36{this, "Command36"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command9{this, "Command9"};
    platform::CommandButton Command22{this, "Command22"};
    platform::TextBox Text48{this, "Text48"};
    platform::CommandButton Command3{this, "Command3"};
    platform::OptionButton Option1{this, "Option1"};
    platform::OptionButton Option2{this, "Option2"};
    platform::OptionButton Option12{this, "Option12"};
    platform::OptionButton Option7{this, "Option7"};
    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
    std::int32_t ownConditionDeduction = 0, specialDisability = 0, specialWidow = 0;

private:
    void showOwnCondition(const QString& caption, platform::OptionButton* chosen)
    {
        for (auto* o : {&Option1, &Option2, &Option12, &Option7})
            o->setCaption(o == chosen ? caption : QString());
    }
};

} // namespace yearend
