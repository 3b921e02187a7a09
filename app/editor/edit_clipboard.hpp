// TEditClipboard: the logo editor's side of the desktop's clipboard.
//
// How it works: a part of the logo is put on the clipboard twice: as a
// picture in the four greys, which Qt offers other programs as PNG, and in
// our own format (editor/clip.hpp), for a lossless round trip between
// editors, see-through cells included. Taking prefers our format. A picture
// from another program is read as Import reads a file, by the locked-down
// decoder process (picture/picture_reader.hpp) while the window goes on,
// with Cancel after a moment: its encoded bytes (PNG first, else any picture
// type Qt reads), or a picture that comes already decoded, from within this
// program, as PNG; so 16-bit samples and colour profiles count as they do in
// Import, and no picture can freeze the editor. It is then converted as a
// part (convert/source_picture.hpp): fitted, and turned into the four greys.
#pragma once

#include "editor/drawing.hpp"

#include <QCoreApplication>
#include <QString>

class QWidget;

#include <variant>

// The clipboard format of our own grids.
inline constexpr char kGridMimeType[] = "application/x-zedovude-logo-part";

class TEditClipboard {
    Q_DECLARE_TR_FUNCTIONS(TEditClipboard)

public:
    static void Put(const CodeGrid& grid);
    // Whether the clipboard holds something Paste may take.
    static bool HoldsPicture();
    // The part to paste, or why there is none, in the user's language;
    // window is where a slow read shows its progress.
    static std::variant<CodeGrid, QString> Take(QWidget* window);
};
