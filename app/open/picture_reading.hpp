// Reading a picture for a window without ever making it wait.
//
// How it works: TPictureReading runs picture/picture_reader.hpp's
// ReadPicture (the locked-down decoder process) on a worker thread of its
// own and hands the result to the GUI thread with a queued call; Cancel
// kills the decoder at once, and destroying the object cancels and joins,
// so a result never arrives for a reading that is gone.
// ReadPictureWithProgress waits for one the way a modal dialog does: the
// event loop keeps running, and after a short moment a small window shows a
// busy bar and Cancel (Escape works too), which stop the decoder; it gives
// the picture read for a logo (picture/picture_for_logo.hpp), as Import and
// Paste take it.
#pragma once

#include "picture/picture_for_logo.hpp"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

class QWidget;

class TPictureReading : public QObject {
    Q_OBJECT

public:
    // Starts at once: the file at path, or bytes already in memory (the
    // clipboard's) named name.
    explicit TPictureReading(const QString& path, QObject* parent = nullptr);
    TPictureReading(const QByteArray& bytes, const QString& name, QObject* parent = nullptr);
    ~TPictureReading() override;

    void Cancel();

signals:
    void Finished(const PictureRead& read);

private:
    void Start(std::function<PictureRead(const CancelSignal*)> read);

    CancelSignal cancel;
    std::thread worker;
};

// The read picture, or why not (of kind Cancelled when the user stopped it).
PictureForLogo ReadPictureWithProgress(const QString& path, QWidget* parent);
PictureForLogo ReadPictureWithProgress(const QByteArray& bytes, const QString& name, QWidget* parent);

// The decoded colour picture as an image: a copy, or the shared picture's
// own samples, which the image keeps while it lives.
QImage ImageOf(const RgbaPicture& picture);
QImage ImageOf(std::shared_ptr<const RgbaPicture> picture);
