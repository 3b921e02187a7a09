// How the main window and its parts tell the user something: the status
// bar's one simple text, and the error box.
//
// How it works: the status bar draws its message itself, so a screen reader
// reads the message as the bar's name and is told of each change; a result
// that reads like another ("Ready." after Open and after an upload) says
// itself in the bar's description, which each new status clears. Every
// status, the same text again too, changes the bar's message, so that what
// stands beside it can follow. The error
// box has the caption "Error", an OK button only, and is modal to the whole
// program; a reason shows below its text, details under Show Details.
#pragma once

#include <QMessageBox>
#include <QString>

class QStatusBar;
class QWidget;

void ShowStatus(QStatusBar& bar, const QString& text, const QString& announced = {});

void ShowErrorBox(QWidget& over, const QString& text, QMessageBox::Icon icon, const QString& details = {},
                  const QString& reason = {});
