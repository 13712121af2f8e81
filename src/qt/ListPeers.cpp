/*
 * Drives Qt list widgets for the toolkit's list box, combo box and drive list. A peer carries
 * items, index and colours from the control to its widget, and the widget reports a person's
 * choice to the control through a User... call. After a choice the widget reads the index back
 * from the control, so what shows is the control's state even where it did not take the choice.
 * Items and index are set with the widget's signals blocked, so they do not come back as choices.
 */
#include "qt/ListPeers.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>

#include "qt/Reporting.h"

namespace qtui {

namespace {

// Reads the strings as UTF-8 and keeps their order, so an index in the control's items is the same
// row in the widget.
QStringList ToQt(const std::vector<std::string>& items) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& s : items) out << QString::fromStdString(s);
    return out;
}

// ---- list box ----

class ListBoxWidget : public Reporting<QListWidget, tk::ListBox> {
public:
    ListBoxWidget(tk::ListBox& m, QWidget* parent) : Reporting(m, parent) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Qt measures one item and takes its size for all, so the entries must share one height.
        setUniformItemSizes(true);
        viewport()->setMouseTracking(true);
        // A row below 0 means no current row, not a choice. Resync runs in every case, so a row Qt
        // made current on focus gives way to the control's ListIndex().
        connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
            if (control() && row >= 0 && !focusing_) control()->UserSelect(row);
            Resync();
        });
        connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            if (control()) control()->UserDoubleClick(row(item));
            Resync();
        });
    }

    void ShowItems(const std::vector<std::string>& items) {
        const QSignalBlocker quiet(this);
        clear();
        addItems(ToQt(items));
    }
    void ShowIndex(int index) {
        const QSignalBlocker quiet(this);
        setCurrentRow(index);
        // With -1 no row is current, and no highlight may stay behind either.
        if (index < 0) clearSelection();
    }

protected:
    // Qt makes the first row current when the focus arrives at a list
    // without one; a list box then shows only its focus, and selects
    // nothing until the person does.
    void focusInEvent(QFocusEvent* e) override {
        // Up only during the base call, where Qt may set the row: the handler then skips
        // UserSelect but still puts the row back.
        focusing_ = true;
        Reporting::focusInEvent(e);
        focusing_ = false;
    }

private:
    void Resync() {
        if (control()) ShowIndex(control()->ListIndex());
    }
    bool focusing_ = false;
};

class ListBoxPeerQt : public PeerBase<tk::ListBoxPeer, ListBoxWidget> {
public:
    explicit ListBoxPeerQt(ListBoxWidget* w) : PeerBase(w) {}
    void SetItems(const std::vector<std::string>& items) override {
        if (w()) w()->ShowItems(items);
    }
    void SetListIndex(int index) override {
        if (w()) w()->ShowIndex(index);
    }

protected:
    void ApplyColors(const QColor& fore, const QColor& back) override {
        SetTextColors(*w(), fore, back, QPalette::Text, QPalette::Base);
    }
};

// ---- drop-down lists: the combo box and the drive list ----

// A drop-down list from which the user only chooses; the choice goes to
// the control, and the widget then shows the control's choice.
template <class Model>
class DropDownWidget : public Reporting<QComboBox, Model> {
public:
    DropDownWidget(Model& m, QWidget* parent) : Reporting<QComboBox, Model>(m, parent) {
        this->setEditable(false);
        this->setMaxVisibleItems(8);
        // Qt sends activated only for a person's choice, even of the entry already shown, and not
        // for setCurrentIndex. control() is tested again after Choose, since it may have become
        // null meanwhile.
        QObject::connect(this, &QComboBox::activated, this, [this](int index) {
            if (this->control()) Choose(*this->control(), index);
            if (this->control()) ShowIndex(Chosen(*this->control()));
        });
    }

    // Qt makes the first entry added to an empty drop-down list current, so ShowIndex has to
    // follow for the control's own choice to show.
    void ShowItems(const std::vector<std::string>& items) {
        const QSignalBlocker quiet(this);
        this->clear();
        this->addItems(ToQt(items));
    }
    void ShowIndex(int index) {
        const QSignalBlocker quiet(this);
        this->setCurrentIndex(index);
    }
    // A change of font lays every entry of the list out again at once;
    // entries added after it wait until the list first drops down. So the
    // entries are taken out around a change and put back as they were.
    void ShowFont(const QFont& font) {
        // An equal font takes the short way only if it is the widget's own (WA_SetFont), not one
        // inherited from its container.
        if (this->count() == 0 || (this->testAttribute(Qt::WA_SetFont) && this->font() == font)) {
            this->setFont(font);
            return;
        }
        QStringList entries;
        for (int i = 0; i < this->count(); ++i) entries << this->itemText(i);
        // Read before clear(), which resets it to -1. Only the entries' texts are put back, not
        // icons or item data.
        const int index = this->currentIndex();
        const QSignalBlocker quiet(this);
        this->clear();
        this->setFont(font);
        this->addItems(entries);
        this->setCurrentIndex(index);
    }

private:
    static void Choose(tk::ComboBox& m, int index) { m.UserSelect(index); }
    static void Choose(tk::DriveListBox& m, int index) { m.UserSelectDrive(index); }
    static int Chosen(const tk::ComboBox& m) { return m.ListIndex(); }
    // Finds the control's drive among its drives: the third of three gives 2, and a drive not
    // listed gives -1, which shows no entry.
    static int Chosen(const tk::DriveListBox& m) {
        const auto& drives = m.Drives();
        for (std::size_t i = 0; i < drives.size(); ++i) {
            if (drives[i] == m.Drive()) return static_cast<int>(i);
        }
        return -1;
    }
};

template <class Iface, class Model>
class DropDownPeer : public PeerBase<Iface, DropDownWidget<Model>> {
public:
    using PeerBase<Iface, DropDownWidget<Model>>::PeerBase;

protected:
    void Fit() override {
        if (this->w()) this->w()->ShowFont(this->font());
    }
    void ApplyColors(const QColor& fore, const QColor& back) override {
        SetTextColors(*this->w(), fore, back, QPalette::Text, QPalette::Base);
    }
};

class ComboBoxPeerQt : public DropDownPeer<tk::ComboBoxPeer, tk::ComboBox> {
public:
    using DropDownPeer::DropDownPeer;
    void SetItems(const std::vector<std::string>& items) override {
        if (w()) w()->ShowItems(items);
    }
    void SetListIndex(int index) override {
        if (w()) w()->ShowIndex(index);
    }
};

class DriveListBoxPeerQt : public DropDownPeer<tk::DriveListBoxPeer, tk::DriveListBox> {
public:
    using DropDownPeer::DropDownPeer;
    void SetDrives(const std::vector<std::string>& entries) override {
        entries_ = entries;
        if (w()) w()->ShowItems(entries);
    }
    void SetDrive(const std::string& entry) override {
        int index = -1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i] == entry) index = static_cast<int>(i);
        }
        if (w()) w()->ShowIndex(index);
    }

private:
    // The entries last given, in widget order, from which SetDrive turns a text into an index.
    std::vector<std::string> entries_;
};

}  // namespace

std::unique_ptr<tk::ListBoxPeer> MakeListBoxPeer(tk::ListBox& c, QWidget* parent) {
    return std::make_unique<ListBoxPeerQt>(new ListBoxWidget(c, parent));
}

std::unique_ptr<tk::ComboBoxPeer> MakeComboBoxPeer(tk::ComboBox& c, QWidget* parent) {
    return std::make_unique<ComboBoxPeerQt>(new DropDownWidget<tk::ComboBox>(c, parent));
}

std::unique_ptr<tk::DriveListBoxPeer> MakeDriveListBoxPeer(tk::DriveListBox& c, QWidget* parent) {
    return std::make_unique<DriveListBoxPeerQt>(new DropDownWidget<tk::DriveListBox>(c, parent));
}

}  // namespace qtui
