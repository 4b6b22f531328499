// Where the data maintenance window's controls stand and how they look.
#include "registry/form12.h"

namespace registry
{

namespace
{
// Both colours are used only as foreground colours below.
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kBlue = 0x00FF0000;
} // namespace

void Form12::layOut()
{
    // Every size and position in this window is in twips.
    setSizeTwips(12240, 6480);

    // The two lists on the left; everything else reads as sentences on the right.
    List1.place(120, 120, 3480, 2520);
    List2.place(120, 2760, 3480, 3480);

    // Every control on the right is placed relative to x, so the whole column moves by changing
    // this one value.
    const int x = 3720;
    // Each button-and-box row leaves a 60-twip gap between controls. For example, Command9 ends at
    // x+1200 and Text1 starts at x+1260.
    Command9.place(x, 120, 1200, 375);
    Text1.place(x + 1260, 120, 720, 375);
    Command6.place(x + 2040, 120, 1080, 375);
    Command8.place(x + 3180, 120, 840, 375);
    Label1.place(x, 660, 840, 300);
    Text2.place(x + 900, 600, 3600, 375);
    Command5.place(x + 4560, 600, 2400, 375);
    // Label3 is placed and coloured here but hidden at the end of the method, so it keeps its
    // place and colour while hidden.
    Label3.place(x, 1050, 6960, 300);
    Label3.setForeColor(kRed);

    Command2.place(x, 1440, 1200, 375);
    Text4.place(x + 1260, 1440, 720, 375);
    Command4.place(x + 2040, 1440, 1080, 375);
    Command3.place(x + 3180, 1440, 840, 375);
    Label2.place(x, 1980, 840, 300);
    Text3.place(x + 900, 1920, 2880, 375);
    Command1.place(x + 3840, 1920, 1800, 375);
    Text5.place(x + 900, 2400, 720, 375);
    Command10.place(x + 1680, 2400, 2700, 375);
    for (auto* t : {&Text1, &Text4, &Text5})
        t->setRightAligned(true);

    // CopyRow groups the six controls of one copy row with its top edge, so both rows get the same
    // layout 1080 twips apart (3240 and 4320).
    struct CopyRow {
        platform::TextBox* name;
        platform::CommandButton* wo;
        platform::Label* heading;
        platform::DriveList* drive;
        platform::CommandButton* run;
        platform::ProgressBar* bar;
        int top;
    };
    for (CopyRow r :
         {CopyRow{&Text7, &Command15, &Label6, &Drive1, &Command14, &ProgressBar1, 3240},
          CopyRow{&Text6, &Command7, &Label7, &Drive2, &Command16, &ProgressBar2, 4320}}) {
        r.name->place(x, r.top, 2400, 375);
        r.wo->place(x + 2460, r.top, 420, 375);
        // The heading stands above its drive list. For the first row it runs from 2970 to 3225,
        // which is 15 twips above the list's top of 3240.
        r.heading->place(x + 2940, r.top - 270, 2040, 255);
        r.drive->place(x + 2940, r.top, 2040, 375);
        r.run->place(x + 5040, r.top, 3360, 375);
        // The bar sits 75 twips under the 375-twip-high controls of its row and starts hidden.
        r.bar->place(x, r.top + 450, 8400, 225);
        r.bar->hide();
    }

    Label4.place(x, 5520, 8400, 300);
    Label5.place(x, 5820, 8400, 300);
    for (auto* l : {&Label4, &Label5})
        l->setForeColor(kBlue);

    // Command12, Command36 and Text10 are only hidden here and are not placed by this method.
    Label3.hide();
    for (auto* b : {&Command12, &Command36})
        b->hide();
    Text10.hide();
}

} // namespace registry
