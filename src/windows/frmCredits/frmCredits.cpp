#include "windows/frmCredits/frmCredits.h"

#include <utility>

namespace windows {
namespace {

const char* const kTesters = "Everyone who tests Tarvik 95 and reports its faults on the project's issue tracker.";
const char* const kBuiltOn =
    "Tarvik 95 is built on free software: the Qt toolkit, the SQLite database engine, and "
    "GoogleTest and Google Benchmark for its tests. Our thanks to the people who make them.";
const char* const kFeedback = "Comments and suggestions are welcome on the issue tracker of the Tarvik 95 project.";

}  // namespace

frmCredits::frmCredits(tk::Display& display, std::string productName)
    : tk::Form(display, "frmCredits", tk::FixedDialogAround(3975, 3135)),
      fraSpecialThanks(*this, nullptr, "fraSpecialThanks", {45, 0, 3885, 690}, "Beta Testers:"),
      lblThanks1(*this, &fraSpecialThanks, "lblThanks1", {90, 225, 3705, 420}, kTesters),
      fraOtherCredits(*this, nullptr, "fraOtherCredits", {45, 720, 3885, 1275}, "Other Credits:"),
      lblThanks2(*this, &fraOtherCredits, "lblThanks2", {90, 225, 3705, 1005}, kBuiltOn),
      fraFeedback(*this, nullptr, "fraFeedback", {45, 2025, 3885, 600}),
      lblFeedback(*this, &fraFeedback, "lblFeedback", {45, 135, 3795, 465}, kFeedback),
      cmdOK(*this, nullptr, "cmdOK", {2700, 2700, 1230, 375}, "&OK") {
    MakeFixedDialog();
    SetShowInTaskbar(false);
    SetFont(tk::Font{"MS Sans Serif", 8.25f, false});
    for (tk::Label* label : {&lblThanks1, &lblThanks2, &lblFeedback}) {
        label->SetAlignment(tk::Alignment::Center);
        label->SetTransparent(true);
    }
    cmdOK.SetDefault(true);
    cmdOK.Click = [this] { UnloadForm(); };
    Load = [this, name = std::move(productName)] { SetCaption(name + " Credits"); };
}

}  // namespace windows
