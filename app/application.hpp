// The application object: the program's title, its translations and its
// standard exception display.
//
// How it works: every event goes through notify(). An exception derived from
// std::exception that leaves an event handler is caught there and shown in
// an error box captioned with the application title; the event loop then
// goes on. Start-up uses the same display through ShowException, and a
// front end that words the error itself (a BMP that cannot be decoded, in
// the user's language) through ShowMessage. LoadTranslations installs the
// program's own translation for a locale, built into the program, and Qt's
// (qtbase_*, for the boxes' and dialogs' buttons) from Qt's folder; a
// language without a translation stays English, and for a user who reads
// English first none is looked for.
#pragma once

#include <QApplication>
#include <QLocale>

#include <exception>

inline constexpr char kApplicationTitle[] = "Zedovude";

class ZedovudeApplication : public QApplication {
    Q_OBJECT

public:
    ZedovudeApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Installs the translations for the locale's languages; true when the
    // program's own was found. Translations installed before are removed.
    bool LoadTranslations(const QLocale& locale);

    // The standard exception display: an error box, caption the application
    // title, text the exception's message.
    static void ShowException(const std::exception& error);
    static void ShowMessage(const QString& text);
};
