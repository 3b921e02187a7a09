// The windows' texts are designed in pixel heights, but designer files store
// point sizes only. Each .ui file gives a widget's font family and style as
// usual and its height in pixels as the dynamic property "fontPixelSize";
// ApplyPixelFonts, called once a window has built itself, sets those heights
// on the window and its children. The windows therefore do not follow the
// desktop's font scaling, as they are laid out in pixels.
#pragma once

class QWidget;

void ApplyPixelFonts(QWidget& window);
