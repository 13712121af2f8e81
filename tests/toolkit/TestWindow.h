/*
 * Gives the toolkit tests a ready form to load and drive. The controls are members that register
 * with the form they are built on, so constructing the window is enough to have the whole set, and
 * tests reach them directly as fields.
 */
#pragma once
#include "toolkit/Toolkit.h"

// One of every control, with option groups on the form and in a frame.
struct TestWindow : tk::Form {
    explicit TestWindow(tk::Display& d, std::string name = "frmTest")
        : tk::Form(d, std::move(name), {0, 0, 6000, 4000}) {}

    // Has to stay above optA, optB and lbl, which take its address: members are constructed in the
    // order of declaration. Positions inside it count from its own corner, so optA at 50, 50 lies
    // within a frame placed at 100, 100.
    tk::Frame fra{*this, nullptr, "fraGroup", {100, 100, 2000, 1000}, "Group"};
    tk::OptionButton optA{*this, &fra, "optA", {50, 50, 900, 250}, "A"};
    tk::OptionButton optB{*this, &fra, "optB", {50, 350, 900, 250}, "B"};
    // With nullptr for the frame these three belong to the form, a group apart from optA and optB.
    tk::OptionButton opt1{*this, nullptr, "opt1", {2200, 100, 900, 250}, "One"};
    tk::OptionButton opt2{*this, nullptr, "opt2", {2200, 400, 900, 250}, "Two"};
    tk::OptionButton opt3{*this, nullptr, "opt3", {2200, 700, 900, 250}, "Three"};
    tk::CheckBox chk{*this, nullptr, "chkOne", {100, 1200, 2000, 250}, "&One"};
    tk::CheckBox chk2{*this, nullptr, "chkTwo", {100, 1500, 2000, 250}, "&Two"};
    tk::ListBox lst{*this, nullptr, "lstPlain", {100, 1800, 2000, 800}};
    tk::ListBox lstSorted{*this, nullptr, "lstSorted", {2200, 1800, 2000, 800}, true};
    tk::ComboBox cmb{*this, nullptr, "cmbChoice", {100, 2700, 2000, 300}};
    tk::TextBox txt{*this, nullptr, "txtField", {2200, 2700, 1000, 300}};
    tk::VScrollBar vsc{*this, nullptr, "vscSpin", {3300, 2700, 240, 240}};
    tk::DriveListBox drv{*this, nullptr, "drvDrive", {100, 3100, 2000, 300}};
    tk::TabStrip tab{*this, nullptr, "tabPages", {4300, 100, 1500, 1500}, {"A", "B", "C"}};
    tk::CommandButton cmd{*this, nullptr, "cmdGo", {4300, 1700, 1200, 375}, "Go"};
    tk::Label lbl{*this, &fra, "lblNote", {50, 650, 900, 250}, "Note"};
    tk::Image img{*this, nullptr, "imgIcon", {4300, 2200, 480, 480}};
    tk::Line lin{*this, nullptr, "linRule", 100, 3500, 5000, 3500, tk::kSysGrayText};
};
