// The main window as built: layout, start state, menus, COM choice,
// shortcuts, the Help and About commands, and closing.
#include "tests/app/app_test_support.hpp"

#include "port/port_rs232.hpp"

#include "app/import/import_dialog.hpp"
#include "port/com_ports.hpp"

#include <QAccessible>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <array>
#include <cstring>
#include <functional>
#include <span>

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The path names no existing device, which is what the "no device" text expected for COM 2
    // rests on. The wait for activation matters because the tests send keys, and window shortcuts
    // need an active window.
    void init() {
        qputenv("ZEDOVUDE_COM2", "/dev/zedovude-test-port");
        windows = std::make_unique<TestWindows>();
        QVERIFY(QTest::qWaitForWindowActive(windows->form.get()));
    }
    // A failed check returns from its test at once, so the variable is removed here, where that
    // cannot skip it. The windows go first, while the environment they were built in still stands.
    void cleanup() {
        windows.reset();
        qunsetenv("ZEDOVUDE_COM2");
    }

    void layoutMatchesTheDesign();
    void startsWithNoLogo();
    void logoShowsExactlyWhileTheDocumentHoldsOne();
    void menusCarryTheirCaptionsAndShortcuts();
    void comItemsFormOneRadioGroup();
    void comMenuShowsWhatEachItemIs();
    void portChoiceIsRemembered();
    void sendNamesItsPort();
    void aDeviceChosenForAComIsRemembered();
    void wordButtonsHaveTipsAndTakeTab();
    void getPortNameLeavesBufferWhenNothingIsChecked();
    void getPortNameStaysInsideItsBuffer_data();
    void getPortNameStaysInsideItsBuffer();
    void shortcutsRunTheirCommands();
    void commandKeysWorkFromTheGuidelines();
    void helpPlacesGuidelinesBesideTheWindow();
    void aboutOpensCentredOnTheWindow();
    void everyWayOfClosingEndsTheProgram_data();
    void everyWayOfClosingEndsTheProgram();

private:
    // The reference dies with the set of windows. Tests that rebuild the set call this again
    // instead of keeping a TForm1& across the reset.
    TForm1& Form() { return *windows->form; }
    // Window shortcuts reach the main window only while it is active.
    bool Activate() {
        Form().activateWindow();
        return QTest::qWaitForWindowActive(&Form());
    }
    std::unique_ptr<TestWindows> windows;
};

void MainWindowTest::layoutMatchesTheDesign() {
    TForm1& form = Form();
    const int menuHeight = form.mnuMainMenu->height();
    QCOMPARE(form.windowTitle(), QString("ZedoVude for Ulo!"));
    QCOMPARE(form.size(), QSize(400, menuHeight + 274));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.pnlClient->geometry(), QRect(0, menuHeight, 400, 255));
    QCOMPARE(form.StatusBar->geometry(), QRect(0, menuHeight + 255, 400, 19));

    const struct {
        QWidget* control;
        QRect geometry;
    } controls[] = {
        {form.bmpBackground, {0, 0, 400, 255}}, {form.LogoBMP, {33, 131, 100, 58}},
        {form.BrowseBtn, {240, 24, 150, 29}},   {form.UploadBtn, {240, 56, 150, 29}},
        {form.HelpBtn, {240, 104, 150, 29}},    {form.ProgressBar, {160, 152, 233, 16}},
        {form.LogoName, {328, 152, 64, 13}},
    };
    for (const auto& [control, geometry] : controls)
        QCOMPARE(control->geometry(), geometry);

    // Painted in creation order; the progress bar lies over the file name.
    const QObjectList order = form.pnlClient->children();
    QCOMPARE(order.indexOf(form.bmpBackground), 0);
    // The logo right over the phone, under every control after it.
    QCOMPARE(form.LogoBMP->parentWidget(), form.bmpBackground);
    QVERIFY(order.indexOf(form.LogoName) < order.indexOf(form.ProgressBar));

    QCOMPARE(form.bmpBackground->DesignSize(), QSize(400, 255));
    // The buttons show their words as text, no picture; a screen reader reads the same words.
    const std::pair<TSpeedButton*, QString> words[] = {
        {form.BrowseBtn, "Open file"}, {form.UploadBtn, "Send to phone"}, {form.HelpBtn, "Help"}};
    for (const auto& [button, text] : words) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->accessibleName(), text);
        QVERIFY(button->icon().isNull());
    }

    QCOMPARE(form.font().family(), QString("Tahoma"));
    QCOMPARE(form.font().pixelSize(), 16);
    QCOMPARE(form.LogoName->font().pixelSize(), 11);
    QVERIFY(form.LogoName->font().bold());
    QCOMPARE(form.LogoName->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(form.pnlClient->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(form.LogoName->alignment() & Qt::AlignRight);

    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // Centred before the first show, when the frame's margins are not known.
    QVERIFY2((form.geometry().center() - screenCentre).manhattanLength() <= 10,
             qPrintable(QString("window centre %1,%2; screen centre %3,%4")
                            .arg(form.geometry().center().x())
                            .arg(form.geometry().center().y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
}

void MainWindowTest::startsWithNoLogo() {
    TForm1& form = Form();
    QVERIFY(form.LogoBMP->isHidden());
    QVERIFY(form.LogoName->isHidden());
    QCOMPARE(form.LogoName->text(), QString("No logo file."));
    QVERIFY(form.ProgressBar->isHidden());
    QCOMPARE(form.ProgressBar->minimum(), 0);
    QCOMPARE(form.ProgressBar->maximum(), 100);
    QCOMPARE(form.ProgressBar->value(), 0);
    QCOMPARE(StatusOf(form), QString("No logo file"));
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(windows->about->isHidden());
    QVERIFY(windows->guidelines->isHidden());

    // Hovering a menu item must not wipe the simple text.
    QStatusTipEvent tip("");
    QApplication::sendEvent(form.mniFile, &tip);
    QCOMPARE(StatusOf(form), QString("No logo file"));
}

// The document alone says whether a logo is loaded; LogoBMP is its sign on
// screen, shown exactly while it holds one, and Send refuses exactly while it
// holds none, whichever command made it so.
void MainWindowTest::logoShowsExactlyWhileTheDocumentHoldsOne() {
    QTemporaryDir dir;
    const QString greys = dir.filePath("greys.bmp");
    const QString wide = dir.filePath("wide.bmp");
    QVERIFY(MakeBmp(greys, 100, 58, 4, {"-fill", "#000000", "-draw", "rectangle 0,0 30,20"}));
    QVERIFY(MakeBmp(wide, 101, 58, 4));
    TForm1& form = Form();
    BoxWatcher watcher(&form);
    watcher.whileBoxIsUp = [](QMessageBox& box) {
        if (QAbstractButton* discard = box.button(QMessageBox::Discard))
            discard->click();  // the edits may go
    };
    const auto open = [&form](const std::optional<QString>& path) {
        const FileDialogAnswer answer(path);
        form.OpenLogo();
    };
    const QString picture = dir.filePath("picture.png");
    QVERIFY(QProcess::execute("convert", {"-size", "60x40", "xc:gray", picture}) == 0);
    // The Import window's Use, pressed from the event loop.
    watcher.onOtherModal = [](QWidget* modal) {
        if (auto* import = qobject_cast<TImportDialog*>(modal); import && !import->property("pressed").toBool()) {
            import->setProperty("pressed", true);
            QTimer::singleShot(0, import, [import] { Named<QPushButton>(*import, "use").click(); });
        }
    };
    TLogoDocumentModel& document = DocumentOf(form);
    LogoCodes drawn{};
    drawn.fill(1);
    const struct {
        const char* step;
        std::function<void()> run;
        bool loaded;
    } steps[] = {
        {"an edit from nothing", [&] { (void)document.Edit(drawn); }, true},
        {"a refused Open", [&] { open(wide); }, false},
        {"an accepted Open", [&] { open(greys); }, true},
        {"a cancelled Open", [&] { open(std::nullopt); }, true},
        {"an import", [&] { form.OpenOrImport(picture); }, true},
        {"another refused Open", [&] { open(wide); }, false},
    };
    // A Send that goes ahead stops at a port that is not there.
    qputenv("ZEDOVUDE_COM1", "/nonexistent/zedovude-port");
    for (const auto& [step, run, loaded] : steps) {
        run();
        QVERIFY2(document.Loaded() == loaded, step);
        QVERIFY2(form.LogoBMP->isHidden() == !loaded, step);
        const std::size_t boxes = watcher.seen.size();
        form.SendLogo();
        WaitForTransfer(form);
        QVERIFY2(watcher.seen.size() == boxes + 1, step);
        QVERIFY2(watcher.seen.back().text.startsWith(loaded ? "Cannot open" : "No logo file open."), step);
    }
    qunsetenv("ZEDOVUDE_COM1");
}

void MainWindowTest::menusCarryTheirCaptionsAndShortcuts() {
    TForm1& form = Form();
    QCOMPARE(form.mnuMainMenu->actions(),
             (QList<QAction*>{form.mniFile->menuAction(), form.COMports1->menuAction(), form.mniHelp->menuAction()}));
    QCOMPARE(form.mniFile->title(), QString("&File"));
    QCOMPARE(form.COMports1->title(), QString("&COM ports"));
    QCOMPARE(form.mniHelp->title(), QString("&Help"));
    QList<QAction*> fileItems = form.mniFile->actions();
    fileItems.removeIf([](const QAction* item) { return item->isSeparator(); });
    QAction* mniSave = &Named(form, "mniSave");
    QAction* mniSaveAs = &Named(form, "mniSaveAs");
    QAction* mniImport = &Named(form, "mniImport");
    QAction* mniEdit = &Named(form, "mniEdit");
    QAction& mniCancelUpload = Named(form, "mniCancelUpload");
    QCOMPARE(fileItems, (QList<QAction*>{form.mniOpen, Named<QMenu>(form, "mniRecent").menuAction(), mniSave, mniSaveAs,
                                         mniImport, mniEdit, form.mniUpload, &Named(form, "mniSendSeveral"),
                                         &mniCancelUpload, form.mniExit}));
    QCOMPARE(mniCancelUpload.shortcut(), QKeySequence(Qt::Key_Escape));
    QVERIFY(!mniCancelUpload.isEnabled());  // only while a transfer runs
    // The four COM items, then the device the checked one stands for.
    QList<QAction*> comItems = form.COMports1->actions();
    QCOMPARE(comItems.size(), 6);
    QVERIFY(comItems[4]->isSeparator());
    QCOMPARE(comItems[5], Named<QMenu>(form, "mniComDevice").menuAction());
    comItems.resize(4);
    QCOMPARE(comItems, (QList<QAction*>{form.COM1, form.COM2, form.COM3, form.COM4}));
    QCOMPARE(form.mniHelp->actions(), (QList<QAction*>{form.mniGuidelines, form.mniAbout}));

    const struct {
        QAction* item;
        const char* caption;
        QKeySequence shortcut;
    } items[] = {
        {form.mniOpen, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {mniSave, "&Save", QKeySequence()},  // Ctrl+S sends
        {mniSaveAs, "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {mniImport, "&Import picture...", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {mniEdit, "&Edit logo...", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {form.mniUpload, "&Send to phone", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {form.mniExit, "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {form.mniGuidelines, "&ZedoVude Help", QKeySequence(Qt::Key_F1)},
        {form.mniAbout, "&About...", QKeySequence()},
        {form.COM1, "COM 1", QKeySequence()},
        {form.COM2, "COM 2", QKeySequence()},
        {form.COM3, "COM 3", QKeySequence()},
        {form.COM4, "COM 4", QKeySequence()},
    };
    for (const auto& [item, caption, shortcut] : items) {
        QCOMPARE(item->text(), QString(caption));
        QCOMPARE(item->shortcut(), shortcut);
    }

    // The COM items name their devices, right-aligned and in tool tips.
    QVERIFY(form.COMports1->toolTipsVisible());
    QCOMPARE(form.COM1->toolTip(), QString::fromStdString(cPortRS232::DevicePath("com1")));
    QCOMPARE(form.COM2->toolTip(), QString("/dev/zedovude-test-port"));
    QCOMPARE(form.COM2->data().toString(), QString("zedovude-test-port \u2014 no device"));
    // ... where a shortcut stands, while a screen reader names each item by
    // its caption alone.
    emit form.COMports1->aboutToShow();
    const int deviceWidth = form.COMports1->fontMetrics().horizontalAdvance(form.COM2->data().toString());
    const int captionWidth = form.COMports1->fontMetrics().horizontalAdvance("COM 2");
    QVERIFY(form.COMports1->sizeHint().width() > deviceWidth + captionWidth);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(form.COMports1);
    QVERIFY(menu != nullptr);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        names << menu->child(i)->text(QAccessible::Name);
    QCOMPARE(names.mid(0, 4), QStringList({"COM 1", "COM 2", "COM 3", "COM 4"}));
    QCOMPARE(names.last(), QString("Device for COM 1"));
}

// The menu is rebuilt each time it opens: a device set meanwhile shows.
void MainWindowTest::comMenuShowsWhatEachItemIs() {
    TForm1& form = Form();
    const QString before = form.COM3->data().toString();
    QTemporaryDir dir;
    const QString device = dir.filePath("ttyFAKE0");
    // The temporary QFile creates an empty file and closes it at the end of the statement, so the
    // device path exists by the time the menu looks.
    QFile(device).open(QIODevice::WriteOnly);
    qputenv("ZEDOVUDE_COM3", device.toLocal8Bit());
    emit form.COMports1->aboutToShow();
    // Unset before the first check: a failing check would leave the function, and cleanup()
    // removes only COM 2's variable.
    qunsetenv("ZEDOVUDE_COM3");
    QVERIFY(form.COM3->data().toString() != before);
    QCOMPARE(form.COM3->text(), QString("COM 3"));
    QCOMPARE(form.COM3->data().toString(), device + QString::fromUtf8(" \u2014 set by ZEDOVUDE_COM3"));
    QCOMPARE(form.COM3->toolTip(), device);
}

// The chosen port is kept for the next start; a first start takes COM 1.
void MainWindowTest::portChoiceIsRemembered() {
    QCOMPARE(Form().COM1->isChecked(), true);
    Form().COM3->trigger();
    // Assigning alone would build the new windows while the old ones still live. Resetting first
    // ends the old set, as a real exit would, before the new one reads the settings.
    windows.reset();
    windows = std::make_unique<TestWindows>(TestWindows::KeepSettings);
    QVERIFY(Form().COM3->isChecked());
    QVERIFY(!Form().COM1->isChecked());
}

// Which port Send to phone will use, and the device behind it, shows on the
// status bar's right, in Send's tip and in its description, from the start
// (a choice kept from an earlier run included) and after every choice.
void MainWindowTest::sendNamesItsPort() {
    // None of these devices exists: the window says so before Send.
    const auto check = [](const TForm1& form, const QString& device) {
        const QString port = device + ": no device";
        const QLabel& label = Named<QLabel>(form, "PortLabel");
        QCOMPARE(label.accessibleName(), "Port: " + port);
        // A long device is shortened in the middle on the narrow bar.
        const QString shown = label.text();
        QVERIFY2(shown == port || (shown.startsWith(port.left(7)) && shown.contains(QChar(0x2026))), qPrintable(shown));
        QVERIFY(label.isVisible());
        QVERIFY2(label.toolTip().contains(port), qPrintable(label.toolTip()));
        QVERIFY2(form.UploadBtn->toolTip().contains(port), qPrintable(form.UploadBtn->toolTip()));
        QVERIFY2(form.UploadBtn->accessibleDescription().contains(port),
                 qPrintable(form.UploadBtn->accessibleDescription()));
    };
    const QString com1 = QStringLiteral("COM 1 (%1)").arg(QString::fromStdString(cPortRS232::DevicePath("com1")));
    check(Form(), com1);
    Form().COM2->trigger();
    check(Form(), "COM 2 (/dev/zedovude-test-port)");
    // A device named anew shows once the menu has looked again.
    qputenv("ZEDOVUDE_COM2", "/dev/zedovude-other-port");
    emit Form().COMports1->aboutToShow();
    check(Form(), "COM 2 (/dev/zedovude-other-port)");
    qputenv("ZEDOVUDE_COM2", "/dev/zedovude-test-port");
    windows.reset();
    windows = std::make_unique<TestWindows>(TestWindows::KeepSettings);
    check(Form(), "COM 2 (/dev/zedovude-test-port)");
    Form().COM1->trigger();
    check(Form(), com1);
}

// Any device can stand for a COM: the one chosen in the COM ports menu is
// named beside the item and kept for the next start, and ZEDOVUDE_COMn,
// which every test sets to a device that cannot exist, still decides.
void MainWindowTest::aDeviceChosenForAComIsRemembered() {
    TForm1& form = Form();
    form.COM2->trigger();
    QMenu& devices = Named<QMenu>(form, "mniComDevice");
    QCOMPARE(devices.title(), QString("&Device for COM 2"));
    // "Other device..." asks for the path.
    const QString chosen = QStringLiteral("/dev/zedovude-test-chosen");
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        if (auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            ask->setTextValue(chosen);
            ask->accept();
        }
    });
    answer.start(10);
    emit devices.aboutToShow();
    const auto otherDevice = [&] { return devices.findChild<QAction*>("mniOtherDevice"); };
    QVERIFY(otherDevice() != nullptr);
    otherDevice()->trigger();
    answer.stop();
    // The variable wins, and the menu says so; the choice is kept.
    QVERIFY(Named<QLabel>(form, "PortLabel").accessibleName().contains("/dev/zedovude-test-port"));
    windows.reset();
    windows = std::make_unique<TestWindows>(TestWindows::KeepSettings);
    QMenu& again = Named<QMenu>(Form(), "mniComDevice");
    QCOMPARE(again.title(), QString("&Device for COM 2"));
    emit again.aboutToShow();
    QStringList checked;
    QString note;
    for (const QAction* action : again.actions()) {
        if (action->isChecked())
            checked << action->text();
        if (!action->isEnabled() && !action->isSeparator())
            note = action->text();
    }
    QCOMPARE(checked, QStringList{chosen});
    QCOMPARE(note, QString("Set by ZEDOVUDE_COM2: /dev/zedovude-test-port"));
    // Back to the automatic device, forgotten too.
    for (QAction* action : again.actions())
        if (action->text().startsWith("Automatic"))
            action->trigger();
    emit again.aboutToShow();
    for (const QAction* action : again.actions())
        if (action->isChecked())
            QVERIFY2(action->text().startsWith("Automatic"), qPrintable(action->text()));
}

// The word buttons say what they do and their keys in their tips, Tab
// reaches each of them in their order, and Space presses the one it is on.
void MainWindowTest::wordButtonsHaveTipsAndTakeTab() {
    TForm1& form = Form();
    const struct {
        QAbstractButton* button;
        const char* key;
    } buttons[] = {{form.BrowseBtn, "Ctrl+O"}, {form.UploadBtn, "Ctrl+S"}, {form.HelpBtn, "F1"}};
    for (const auto& [button, key] : buttons)
        QVERIFY2(button->toolTip().endsWith(QStringLiteral("(%1)").arg(key)), qPrintable(button->toolTip()));

    QVERIFY(Activate());
    // Taken before any Tab is pressed, as the picture to compare with once the button has the
    // focus.
    const QImage unfocused = form.UploadBtn->grab().toImage();
    QList<QWidget*> reached;
    // Four presses for three buttons, so the last one also shows that Tab wraps round to where it
    // began.
    for (int i = 0; i < 4; ++i) {
        // With no focus widget the key goes to the window itself, which then picks the first stop.
        QWidget* from = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form;
        QTest::keyClick(from, Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    // Wherever the focus starts, the three come round in their order.
    const QList<QWidget*> order{form.BrowseBtn, form.UploadBtn, form.HelpBtn};
    const qsizetype start = order.indexOf(reached.first());
    // indexOf gives -1 if the first Tab landed on some other widget, and the modulo below needs a
    // valid start.
    QVERIFY(start >= 0);
    // If the first stop is UploadBtn, start is 1 and the expected indexes are 1, 2, 0, 1.
    for (qsizetype i = 0; i < reached.size(); ++i)
        QCOMPARE(reached[i], order[(start + i) % order.size()]);

    // This ends because the checks above have shown that Tab comes round to all three buttons.
    while (QApplication::focusWidget() != form.UploadBtn)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The focus shows, the words stay.
    QVERIFY(form.UploadBtn->grab().toImage() != unfocused);
    // With no logo open, Send answers with a box, so the box's text tells that Space pressed this
    // button and not a neighbour.
    BoxWatcher watcher(&form);
    QTest::keyClick(form.UploadBtn, Qt::Key_Space);
    QTRY_COMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].text, QString("No logo file open."));
}

void MainWindowTest::comItemsFormOneRadioGroup() {
    TForm1& form = Form();
    char name[5] = "";
    form.GetPortName(name);
    QCOMPARE(name, "com1");

    // COM4 stands twice on purpose: choosing the item that is already checked must leave it
    // checked.
    const struct {
        QAction* item;
        const char* port;
    } items[] = {
        {form.COM3, "com3"}, {form.COM2, "com2"}, {form.COM4, "com4"}, {form.COM4, "com4"}, {form.COM1, "com1"}};
    for (const auto& [item, port] : items) {
        item->trigger();
        // Overwrites the previous answer, terminator included, so a call that writes nothing
        // cannot pass on the old name. This counts most for the repeated "com4".
        std::memcpy(name, "xxxx", 5);
        form.GetPortName(name);
        QCOMPARE(name, port);
        int checked = 0;
        for (QAction* com : {form.COM1, form.COM2, form.COM3, form.COM4})
            checked += com->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(item->isChecked());
    }

    // The handler itself checks its item, however it is called.
    form.COM3Click();
    form.GetPortName(name);
    QCOMPARE(name, "com3");
    QVERIFY(!form.COM1->isChecked());
}

void MainWindowTest::getPortNameLeavesBufferWhenNothingIsChecked() {
    TForm1& form = Form();
    // Exclusivity is lifted so that the group's rule of one checked item does not stand in the way
    // of having none.
    form.COMports1Group->setExclusive(false);
    form.COM1->setChecked(false);
    // The filler is no port name, so finding it unchanged shows that nothing was written. A caller
    // therefore has to fill its buffer before the call.
    char name[5] = "abc";
    form.GetPortName(name);
    QCOMPARE(name, "abc");
}

void MainWindowTest::getPortNameStaysInsideItsBuffer_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("written");  // what the buffer holds afterwards; nothing when left alone
    QTest::newRow("3 bytes") << 3 << QByteArray();
    QTest::newRow("4 bytes: no room for the end") << 4 << QByteArray();
    QTest::newRow("5 bytes") << 5 << QByteArray("com3", 5);
    QTest::newRow("8 bytes") << 8 << QByteArray("com3", 5);
}

// The name goes whole with its end into the buffer given, or not at all;
// nothing beyond the buffer is touched either way.
void MainWindowTest::getPortNameStaysInsideItsBuffer() {
    QFETCH(int, size);
    QFETCH(QByteArray, written);
    TForm1& form = Form();
    form.COM3->trigger();
    std::array<char, 16> memory;
    memory.fill('#');
    form.GetPortName(std::span<char>(memory.data(), static_cast<std::size_t>(size)));
    QByteArray expected(16, '#');
    expected.replace(0, written.size(), written);
    QCOMPARE(QByteArray(memory.data(), 16), expected);
}

void MainWindowTest::shortcutsRunTheirCommands() {
    TForm1& form = Form();
    {
        const FileDialogAnswer cancel(std::nullopt);
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(cancel.seen.size(), std::size_t{1});
        QCOMPARE(cancel.seen[0].name, QString("OpenPictureDialog"));
    }

    BoxWatcher watcher(&form);
    QVERIFY(Activate());  // the dialog had the keyboard
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].text, QString("No logo file open."));

    QVERIFY(Activate());
    QTest::keyClick(&form, Qt::Key_F1);
    QVERIFY(windows->guidelines->isVisible());

    QVERIFY(Activate());
    QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!form.isVisible());
}

// With the guidelines window in front, the main commands' keys still work.
void MainWindowTest::commandKeysWorkFromTheGuidelines() {
    TForm1& form = Form();
    form.HelpBtn->click();
    TQLGuidelines& guidelines = *windows->guidelines;
    guidelines.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&guidelines));
    {
        const FileDialogAnswer cancel(std::nullopt);
        QTest::keyClick(&guidelines, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(cancel.seen.size(), std::size_t{1});
        QCOMPARE(cancel.seen[0].name, QString("OpenPictureDialog"));
    }
    // The dialog had the keyboard; the guidelines window gets it back.
    guidelines.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&guidelines));
    BoxWatcher watcher(&form);
    QTest::keyClick(&guidelines, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(watcher.seen.size(), size_t(1));
    QCOMPARE(watcher.seen[0].text, QString("No logo file open."));
}

void MainWindowTest::helpPlacesGuidelinesBesideTheWindow() {
    TForm1& form = Form();
    // Two lambdas have two different types; wrapping both in std::function lets one list hold
    // them.
    for (const auto& run : {std::function<void()>([&] { form.HelpBtn->click(); }),
                            std::function<void()>([&] { form.mniGuidelines->trigger(); })}) {
        // Moved before both runs, so the second cannot pass on the position the first one left
        // behind.
        form.move(form.pos() + QPoint(7, 5));
        run();
        QVERIFY(windows->guidelines->isVisible());
        // Left plus width is the first column outside the frame. QRect::right() is one less: for
        // left 100 and width 400 it gives 499, not 500.
        QCOMPARE(windows->guidelines->frameGeometry().topLeft(),
                 QPoint(form.frameGeometry().left() + form.frameGeometry().width(), form.frameGeometry().top()));
    }
    // The main window stays usable: no modal window is up.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void MainWindowTest::aboutOpensCentredOnTheWindow() {
    TForm1& form = Form();
    // The window starts in the middle of the screen, where a dialog centred on the screen would
    // pass as well; moving it away tells the two apart.
    form.move(form.pos() + QPoint(-31, 17));
    QRect aboutFrame;
    bool wasModal = false;
    BoxWatcher watcher(&form);
    watcher.onOtherModal = [&](QWidget* modal) {
        if (modal != windows->about.get())
            return;
        // Frame and modality are read while the dialog is up, before the click below closes it.
        // The comparisons wait until the trigger has returned.
        aboutFrame = modal->frameGeometry();
        wasModal = modal->isModal() || modal->windowModality() != Qt::NonModal;
        modal->findChild<QAbstractButton*>("btnOpen")->click();
    };
    form.mniAbout->trigger();
    QVERIFY(wasModal);
    const QRect main = form.frameGeometry();
    // The halves are rounded separately, which can differ by a pixel from halving the difference:
    // for 400 and 301, 200 - 150 is 50, while 99 / 2 is 49.
    QCOMPARE(aboutFrame.top(), main.top() + main.height() / 2 - aboutFrame.height() / 2);
    QCOMPARE(aboutFrame.left(), main.left() + main.width() / 2 - aboutFrame.width() / 2);
    QVERIFY(windows->about->isHidden());
}

// Qt Test runs init() and cleanup() around every row, so each way of closing gets a fresh window.
void MainWindowTest::everyWayOfClosingEndsTheProgram_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("File > Exit") << 0;
    QTest::newRow("Alt+F4") << 1;
    QTest::newRow("close box") << 2;
}

void MainWindowTest::everyWayOfClosingEndsTheProgram() {
    QFETCH(int, way);
    TForm1& form = Form();
    form.HelpBtn->click();  // an open guidelines window does not keep the program running
    // A zero timer fires once the event loop runs, so the closing happens inside exec() below and
    // not before it, when there would be no loop to end.
    QTimer::singleShot(0, &form, [&] {
        if (way == 0) {
            form.mniExit->trigger();
        } else if (way == 1) {
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
        } else {
            form.close();
        }
    });
    QTimer stuck;
    stuck.setSingleShot(true);
    // If closing does not end the loop, this does after five seconds with code 1, and the
    // comparison with 0 fails instead of the test hanging.
    connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(5000);
    // The event loop ends with the main window, and with nothing else.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form.isVisible());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it.
ZEDOVUDE_TEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
