// ExitAfterFirstFrame<Window>: a top-level window that, with
// ZEDOVUDE_EXIT_AFTER_FIRST_FRAME set, ends its program once its first frame
// is drawn (on its first paint, queued, so that the frame is on the screen
// by then), as bench/program_window ends the program for bench/startup_timing.
#pragma once

#include <QEvent>
#include <QTimer>

#include <cstdlib>

template <class Window>
class ExitAfterFirstFrame : public Window {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint && !qEnvironmentVariableIsEmpty("ZEDOVUDE_EXIT_AFTER_FIRST_FRAME"))
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return Window::event(event);
    }
};
