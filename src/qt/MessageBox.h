#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

namespace qtui {

// The classic codes of a message box: the icon (16 critical, 32 question,
// 48 exclamation) and the buttons (0 OK, 4 Yes and No).
QMessageBox::Icon IconOfCode(int code);
QMessageBox::StandardButtons ButtonsOfCode(int code);
// The classic answer of a pressed button: 1 OK, 6 Yes, 7 No.
int AnswerOfButton(QMessageBox::StandardButton b);

// Shows the box modally over parent (may be null) and returns the answer.
int RunMessageBox(QWidget* parent, const QString& text, int code, const QString& title);

}  // namespace qtui
