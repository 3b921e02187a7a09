// The windows speak the loaded translation. Under a pseudo-translation made
// from the German .ts (every translation is its source between ⟦ and ⟧), each
// scene below is set up and every text a user can see in it is read: window
// titles, labels, buttons, menus with their submenus, tooltips, accessible
// names and descriptions, the status bar and message boxes. A text that is
// neither marked nor data (a file name, a path, a number) did not go through
// a translation. The real German is loaded once too, through the program's
// own loading path, with Qt's translation for the boxes' buttons.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"
#include "app/import/import_dialog.hpp"
#include "app/open/open_picture_dialog.hpp"
#include "app/worded.hpp"
#include "upload/transfer_words.hpp"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Installed for its lifetime; the newest translator is asked first.
class PseudoTranslation {
public:
    PseudoTranslation() {
        loaded = translator.load(QStringLiteral(ZEDOVUDE_PSEUDO_QM));
        if (loaded)
            QCoreApplication::installTranslator(&translator);
    }
    ~PseudoTranslation() { QCoreApplication::removeTranslator(&translator); }
    PseudoTranslation(const PseudoTranslation&) = delete;
    PseudoTranslation& operator=(const PseudoTranslation&) = delete;

    bool loaded = false;

private:
    QTranslator translator;
};

// What is left of a text once its translated parts and its data are taken
// out: any letter left was shown untranslated.
bool Untranslated(const QString& text) {
    // Innermost first: a translated sentence may hold translated words.
    static const QRegularExpression marked(QStringLiteral("\u27e6[^\u27e6\u27e7]*\u27e7"));
    static const QRegularExpression data(
        QStringLiteral(R"(https?://\S+|(?:~|\.{0,2})/\S+|[\w.-]+\.(?:bmp|png)\b|\btty\w*|\bZEDOVUDE_COM\d\b)"
                       // a pseudo-terminal's short name, e.g. "pts/3" (the simulated phone's)
                       R"(|\bpts/\d+\b)"
                       // a shortcut as Qt names it, e.g. "(Ctrl+Shift+S)"
                       R"(|\((?:(?:Ctrl|Shift|Alt|Meta)\+)*(?:[A-Z0-9+-]|F\d{1,2}|Del|Esc|Ins|Home|End|PgUp|PgDown|)"
                       R"(Left|Right|Up|Down|Space|Return|Enter|Tab|Backspace)\))"),
        QRegularExpression::CaseInsensitiveOption);
    QString rest = text;
    for (qsizetype before = -1; before != rest.size();) {
        before = rest.size();
        rest.remove(marked);
    }
    rest.remove(data);
    return std::any_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
}

// Collects every text of what a user sees, each with where it was found.
class TextWalk {
public:
    void Widget(QWidget& top) {
        QList<QWidget*> widgets = top.findChildren<QWidget*>();
        widgets.prepend(&top);
        for (QWidget* widget : widgets) {
            if (!widget->isVisibleTo(&top) && widget != &top)
                continue;
            // The standard buttons of boxes and dialogs speak Qt's own translation.
            if (qobject_cast<QDialogButtonBox*>(widget->parentWidget()) != nullptr)
                continue;
            const QString where = Name(*widget);
            if (widget->isWindow())
                Add(where + " title", widget->windowTitle());
            Add(where + " tooltip", widget->toolTip());
            Add(where + " accessible name", widget->accessibleName());
            Add(where + " accessible description", widget->accessibleDescription());
            if (auto* label = qobject_cast<QLabel*>(widget))
                Add(where + " text", label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                Add(where + " text", button->text());
            if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
                Add(where + " text", memo->toPlainText());
            if (auto* status = qobject_cast<QStatusBar*>(widget))
                Add(where + " message", status->currentMessage());
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                Add(where + " text", box->text());
                Add(where + " informative text", box->informativeText());
                Add(where + " details", box->detailedText());
            }
            if (auto* bar = qobject_cast<QMenuBar*>(widget))
                Actions(bar->actions(), where);
        }
    }

    void Title(const QWidget& window) { Add(Name(window) + " title", window.windowTitle()); }

    void Actions(const QList<QAction*>& actions, const QString& where) {
        for (QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const QString item = where + " > " + action->text();
            Add(item, action->text());
            Add(item + " tooltip",
                action->toolTip() == QString(action->text()).remove('&') ? QString() : action->toolTip());
            if (action->menu() != nullptr) {
                // A menu fills itself as it opens.
                emit action->menu()->aboutToShow();
                Actions(action->menu()->actions(), item);
            }
        }
    }

    // Every text that was shown untranslated, with where it was.
    QStringList Untranslated() const {
        QStringList found;
        for (const auto& [where, text] : texts)
            if (::Untranslated(text))
                found << QStringLiteral("%1: \"%2\"").arg(where, text);
        return found;
    }

    int Count() const { return static_cast<int>(texts.size()); }

private:
    static QString Name(const QWidget& widget) {
        return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                             : widget.objectName();
    }
    void Add(const QString& where, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.emplace_back(where, text);
    }

    std::vector<std::pair<QString, QString>> texts;
};

// The transfer's failure box: COM 1 stands for a device that is not there.
void WalkFailureBox(TestWindows& windows, TextWalk& walk) {
    qputenv("ZEDOVUDE_COM1", "/dev/zedovude-no-such-port");
    BoxWatcher watcher(windows.form.get());
    watcher.whileBoxIsUp = [&walk](QMessageBox& box) { walk.Widget(box); };
    windows.form->SendLogo();
    WaitForTransfer(*windows.form);
    qunsetenv("ZEDOVUDE_COM1");
    QCOMPARE(watcher.seen.size(), std::size_t{1});
    walk.Widget(*windows.form);  // with the status text the failure left
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void everyShownTextIsTranslated_data();
    void everyShownTextIsTranslated();
    void everyEndOfAnUploadIsTranslated();
    void germanIsLoadedForAGermanLocale();
};

// The scenes walked; each row sets one up.
void TranslationsTest::everyShownTextIsTranslated_data() {
    QTest::addColumn<QString>("scene");
    QTest::newRow("main window, no logo") << "start";
    QTest::newRow("main window with a logo, Open Recent filled") << "logo";
    QTest::newRow("transfer failure box") << "failure";
    QTest::newRow("main window while sending") << "sending";
    QTest::newRow("invalid logo box") << "invalid";
    QTest::newRow("About") << "about";
    QTest::newRow("guidelines") << "guidelines";
    QTest::newRow("Open dialog's preview") << "open";
    QTest::newRow("Import window with a picture") << "import";
    QTest::newRow("editor") << "editor";
}

void TranslationsTest::everyShownTextIsTranslated() {
    QFETCH(QString, scene);
    const PseudoTranslation pseudo;
    QVERIFY2(pseudo.loaded, ZEDOVUDE_PSEUDO_QM);
    TestWindows windows;
    QVERIFY(QTest::qWaitForWindowExposed(windows.form.get()));
    TextWalk walk;
    if (scene == "start") {
        walk.Widget(*windows.form);
    } else if (scene == "logo") {
        OpenSampleLogo(*windows.form);
        walk.Widget(*windows.form);
    } else if (scene == "failure") {
        OpenSampleLogo(*windows.form);
        WalkFailureBox(windows, walk);
    } else if (scene == "sending") {
        // The line speed being tried, then the one found; the disabled
        // buttons' tips.
        PhoneSim phone({"--store-delay", "300"});
        QVERIFY(phone.Started());
        TForm1& form = *windows.form;
        OpenSampleLogo(form);
        const QLabel& speedLabel = Named<QLabel>(form, "SpeedLabel");
        form.SendLogo();
        QTRY_VERIFY_WITH_TIMEOUT(!speedLabel.text().isEmpty(), 20000);
        walk.Widget(form);
        QTRY_VERIFY_WITH_TIMEOUT(form.ProgressBar->maximum() > 0 && !speedLabel.text().isEmpty(), 20000);
        walk.Widget(form);
        WaitForTransfer(form);
    } else if (scene == "invalid") {
        QTemporaryDir dir;
        const QString wrong = dir.filePath("wide.bmp");
        QVERIFY(MakeBmp(wrong, 120, 58, 4));
        BoxWatcher watcher(windows.form.get());
        watcher.whileBoxIsUp = [&walk](QMessageBox& box) { walk.Widget(box); };
        windows.form->OpenOrImport(wrong);
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        walk.Widget(*windows.form);
    } else if (scene == "about") {
        windows.about->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.about.get()));
        walk.Widget(*windows.about);
        windows.about->close();
    } else if (scene == "guidelines") {
        windows.form->HelpBtnClick();
        QVERIFY(QTest::qWaitForWindowExposed(windows.guidelines.get()));
        walk.Widget(*windows.guidelines);
    } else if (scene == "open") {
        // Its own texts only: the rest of the dialog is Qt's.
        TOpenPictureDialog dialog(windows.form.get());
        dialog.selectFile(kSampleLogo);
        walk.Title(dialog);
        auto* pane = dialog.findChild<QWidget*>(QStringLiteral("previewPane"));
        QVERIFY(pane != nullptr);
        walk.Widget(*pane);
    } else if (scene == "import") {
        QString error;
        const auto dialog = TImportDialog::ForPicture(kSampleLogo, error, windows.form.get());
        QVERIFY2(dialog, qPrintable(error));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        walk.Widget(*dialog);
    } else if (scene == "editor") {
        OpenSampleLogo(*windows.form);
        Named(*windows.form, "mniEdit").trigger();
        auto* editor = windows.form->findChild<TEditWindow*>();
        QVERIFY(editor != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        walk.Widget(*editor);
    }
    QVERIFY2(walk.Count() > 0, "nothing was read");
    const QStringList untranslated = walk.Untranslated();
    for (const QString& text : untranslated)
        qWarning().noquote() << "untranslated:" << text;  // the whole list; a failure message is cut short
    QVERIFY2(untranslated.isEmpty(), qPrintable("\n" + untranslated.join('\n')));
}

// Every way an upload can end, and its steps, worded under the
// pseudo-translation: the windows show only a few of them in the scenes
// above. A success and a cancel have a status line only; every failure a
// message and a cause too.
void TranslationsTest::everyEndOfAnUploadIsTranslated() {
    const PseudoTranslation pseudo;
    QVERIFY2(pseudo.loaded, ZEDOVUDE_PSEUDO_QM);
    const auto failure = [](TransferFailure kind, auto fill) {
        TransferError error;
        error.failure = kind;
        error.device = "/dev/ttyUSB0";
        fill(error);
        return std::optional<TransferError>(error);
    };
    const struct {
        const char* name;
        std::optional<TransferError> result;
    } ends[] = {
        {"success", std::nullopt},
        {"cancel", failure(TransferFailure::Cancelled, [](TransferError&) {})},
        {"no device", failure(TransferFailure::PortNotOpened, [](TransferError& e) { e.systemError = ENOENT; })},
        {"port busy", failure(TransferFailure::PortNotOpened, [](TransferError& e) { e.systemError = EBUSY; })},
        {"no answer", failure(TransferFailure::NoResponse, [](TransferError&) {})},
        {"echo only",
         failure(TransferFailure::NoResponse, [](TransferError& e) { e.connectFault = ConnectFault::Echoing; })},
        {"garbled",
         failure(TransferFailure::NoResponse, [](TransferError& e) { e.connectFault = ConnectFault::Garbled; })},
        {"speed not set", failure(TransferFailure::NoResponse,
                                  [](TransferError& e) {
                                      e.connectFault = ConnectFault::SpeedNotSet;
                                      e.faultSpeed = 9600;
                                  })},
        {"line failed", failure(TransferFailure::NoResponse, [](TransferError& e) { e.systemError = EIO; })},
        {"packet refused", failure(TransferFailure::PacketRefused,
                                   [](TransferError& e) {
                                       e.packet = 4;
                                       e.phoneText = "+CME ERROR: 10";
                                   })},
        {"packet unanswered", failure(TransferFailure::PacketRefused, [](TransferError& e) { e.packet = 4; })},
    };
    int remedies = 0;
    for (const auto& end : ends) {
        const TransferEndWords words = WordTransferEnd(end.result, FrontEnd::Window);
        remedies += words.remedy.Empty() ? 0 : 1;
        const bool failed = end.result && end.result->failure != TransferFailure::Cancelled;
        QVERIFY2(!words.status.Empty() && words.message.Empty() != failed && words.cause.Empty() != failed, end.name);
        for (const CoreText& text : {words.status, words.message, words.cause, words.remedy})
            QVERIFY2(text.Empty() || !Untranslated(Worded(text)),
                     qPrintable(QString("%1: \"%2\"").arg(end.name, Worded(text))));
    }
    QVERIFY(remedies > 0);  // a missing or busy device has one
    for (const CoreText& status : {ConnectingStatus(), SavingStatus(), ReadyStatus()})
        QVERIFY2(!Untranslated(Worded(status)), status.source);
}

// The program's own loading path: German for a German locale, the boxes'
// buttons from Qt's German, and English again for a language with none.
void TranslationsTest::germanIsLoadedForAGermanLocale() {
    auto* application = static_cast<ZedovudeApplication*>(QCoreApplication::instance());
    QVERIFY(application->LoadTranslations(QLocale(QLocale::German, QLocale::Germany)));
    {
        TestWindows windows;
        QCOMPARE(StatusOf(*windows.form), QStringLiteral("Keine Logodatei"));
        QCOMPARE(windows.form->mniFile->title(), QStringLiteral("&Datei"));
        QCOMPARE(windows.form->BrowseBtn->text(), QStringLiteral("Datei öffnen"));
        OpenSampleLogo(*windows.form);
        QCOMPARE(StatusOf(*windows.form), QStringLiteral("Bereit."));
        qputenv("ZEDOVUDE_COM1", "/dev/zedovude-no-such-port");
        QStringList buttons;
        BoxWatcher watcher(windows.form.get());
        watcher.whileBoxIsUp = [&buttons](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                buttons << button->text();
        };
        windows.form->SendLogo();
        WaitForTransfer(*windows.form);
        qunsetenv("ZEDOVUDE_COM1");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Fehler"));
        QCOMPARE(
            watcher.seen[0].text,
            QStringLiteral("Die Schnittstelle kann nicht geöffnet werden.\nBitte prüfen Sie Kabel und Schnittstelle."));
        QCOMPARE(watcher.seen[0].statusText, QStringLiteral("Verbindungsfehler."));
        QVERIFY2(watcher.seen[0].details.contains(QStringLiteral("das Kabel ist nicht eingesteckt")),
                 qPrintable(watcher.seen[0].details));
        // "Show Details..." comes from Qt's own German.
        QVERIFY2(buttons.contains(QStringLiteral("Details einblenden...")), qPrintable(buttons.join(", ")));

        // The core's sentences, worded in German: the logo rule's and the reader's.
        QTemporaryDir dir;
        const QString wide = dir.filePath("wide.bmp");
        const QString broken = dir.filePath("broken.bmp");
        QVERIFY(MakeBmp(wide, 120, 58, 4) && MakeBrokenBmp(broken));
        windows.form->OpenOrImport(wide);
        windows.form->OpenOrImport(broken);
        QCOMPARE(watcher.seen.size(), std::size_t{3});
        QCOMPARE(watcher.seen[1].text, QStringLiteral("Ungültige Logodatei."));
        QCOMPARE(watcher.seen[1].details,
                 QStringLiteral("Das Bild ist 120 Pixel breit; ein Logo ist 100 Pixel breit."));
        QCOMPARE(watcher.seen[2].text, QStringLiteral("Die BMP-Datei ist unvollständig."));

        // The German search on the narrow status bar: the message and the
        // speed being tried, both whole.
        PhoneSim phone({"--silent"});
        QVERIFY(phone.Started());
        TForm1& form = *windows.form;
        OpenSampleLogo(form);
        const QLabel& speedLabel = Named<QLabel>(form, "SpeedLabel");
        form.SendLogo();
        QTRY_VERIFY_WITH_TIMEOUT(!speedLabel.text().isEmpty() && speedLabel.width() >= speedLabel.sizeHint().width(),
                                 20000);
        QCOMPARE(StatusOf(form), QStringLiteral("Verbindung wird hergestellt..."));
        QCOMPARE(speedLabel.text(), QStringLiteral("Versuche 19200 Baud"));
        QString why;
        QVERIFY2(StatusBarShowsWhole(form, why), qPrintable(why));
        Named(form, "mniCancelUpload").trigger();
        WaitForTransfer(form);
    }
    QVERIFY(!application->LoadTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    QVERIFY(application->findChildren<QTranslator*>().isEmpty());
    TestWindows english;
    QCOMPARE(StatusOf(*english.form), QStringLiteral("No logo file"));
}

ZEDOVUDE_TEST_MAIN(TranslationsTest)
#include "test_translations.moc"
