// Where the company window's controls stand and how they look.
#include "registry/form11.h"

namespace registry
{

namespace
{
constexpr std::uint32_t kPink = 0x00FFC0FF;
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kDarkRed = 0x00000080;
} // namespace

void Form11::layOut()
{
    setSizeTwips(8400, 3000);

    Command9.place(120, 120, 1200, 375);
    Text1.place(1380, 120, 900, 375);
    Text1.setRightAligned(true);
    Command6.place(2340, 120, 1080, 375);
    Command7.place(3480, 120, 780, 375);
    Command11.place(4320, 120, 2520, 375);

    int y = 660;
    Label1.place(120, y + 60, 840, 300);
    Command1.place(1020, y, 420, 375);
    Command2.place(1500, y, 420, 375);
    Text3.place(1980, y, 5880, 375);
    y += 480;
    Label2.place(120, y + 60, 840, 300);
    Text5.place(1020, y, 6840, 375);
    y += 480;
    Label3.place(120, y + 60, 840, 300);
    Text12.place(1020, y, 2880, 375);
    y += 600;
    Command10.place(120, y, 1080, 420);
    Command4.place(1260, y, 1560, 420);
    Label4.place(3000, y, 4200, 300);
    Label4.setForeColor(kRed);
    Label5.place(3300, y + 330, 2400, 300);
    Label5.setForeColor(kRed);

    // The pink marks of the required boxes, and the one in the legend.
    struct Mark {
        platform::TextBox* box;
        int left, top;
    };
    for (Mark m : {Mark{&Text26, 6900, 120}, Mark{&Text27, 7920, 660}, Mark{&Text28, 7920, 1140},
                   Mark{&Text29, 3960, 1620}, Mark{&Text30, 3000, y + 330}}) {
        m.box->place(m.left, m.top, 255, 300);
        m.box->setText(QStringLiteral("*"));
        m.box->setBackColor(kPink);
        // The box is barely wider than a character: without its frame and in
        // a large bold dark face the mark stands out on the pink.
        m.box->setFrame(false);
        m.box->setAlignment(Qt::AlignCenter);
        m.box->setVbFont(QStringLiteral("ＭＳ Ｐゴシック"), 14, true);
        m.box->setForeColor(kDarkRed);
        m.box->setLocked(true);
        m.box->setFocusPolicy(Qt::NoFocus);
    }

    for (platform::TextBox* t :
         {&Text11, &Text13, &Text14, &Text15, &Text17, &Text18, &Text19, &Text2, &Text6, &Text25,
          &Text7, &Text8, &Text9, &Text21, &Text20, &Text4, &Text23, &Text24})
        t->hide();
    for (platform::CommandButton* b : {&Command36, &Command12, &Command3})
        b->hide();

    for (platform::TextBox* t : {&Text1, &Text3, &Text5, &Text12})
        t->enterAsTab = true;
    setTabOrder({&Text1, &Text3, &Text5, &Text12, &Command4, &Command10, &Command9, &Command6,
                 &Command7, &Command11, &Command1, &Command2});
}

} // namespace registry
