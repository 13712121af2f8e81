#include "windows/frmBootHelp/frmBootHelp.h"

#include "run/Program.h"
#include "run/WindowPlacement.h"

namespace windows {
namespace {

const tk::Font kHeadingFont{"MS Sans Serif", 8.25f, true};
const tk::Font kTextFont{"MS Sans Serif", 8.25f, false};

// Every text sits at left 135, as wide as the outline leaves room for.
constexpr tk::Rect TextRow(tk::Twips top, tk::Twips height) { return {135, top, 6600, height}; }

const char* const kWhatIs =
    "A Boot Drive is defined as the drive that was used to load the core operating system.  For the majority of "
    "computers this will be drive C: however, if your system uses disk compression software or loads the operating "
    "system from a floppy disk, this is not necessarily true.";
const char* const kUnderstanding1 =
    "A compressed drive is not a real disk drive, although it appears that way to Windows and your programs. The "
    "contents of a compressed drive are stored in a single file, called a compressed volume file (CVF), which is "
    "located on an uncompressed drive, called a host drive.";
const char* const kUnderstanding2 =
    "For example, suppose you want to compress your hard disk, drive C. The first thing the disk compresion software "
    "usually does is assign a different drive letter to your disk, such as H. Drive H will be the host for drive C. "
    "The disk compression software then compresses the contents of your hard disk into a compressed volume file "
    "stored on drive H. To Windows and your programs, the compressed volume file on drive H will appear to be your "
    "original drive C, but drive C will have more free space than it originally had.";

}  // namespace

frmBootHelp::frmBootHelp(run::Program& program)
    : tk::Form(program.GetDisplay(), "frmBootHelp", tk::Rect{0, 0, 6810, 3630}),
      lblHelpOutline(*this, nullptr, "lblHelpOutline", tk::Rect{45, 45, 6720, 3120}),
      lblWhatIsTitle(*this, nullptr, "lblWhatIsTitle", TextRow(90, 240), "What is a Boot Drive?"),
      lblWhatIsText(*this, nullptr, "lblWhatIsText", TextRow(315, 600), kWhatIs),
      lblUnderstandingTitle(*this, nullptr, "lblUnderstandingTitle", TextRow(1035, 240),
                            "Understanding Disk Compression:"),
      lblUnderstandingText1(*this, nullptr, "lblUnderstandingText1", TextRow(1260, 630), kUnderstanding1),
      lblUnderstandingText2(*this, nullptr, "lblUnderstandingText2", TextRow(1935, 1230), kUnderstanding2),
      cmdOK(*this, nullptr, "cmdOK", tk::Rect{5535, 3240, 1230, 375}, "OK") {
    SetCaption("Boot Drive Help");
    MakeFixedDialog();
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetFont(kHeadingFont);
    lblHelpOutline.SetBorder(tk::BorderStyle::FixedSingle);
    lblHelpOutline.SendToBack();
    for (tk::Label* heading : {&lblWhatIsTitle, &lblUnderstandingTitle}) heading->SetFont(kHeadingFont);
    for (tk::Label* text : {&lblWhatIsText, &lblUnderstandingText1, &lblUnderstandingText2}) {
        text->SetFont(kTextFont);
        text->SetWordWrap(true);
        // The last one reaches the outline's lower edge; drawn transparent
        // it leaves that edge showing.
        text->SetTransparent(true);
    }
    cmdOK.SetFont(kHeadingFont);
    cmdOK.SetDefault(true);
    Load = [this, &program] { run::ApplyCommonIcon(program, *this); };
    cmdOK.Click = [this] { UnloadForm(); };
}

}  // namespace windows
