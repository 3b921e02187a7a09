// The editor and the desktop's clipboard on a real X server: what the
// editor copies is read by xclip in another process as a PNG, and a PNG
// that xclip offers is pasted, in the four greys, read as Import reads a
// file (16 bits a sample, the colour profile); a damaged one is refused in
// words and nothing lands.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_clipboard.hpp"
#include "app/editor/edit_window.hpp"
#include "tests/support/code_picture.hpp"

#include <QClipboard>
#include <QColorSpace>
#include <QFile>
#include <QStatusBar>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

LogoCodes Blank() {
    LogoCodes codes;
    codes.fill(0);
    return codes;
}

// Runs xclip while the event loop keeps serving the clipboard.
QByteArray Xclip(const QStringList& arguments) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), arguments);
    if (!xclip.waitForStarted())
        return {};
    QSignalSpy finished(&xclip, &QProcess::finished);
    if (!finished.wait(20000))
        xclip.kill();
    return xclip.readAllStandardOutput();
}

}  // namespace

class EditorClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void copyReachesOtherPrograms();
    void pasteTakesAPictureFromAnotherProgram();
    void pasteReadsAsImportDoes_data();
    void pasteReadsAsImportDoes();

private:
    void Keys(TEditWindow& window, const char* keys) {
        QTest::keySequence(&window, QKeySequence(QString::fromLatin1(keys)));
    }
};

void EditorClipboardTest::copyReachesOtherPrograms() {
    const CodePicture block{"#+.-", "-.+#"};
    TestDocument document(WithPicture(Blank(), 0, 0, block));
    TEditWindow window(document.model, document.files);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Select the block from the keyboard and copy it.
    Keys(window, "S");
    QTest::keyClick(&Named<TCanvasView>(window, "canvas"), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&Named<TCanvasView>(window, "canvas"), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&Named<TCanvasView>(window, "canvas"), Qt::Key_Space);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&Named<TCanvasView>(window, "canvas"), Qt::Key_Right);
    QTest::keyClick(&Named<TCanvasView>(window, "canvas"), Qt::Key_Down);
    QTest::keyClick(&Named<TCanvasView>(window, "canvas"), Qt::Key_Space);
    QCOMPARE(CanvasSelection(Named<TCanvasView>(window, "canvas")), std::optional<Rect>(Rect{0, 0, 4, 2}));
    Keys(window, "Ctrl+C");

    const QByteArray targets = Xclip({"-selection", "clipboard", "-o", "-t", "TARGETS"});
    QVERIFY2(targets.contains("image/png"), targets.constData());
    QVERIFY2(targets.contains(kGridMimeType), targets.constData());
    const QImage png = QImage::fromData(Xclip({"-selection", "clipboard", "-o", "-t", "image/png"}), "PNG");
    QCOMPARE(png.size(), QSize(4, 2));
    const QList<QRgb> expected{0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(png.pixel(i % 4, i / 4) & 0xFFFFFF, expected[i]);

    // Our own format comes back whole in another editor.
    TestDocument otherDocument;
    TEditWindow other(otherDocument.model, otherDocument.files);
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Keys(other, "Ctrl+V");
    Keys(other, "Return");
    QVERIFY(SameCodes(CanvasCodes(Named<TCanvasView>(other, "canvas")), WithPicture(Blank(), 0, 0, block)));
    QCOMPARE(Named(other, "undo").text(), QString("&Undo Paste"));
}

void EditorClipboardTest::pasteTakesAPictureFromAnotherProgram() {
    QTemporaryDir dir;
    const QString png = dir.filePath("from-elsewhere.png");
    // A 3 x 2 drawing in the phone's greys, and a transparent pixel that
    // lands on white, made by ImageMagick.
    QCOMPARE(QProcess::execute("convert", {"-size",     "3x2",   "xc:white",        "-fill",       "black",     "-draw",
                                           "point 0,0", "-fill", "#808080",         "-draw",       "point 1,0", "-fill",
                                           "#C0C0C0",   "-draw", "point 2,1",       "-alpha",      "set",       "-fill",
                                           "none",      "-draw", "color 0,1 point", "PNG32:" + png}),
             0);
    TestDocument document;
    TEditWindow window(document.model, document.files);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", png});
    QVERIFY(xclip.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 20000);
    QVERIFY(Named(window, "paste").isEnabled());
    Keys(window, "Ctrl+V");
    QVERIFY(CanvasSelection(Named<TCanvasView>(window, "canvas")).has_value());
    QCOMPARE(CanvasSelection(Named<TCanvasView>(window, "canvas")), std::optional<Rect>(Rect{0, 0, 3, 2}));
    Keys(window, "Return");
    QVERIFY(SameCodes(CanvasCodes(Named<TCanvasView>(window, "canvas")), WithPicture(Blank(), 0, 0, {"#+-", "--."})));
    // Nothing on the clipboard that is a picture: a word, and nothing lands.
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    QTRY_VERIFY(!Named(window, "paste").isEnabled());
    TCanvasView& canvas = Named<TCanvasView>(window, "canvas");
    const LogoCodes before = CanvasCodes(canvas);
    const std::optional<Rect> selectedBefore = CanvasSelection(canvas);
    const QString undoBefore = Named(window, "undo").text();
    Named(window, "paste").setEnabled(true);
    Named(window, "paste").trigger();
    // Nothing floats: the logo, the selection and the history stay.
    QVERIFY(SameCodes(CanvasCodes(canvas), before));
    QCOMPARE(CanvasSelection(canvas), selectedBefore);
    QCOMPARE(Named(window, "undo").text(), undoBefore);
    // xclip leaves once it no longer owns the clipboard.
    QTRY_COMPARE_WITH_TIMEOUT(xclip.state(), QProcess::NotRunning, 20000);
}

void EditorClipboardTest::pasteReadsAsImportDoes_data() {
    QTest::addColumn<QStringList>("make");  // the command that writes the file, its name last
    QTest::addColumn<QString>("pasted");    // the part pasted at the corner, or empty
    QTest::addColumn<QString>("refusal");   // words in the status bar, or empty
    // Light grey is 192 of 255 in sRGB, 0.5271 as linear light. Stored at
    // 16 bits as linear light (a gamma of 1, written by netpbm), it is light
    // grey only when the picture's gamma is applied; read as sRGB it would
    // come out nearer dark grey.
    QTest::newRow("16-bit linear light")
        << QStringList{"sh", "-c", "convert -size 6x3 'xc:gray(52.71%)' -depth 16 PPM:- | pnmtopng -gamma 1.0 >"}
        << "......|......|......" << QString();
    QTest::newRow("16-bit drawing in the four greys")
        << QStringList{"convert",   "-size",     "4x1",     "xc:white", "-fill",     "black", "-draw",
                       "point 0,0", "-fill",     "#808080", "-draw",    "point 1,0", "-fill", "#C0C0C0",
                       "-draw",     "point 2,0", "-depth",  "16",       "PNG48:"}
        << "#+.-" << QString();
    QTest::newRow("damaged") << QStringList{"convert", "-size", "60x40", "plasma:", "-depth", "16", "PNG48:"}
                             << QString() << "The pasted picture";
}

void EditorClipboardTest::pasteReadsAsImportDoes() {
    QFETCH(QStringList, make);
    QFETCH(QString, pasted);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QString png = dir.filePath("from-elsewhere.png");
    make.last() += png;
    const QString program = make.takeFirst();
    QCOMPARE(QProcess::execute(program, make), 0);
    if (!refusal.isEmpty()) {  // cut short in the middle of its pixels
        QFile file(png);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
    }
    TestDocument document;
    TEditWindow window(document.model, document.files);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", png});
    QVERIFY(xclip.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Named(window, "paste").isEnabled(), 20000);
    Keys(window, "Ctrl+V");
    if (pasted.isEmpty()) {
        QVERIFY2(window.statusBar()->currentMessage().contains(refusal),
                 qPrintable(window.statusBar()->currentMessage()));
        QVERIFY(!CanvasSelection(Named<TCanvasView>(window, "canvas")));
        QVERIFY(SameCodes(CanvasCodes(Named<TCanvasView>(window, "canvas")), Blank()));
    } else {
        Keys(window, "Return");
        const QList<QByteArray> rows = pasted.toLatin1().split('|');
        CodePicture expected;
        for (const QByteArray& row : rows)
            expected.emplace_back(row.constData(), static_cast<std::size_t>(row.size()));
        const testing::AssertionResult same =
            SameCodes(CanvasCodes(Named<TCanvasView>(window, "canvas")), WithPicture(Blank(), 0, 0, expected));
        QVERIFY2(same, same.message());
    }
    QGuiApplication::clipboard()->clear();
    QTRY_COMPARE_WITH_TIMEOUT(xclip.state(), QProcess::NotRunning, 20000);
}

ZEDOVUDE_TEST_MAIN(EditorClipboardTest)

#include "test_editor_clipboard.moc"
