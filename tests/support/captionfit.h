#pragma once
// Checks with the real fonts that a caption shows whole in its control.

#include "platform/controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace testing_support
{

// A button whose caption runs over several lines shows exactly `lines`
// (so no line breaks inside a word), every line within the button.
inline void expectWrappedCaption(const platform::CommandButton& b, const QString& lines)
{
    auto* shown = b.findChild<QLabel*>();
    ASSERT_NE(shown, nullptr) << b.name();
    EXPECT_EQ(shown->text(), lines) << b.name();
    EXPECT_FALSE(shown->wordWrap()) << b.name();
    const QFontMetrics m(shown->font());
    const QStringList rows = shown->text().split(u'\n');
    for (const QString& row : rows)
        EXPECT_LE(m.horizontalAdvance(row), shown->width()) << b.name() << " " << row.toStdString();
    EXPECT_LE(m.height() * rows.size(), shown->height()) << b.name();
    EXPECT_TRUE(b.rect().contains(shown->geometry())) << b.name();
}

} // namespace testing_support
