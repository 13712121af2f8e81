/*
 * Makes the Qt widget of a list box, combo box or drive list under parent and returns the peer
 * that drives it.
 */
#pragma once
#include <memory>

#include "toolkit/DriveListBox.h"
#include "toolkit/Lists.h"
#include "toolkit/Peers.h"

class QWidget;

namespace qtui {

std::unique_ptr<tk::ListBoxPeer> MakeListBoxPeer(tk::ListBox& c, QWidget* parent);
std::unique_ptr<tk::ComboBoxPeer> MakeComboBoxPeer(tk::ComboBox& c, QWidget* parent);
std::unique_ptr<tk::DriveListBoxPeer> MakeDriveListBoxPeer(tk::DriveListBox& c, QWidget* parent);

}  // namespace qtui
