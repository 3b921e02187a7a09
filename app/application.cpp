#include "app/application.hpp"

#include <QMessageBox>

ZedovudeApplication::ZedovudeApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The title names the program to the desktop and captions the exception
    // display. It is not the display name, which the X11 platform would
    // append to every window caption.
    setApplicationName(kApplicationTitle);
    // Settings live in ~/.config/zedovude/.
    setOrganizationName(QStringLiteral("zedovude"));
    setDesktopFileName("zedovude");
}

bool ZedovudeApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void ZedovudeApplication::ShowException(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), QString::fromLocal8Bit(error.what()),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
