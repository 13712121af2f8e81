/*
 * Lays out a form from fixed bounds and replaces each watched event with a handler that records
 * it. The handlers are attached at the end of the constructor, so filling the lists and setting
 * the first values is not counted. A test then acts on the widgets or the controls, and reads how
 * often an event ran through N() and which ones the user caused, in order, from fromUser.
 * ResetCounts() clears both records between steps.
 */
#pragma once
// A small window of one control of each kind, with its events counted, for
// testing the peers without the program.
#include <map>
#include <string>
#include <vector>

#include "toolkit/Toolkit.h"

namespace qttest {

// The members' order is part of the design: it is the order in which the controls join the form,
// and Tab follows it. fraGroup comes before the two option buttons that name it as their
// container.
struct PeerTestWindow : tk::Form {
    explicit PeerTestWindow(tk::Display& d) : tk::Form(d, "frmPeerTest", {0, 0, 6090, 4425}) {
        SetCaption("Peer Test");
        SetFont(tk::Font{"MS Sans Serif", 8.25f, true});
        // The controls not in this list keep the form's bold font; the tests tell cmdOK from
        // chkTick by that.
        for (tk::Control* c : std::initializer_list<tk::Control*>{&lblName, &txtName, &chkTick, &optA, &optB, &lstItems,
                                                                  &cmbChoice, &drvDrive, &lblLong, &chkLong}) {
            c->SetFont(tk::Font{"MS Sans Serif", 8.25f, false});
        }
        txtName.SetMaxLength(5);
        cmdOK.SetDefault(true);
        cmdCancel.SetCancel(true);
        // Min above Max turns the bar around: 10 is at the top and 0 at the bottom, so the upper
        // arrow raises the value.
        vscSpin.SetMin(10);
        vscSpin.SetMax(0);
        (void)vscSpin.SetValue(5);
        for (const char* item : {"First", "Second", "Third"}) {
            lstItems.AddItem(item);
            cmbChoice.AddItem(item);
        }
        drvDrive.SetDrives({"a: [floppy]", "c: [win95]", "d: [data]"});
        imgIcon.SetPicture(tk::Picture{"tarvik95"});
        Count(txtName.Change, "txtName.Change");
        Count(chkTick.Click, "chkTick.Click");
        Count(optA.Click, "optA.Click");
        Count(optB.Click, "optB.Click");
        Count(cmdOK.Click, "cmdOK.Click");
        Count(cmdCancel.Click, "cmdCancel.Click");
        Count(cmdOther.Click, "cmdOther.Click");
        Count(lstItems.Click, "lstItems.Click");
        Count(cmbChoice.Click, "cmbChoice.Click");
        Count(drvDrive.Change, "drvDrive.Change");
        Count(vscSpin.Change, "vscSpin.Change");
        Count(tabPages.Click, "tabPages.Click");
        Count(txtName.GotFocus, "txtName.GotFocus");
        Count(chkTick.MouseMove, "chkTick.MouseMove");
        Count(MouseMove, "frmPeerTest.MouseMove");
        Count(Unload, "frmPeerTest.Unload");
    }

    // How often each event ran, and whether it came from the user.
    std::map<std::string, int> counts;
    // Holds one entry for each event, repeated when the event repeats, in the order they ran.
    std::vector<std::string> fromUser;

    // Looks the name up without adding it; an event that has not run counts as 0.
    int N(const std::string& event) const {
        auto it = counts.find(event);
        return it == counts.end() ? 0 : it->second;
    }
    void ResetCounts() {
        counts.clear();
        fromUser.clear();
    }

    tk::Label lblName{*this, nullptr, "lblName", {120, 135, 900, 195}, "&Name:"};
    tk::TextBox txtName{*this, nullptr, "txtName", {1080, 90, 1500, 285}};
    tk::CheckBox chkTick{*this, nullptr, "chkTick", {120, 480, 2460, 285}, "&Tick Me && You"};
    tk::Frame fraGroup{*this, nullptr, "fraGroup", {120, 855, 2460, 1005}, "&Group"};
    tk::OptionButton optA{*this, &fraGroup, "optA", {120, 270, 2100, 285}, "Option &A"};
    tk::OptionButton optB{*this, &fraGroup, "optB", {120, 600, 2100, 285}, "Option &B"};
    tk::ListBox lstItems{*this, nullptr, "lstItems", {120, 1965, 2460, 855}};
    tk::ComboBox cmbChoice{*this, nullptr, "cmbChoice", {120, 2925, 2460, 315}};
    tk::DriveListBox drvDrive{*this, nullptr, "drvDrive", {120, 3345, 2460, 315}};
    tk::TabStrip tabPages{*this, nullptr, "tabPages", {2730, 90, 3210, 1770}, {"One", "Two", "Three"}};
    tk::VScrollBar vscSpin{*this, nullptr, "vscSpin", {2730, 1965, 240, 240}};
    tk::Image imgIcon{*this, nullptr, "imgIcon", {3120, 1965, 480, 480}};
    // 1200 twips are 80 pixels, too few for this caption, which the font-fitting test relies on;
    // chkLong below has 100.
    tk::Label lblLong{*this, nullptr, "lblLong", {2730, 2565, 1200, 195}, "A caption far too long for its label"};
    tk::CheckBox chkLong{*this, nullptr, "chkLong", {2730, 2835, 1500, 285}, "A check box caption far too long"};
    // Given by its two end points, not by position and size: from 182 to 396 pixels across, at 216
    // down.
    tk::Line linRule{*this, nullptr, "linRule", 2730, 3240, 5940, 3240, tk::kSysGrayText};
    tk::CommandButton cmdOK{*this, nullptr, "cmdOK", {2730, 3345, 1000, 375}, "OK"};
    tk::CommandButton cmdCancel{*this, nullptr, "cmdCancel", {3825, 3345, 1000, 375}, "Cancel"};
    tk::CommandButton cmdOther{*this, nullptr, "cmdOther", {4920, 3345, 1020, 375}, "&Other"};

private:
    // Takes over the event, dropping a handler set before. The handler keeps its own copy of the
    // name but points to this form, so the form must stay where it was built.
    void Count(std::function<void()>& event, const std::string& name) {
        event = [this, name] {
            ++counts[name];
            if (FromUserOf(name)) fromUser.push_back(name);
        };
    }
    // Finds the control by the part of the name before the dot and asks it while its event is
    // running. The form is not among its own controls, so its events, such as
    // "frmPeerTest.Unload", give false.
    bool FromUserOf(const std::string& name) const {
        const std::string control = name.substr(0, name.find('.'));
        for (const tk::Control* c : Controls()) {
            if (c->Name() == control) return c->FromUser();
        }
        return false;
    }
};

}  // namespace qttest
