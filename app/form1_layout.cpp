// Where the main window's controls stand and how they look.
#include "app/form1.h"

namespace app
{

namespace
{
constexpr std::uint32_t kLightGreen = 0x00C0FFC0;
}

void Form1::layOut()
{
    setSizeTwips(11160, 7560);
    setBackColor(kLightGreen);

    // Top row: the company, then the employee, then the year.
    Text161.place(120, 120, 600, 360);
    Command10.place(750, 120, 360, 360);
    Command12.place(1140, 120, 2640, 360);
    Text162.place(3840, 120, 480, 360);
    Command9.place(4350, 120, 360, 360);
    Command11.place(4740, 120, 2160, 360);
    Command14.place(6960, 120, 840, 360);
    Command15.place(7830, 120, 840, 360);
    Label1.place(8820, 120, 2220, 360);
    Label1.setVbFont(QStringLiteral("ＭＳ Ｐゴシック"), 14, true);
    Label1.setAlignment(Qt::AlignCenter);
    for (auto* t : {&Text161, &Text162})
        t->setRightAligned(true);

    // Left column: the work windows in the order of the year's work.
    struct Place {
        platform::CommandButton* button;
        int height;
    };
    int y = 660;
    for (Place p : {Place{&Command17, 360}, Place{&Command1, 420}, Place{&Command3, 420},
                    Place{&Command4, 420}, Place{&Command21, 600}, Place{&Command2, 420}}) {
        p.button->place(120, y, 1920, p.height);
        y += p.height + 60;
    }
    Command24.place(120, y, 930, 360);
    Command23.place(1110, y, 930, 360);
    y += 420;
    for (auto* b : {&Command6, &Command20, &Command5, &Command13, &Command16, &Command8}) {
        b->place(120, y, 1920, 420);
        y += 480;
    }
    Command18.place(120, y, 1920, 360);
    Command21.setWordWrap(true, QStringLiteral("配偶者特別控除\n住宅取得控除"));

    // Centre: the company list, and the employee list of the chosen company.
    List1.place(2220, 660, 3480, 6060);
    List2.place(5820, 660, 2640, 5340);
    Command25.place(5820, 6060, 2640, 660);
    Command25.setWordWrap(true);
    for (auto* l : {&List1, &List2})
        l->setVbFont(QStringLiteral("ＭＳ ゴシック"), 10);

    // Right: the tax year, the printer, the maker's pages.
    Frame1.place(8640, 600, 2400, 2280);
    int oy = 300;
    for (auto* o : {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6}) {
        o->place(240, oy, 1920, 300);
        oy += 320;
    }
    Command30.place(8640, 3000, 2400, 420);
    Frame2.place(8640, 3600, 2400, 1800);
    Command28.place(120, 300, 2160, 420);
    Command27.place(120, 780, 2160, 420);
    Command26.place(120, 1260, 2160, 420);

    Label4.place(2220, 6840, 6240, 300);

    Command7.hide();
    Command19.hide();

    setTabOrder({&Text161, &Command12, &Text162, &Command11, &List1, &List2});
}

} // namespace app
