#include "app/main_window/window_messages.hpp"

#include <QCoreApplication>
#include <QStatusBar>

void ShowStatus(QStatusBar& bar, const QString& text, const QString& announced) {
    // The same text again is a new status all the same: whoever watches
    // the bar's message hears of it.
    if (bar.currentMessage() == text)
        bar.clearMessage();
    bar.showMessage(text);
    bar.setAccessibleName(text);
    bar.setAccessibleDescription(announced);
}

void ShowErrorBox(QWidget& over, const QString& text, QMessageBox::Icon icon, const QString& details,
                  const QString& reason) {
    QMessageBox box(icon, QCoreApplication::translate("ErrorBox", "Error"), text, QMessageBox::Ok, &over);
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(reason);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}
