#include "app/application.hpp"

#include "widgets/deferred_icons.hpp"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

ZedovudeApplication::ZedovudeApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The title names the program to the desktop and captions the exception
    // display. It is not the display name, which the X11 platform would
    // append to every window caption.
    setApplicationName(kApplicationTitle);
    // Settings live in ~/.config/zedovude/.
    setOrganizationName(QStringLiteral("zedovude"));
    setDesktopFileName("zedovude");
    // The style's icons are read when first shown, not before the first frame.
    setStyle(new TDeferredIconStyle);
}

bool ZedovudeApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

bool ZedovudeApplication::LoadTranslations(const QLocale& locale) {
    for (QTranslator* old : findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        removeTranslator(old);
        delete old;
    }
    // The program is written in English: a user who reads English first
    // needs no translation, and looking for one costs the start time.
    const QLocale::Language first = QLocale(locale.uiLanguages().value(0)).language();
    if (first == QLocale::English || first == QLocale::C)
        return false;
    // Qt's own first: a later translator is asked first, so ours wins where
    // both know a text.
    auto* qt = new QTranslator(this);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
    else
        delete qt;
    auto* own = new QTranslator(this);
    if (own->load(locale, QStringLiteral("zedovude"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        installTranslator(own);
        return true;
    }
    delete own;
    return false;
}

void ZedovudeApplication::ShowException(const std::exception& error) {
    ShowMessage(QString::fromLocal8Bit(error.what()));
}

void ZedovudeApplication::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
