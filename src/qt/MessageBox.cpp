#include "qt/MessageBox.h"

#include <QPushButton>

#include "qt/Fonts.h"
#include "toolkit/Display.h"

namespace qtui {

QMessageBox::Icon IconOfCode(int code) {
    switch (code & 0x70) {
    case tk::vbCritical: return QMessageBox::Critical;
    case tk::vbQuestion: return QMessageBox::Question;
    case tk::vbExclamation: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOfCode(int code) {
    if ((code & 0x7) == tk::vbYesNo) return QMessageBox::Yes | QMessageBox::No;
    return QMessageBox::Ok;
}

int AnswerOfButton(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Yes: return tk::vbYes;
    case QMessageBox::No: return tk::vbNo;
    default: return tk::vbOK;
    }
}

int RunMessageBox(QWidget* parent, const QString& text, int code, const QString& title) {
    QMessageBox box(IconOfCode(code), title, FromModel(text.toStdString()), ButtonsOfCode(code), parent);
    box.setTextFormat(Qt::PlainText);
    // A screen reader reads the message itself on opening, not only the title.
    box.setAccessibleDescription(box.text());
    box.setWindowModality(Qt::ApplicationModal);
    // The first button is the default one, as on Windows.
    box.setDefaultButton((code & 0x7) == tk::vbYesNo ? QMessageBox::Yes : QMessageBox::Ok);
    box.exec();
    auto* clicked = box.clickedButton();
    // A question closed without an answer (its close box, Esc) is a No.
    if (clicked == nullptr) return (code & 0x7) == tk::vbYesNo ? tk::vbNo : tk::vbOK;
    return AnswerOfButton(box.standardButton(clicked));
}

}  // namespace qtui
