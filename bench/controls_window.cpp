// The floor for the program's start-up with its controls: a Qt Widgets main
// window of the main window's size holding the same kinds of stock controls
// (a menu bar with the File, COM ports and Help menus and their items, three
// flat buttons in bold words on black, a label, a hidden progress bar, a
// status bar with two labels) and nothing of the program: no artwork, no
// logo, no settings, no ports. Beside the bare window it shows what Qt
// itself takes for those controls, so what the program adds is what is left.
// With ZEDOVUDE_EXIT_AFTER_FIRST_FRAME set it ends as the program's benchmark
// build does, once its first frame is drawn.
#include "bench/exit_after_first_frame.hpp"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

void AddMenu(QMenuBar& bar, const QString& title, const QStringList& items) {
    QMenu* const menu = bar.addMenu(title);
    for (const QString& item : items)
        menu->addAction(item);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ExitAfterFirstFrame<QMainWindow> window;
    window.setWindowTitle(QStringLiteral("Controls window"));
    QMenuBar& bar = *window.menuBar();
    AddMenu(bar, QStringLiteral("&File"),
            {QStringLiteral("&Open file..."), QStringLiteral("&Import picture..."), QStringLiteral("&Edit logo..."),
             QStringLiteral("&Send to phone"), QStringLiteral("&Cancel upload"), QStringLiteral("E&xit")});
    AddMenu(bar, QStringLiteral("&COM ports"),
            {QStringLiteral("COM &1"), QStringLiteral("COM &2"), QStringLiteral("COM &3"), QStringLiteral("COM &4")});
    AddMenu(bar, QStringLiteral("&Help"), {QStringLiteral("&Guidelines"), QStringLiteral("&About...")});

    auto* client = new QWidget;
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::ButtonText, Qt::white);
    black.setColor(QPalette::WindowText, Qt::white);
    client->setPalette(black);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);
    QFont bold = client->font();
    bold.setBold(true);
    int top = 20;
    for (const char* words : {"Open file", "Send to phone", "Help"}) {
        auto* button = new QPushButton(QString::fromLatin1(words), client);
        button->setFlat(true);
        button->setFont(bold);
        button->setGeometry(280, top, 112, 25);
        top += 40;
    }
    auto* name = new QLabel(QStringLiteral("sample-logo.bmp"), client);
    name->setFont(bold);
    name->setGeometry(250, 140, 142, 16);
    (new QProgressBar(client))->hide();
    window.statusBar()->addWidget(new QLabel(QStringLiteral("No logo file")), 1);
    window.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("COM 1 (/dev/ttyS0)")));
    window.setFixedSize(400, bar.heightForWidth(400) + 274);
    window.show();
    return QApplication::exec();
}
