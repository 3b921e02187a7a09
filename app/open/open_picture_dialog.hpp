// TOpenPictureDialog: the Open dialog, a file dialog with a picture preview.
//
// How it works: it is Qt's own (non-native) file dialog, so it behaves the
// same on every desktop and tests can drive it. It lists only "*.bmp" files,
// accepts only an existing file in an existing folder, appends "bmp" to a name
// typed without an extension, can be resized, and has a Help button that does
// nothing. A pane beside the file list previews the picture under the cursor
// with its size; a file that is no picture shows "(None)". The preview is
// read in the decoder process on a worker thread (app/open/picture_reading.hpp):
// the dialog never waits, and moving on to another file or closing the
// dialog stops the read under way. A read that takes more than a moment
// shows a busy bar and a Stop button, which ends it. The pane and its parts
// carry object names (previewPane, previewCaption, previewImage,
// previewBusy, previewStop). It starts in the
// folder of the installed sample logo, found beside the executable
// (<prefix>/bin/../share/zedovude), when there is one; after that it stays
// where the user last was. The Import command's dialog is the same with
// the pictures the Import window reads, any name, and no Help button.
#pragma once

#include <QFileDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TPictureReading;
struct PictureRead;

class TOpenPictureDialog : public QFileDialog {
    Q_OBJECT

public:
    enum class Purpose { OpenLogo, ImportPicture };
    explicit TOpenPictureDialog(QWidget* parent = nullptr, Purpose purpose = Purpose::OpenLogo);
    ~TOpenPictureDialog() override;

private:
    void AddHelpButton();
    void AddPreviewPane();
    void ShowPreview(const QString& path);
    void ShowRead(const PictureRead& read);
    void ShowBusy(bool busy);

    QLabel* previewCaption = nullptr;
    QLabel* previewImage = nullptr;
    QProgressBar* previewBusy = nullptr;
    QPushButton* previewStop = nullptr;
    QTimer* busyDelay = nullptr;               // a quick read shows no busy bar
    std::unique_ptr<TPictureReading> reading;  // the preview under way
};
