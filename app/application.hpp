// The application object: the program's title and its standard exception
// display.
//
// How it works: every event goes through notify(). An exception derived from
// std::exception that leaves an event handler (a BMP that cannot be decoded,
// for one) is caught there and shown in an error box captioned with the
// application title; the event loop then goes on. Start-up uses the same
// display through ShowException.
#pragma once

#include <QApplication>

#include <exception>

inline constexpr char kApplicationTitle[] = "Zedovude";

class ZedovudeApplication : public QApplication {
    Q_OBJECT

public:
    ZedovudeApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard exception display: an error box, caption the application
    // title, text the exception's message.
    static void ShowException(const std::exception& error);
};
