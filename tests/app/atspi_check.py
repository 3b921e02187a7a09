#!/usr/bin/python3
"""The program as a screen reader meets it, over the real accessibility bus.

Usage: atspi_check.py ZEDOVUDE_EXE ULO_SIM

Run on an X display with a window manager and a private D-Bus session
(tests/support/run-with-wm dbus-run-session -- ...): the session bus starts
the accessibility bus on demand. Starts the program with COM 1 on a
simulated phone, hands it the sample logo as a second copy does and sends
it with Ctrl+S: the status bar must then tell, besides "Ready.", that the
phone on COM 1 has the logo, and Send to phone must have the focus again.
Then it opens the guidelines (F1) and the editor (Ctrl+E) from the main
window, hands a picture to the running copy (which opens Import), then walks the
program's accessible tree. Fails on a top-level window that is not a
window, frame or dialog, on a control a user acts on or reads (a button, a
field, a picture, a canvas...) that has no name, and when a control the
program is known to have is missing, so that an empty or cut tree cannot
pass, and when the editor's grey swatches do not tell, checked and
described, which grey each mouse button draws. The program runs in English; those known controls are found by their
role and English name, the windows by their role and number.
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

# Roles of controls that must carry a name.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PROGRESS_BAR,
    pyatspi.ROLE_IMAGE,
    pyatspi.ROLE_ICON,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_PAGE_TAB,
}
WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW}
# Passing hints, not windows a user works in.
TRANSIENT_ROLES = {pyatspi.ROLE_TOOL_TIP}
# Controls each window is known to have, by role and name: a tree that
# lost them, or a bridge that shows nothing, fails.
REQUIRED = [
    # the main window
    ("push button", "Open file"),
    ("push button", "Send to phone"),
    ("push button", "Help"),
    ("image", "The phone"),
    ("status bar", "Ready."),
    ("menu item", "COM 1"),  # its name alone, without the device beside it
    # the editor
    ("filler", "Logo canvas"),
    # the Import window
    ("filler", "Picture with the part kept for the logo"),
    ("image", "Logo as the phone shows it"),
    ("filler", "Logo enlarged, pixel for pixel"),
    ("check box", "Auto tone"),
    ("slider", "Brightness"),
    ("slider", "Contrast"),
    ("push button", "Reset"),
]
# States shown in the dump.
MARKS = ((pyatspi.STATE_FOCUSABLE, "focusable"), (pyatspi.STATE_SHOWING, "showing"))
DEADLINE_S = 60


def wait_for(what, condition, deadline):
    while time.monotonic() < deadline:
        try:
            found = condition()
        except Exception:  # the tree changes under us while windows open
            found = None
        if found:
            return found
        time.sleep(0.2)
    raise TimeoutError(f"gave up waiting for {what}")


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def showing_windows(app):
    """The top-level windows shown, whatever role they claim."""
    return [w for w in app if w is not None and showing(w) and w.getRole() not in TRANSIENT_ROLES]


def walk(node, depth, lines, faults):
    role = node.getRole()
    states = node.getState()
    name = node.name or ""
    marks = " ".join(text for state, text in MARKS if states.contains(state))
    lines.append(f"{'  ' * depth}[{node.getRoleName()}] {name!r} {node.description or ''!r} {marks}")
    if depth == 0:
        if role not in WINDOW_ROLES and role not in TRANSIENT_ROLES:
            faults.append(f"top-level window with role {node.getRoleName()}: {name!r}")
        if role in WINDOW_ROLES and not name.strip():
            faults.append(f"{node.getRoleName()} without a title")
    elif states.contains(pyatspi.STATE_VISIBLE) and not name.strip():
        if role in NAMED_ROLES:
            faults.append(f"{node.getRoleName()} without a name, under {lines_path(node)}")
        elif role == pyatspi.ROLE_FILLER and states.contains(pyatspi.STATE_FOCUSABLE):
            faults.append(f"focusable filler (a canvas?) without a name, under {lines_path(node)}")
    for child in node:
        if child is not None:
            walk(child, depth + 1, lines, faults)


def missing_controls(app):
    """The known controls not among the windows shown, as "role 'name'"."""
    found = set()

    def visit(node):
        found.add((node.getRoleName(), node.name or ""))
        for child in node:
            if child is not None:
                visit(child)

    for window in showing_windows(app):
        visit(window)
    return [f"{role} {name!r}" for role, name in REQUIRED if (role, name) not in found]


# The editor's grey swatches as it opens: which grey each mouse button draws,
# told by the checked state and the description.
SWATCHES = {"White": (True, "Right button"), "Light grey": (False, None), "Dark grey": (False, None),
            "Black": (True, "Left button")}
# A button that can be checked comes onto the bus as a check box.
SWATCH_ROLES = (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PUSH_BUTTON)


def swatch_faults(app):
    """How the swatches shown differ from what they must tell, as texts."""
    seen = {}

    def visit(node):
        if node.getRole() in SWATCH_ROLES and node.name in SWATCHES:
            seen[node.name] = (node.getState().contains(pyatspi.STATE_CHECKED), node.description or "")
        for child in node:
            if child is not None:
                visit(child)

    for window in showing_windows(app):
        visit(window)
    faults = []
    for name, (checked, description) in SWATCHES.items():
        if name not in seen:
            faults.append(f"no grey swatch {name!r}")
        elif seen[name][0] != checked or (description is not None and seen[name][1] != description):
            faults.append(f"grey swatch {name!r} tells {seen[name]}, not checked={checked} {description!r}")
    return faults


def lines_path(node):
    path = []
    parent = node.parent
    while parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION:
        path.append(f"{parent.getRoleName()} {parent.name!r}")
        parent = parent.parent
    return " < ".join(path)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    exe, sim = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + DEADLINE_S
    with tempfile.TemporaryDirectory() as home:
        os.chmod(home, 0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_CACHE_HOME=f"{home}/cache",
                   XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="en")
        picture = f"{home}/picture.png"
        subprocess.run(["convert", "-size", "320x240", "gradient:white-black", "-fill", "gray50",
                        "-draw", "circle 160,120 160,60", picture], check=True)
        # The pointer off every window, so no tooltip comes up.
        subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)
        phone = subprocess.Popen([sim], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            device = phone.stdout.readline().strip()
            if not device.startswith("/dev/pts/"):
                raise TimeoutError(f"ulo-sim gave no pseudo-terminal: {device!r}")
            # COM 1 is the simulated phone; the other COMs stay on devices
            # that cannot exist, as the test's environment set them.
            env["ZEDOVUDE_COM1"] = device
            program = subprocess.Popen([exe], env=env)
            try:
                return check(program, exe, env, picture, deadline)
            finally:
                program.kill()
                program.wait()
        finally:
            phone.kill()
            phone.wait()


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def survey(app):
    lines, faults = [], []
    for window in app:
        if window is not None and showing(window):
            walk(window, 0, lines, faults)
    return lines, faults


def check(program, exe, env, picture, deadline):
    app = wait_for("the program on the accessibility bus", lambda: application_of(program.pid), deadline)
    try:
        sent_faults = open_every_window(app, program.pid, exe, env, picture, deadline)
    except TimeoutError:
        print("\n".join(survey(app)[0]))
        raise
    lines, faults = survey(app)
    faults += sent_faults
    faults += [f"no {control}" for control in missing_controls(app)]
    faults += swatch_faults(app)
    if faults:
        print("\n".join(lines))
        print(f"\n{len(faults)} fault(s):", *faults, sep="\n  ", file=sys.stderr)
        return 1
    roles = sorted(w.getRoleName() for w in showing_windows(app))
    print(f"atspi_check: {len(lines)} accessible objects in {len(roles)} windows ({', '.join(roles)}), all named, "
          f"the {len(REQUIRED)} known controls among them")
    return 0


def x_windows(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    windows = found.stdout.split()
    return windows if len(windows) == 1 else None


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()


def activate(window, deadline):
    """Gives the window the keyboard until it keeps it for a while."""
    def kept():
        subprocess.run(["xdotool", "windowactivate", window], capture_output=True)
        time.sleep(0.3)
        return active_window() == window and (time.sleep(0.3) or active_window() == window)
    wait_for(f"window {window} active", kept, deadline)


def find(app, role, name):
    """The first object shown of that role name and name, or None."""
    def visit(node):
        if node.getRoleName() == role and node.name == name:
            return node
        for child in node:
            if child is not None:
                found = visit(child)
                if found is not None:
                    return found
        return None

    for window in showing_windows(app):
        found = visit(window)
        if found is not None:
            return found
    return None


def focused(node):
    return node is not None and node.getState().contains(pyatspi.STATE_FOCUSED)


SENT = "The phone on COM 1 has the logo."


def send_the_sample(app, exe, env, main_window, deadline):
    """The sample logo handed over and sent with Ctrl+S: after it the status
    bar says "Ready." and, to a screen reader and on screen, which phone has
    the logo; Send to phone has the focus again."""
    wait_for("the status bar 'No logo file'", lambda: find(app, "status bar", "No logo file"), deadline)
    sample = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sample-logo.bmp")
    subprocess.run([exe, sample], env=env, check=True, timeout=max(1, deadline - time.monotonic()))
    wait_for("the sample logo opened", lambda: find(app, "status bar", "Ready."), deadline)
    activate(main_window, deadline)
    key("ctrl+s")
    wait_for("the upload to start", lambda: find(app, "status bar", "Ready.") is None, deadline)
    bar = wait_for("the upload's end", lambda: find(app, "status bar", "Ready."), deadline)
    faults = []
    if bar.description != SENT:
        faults.append(f"after the upload the status bar tells {bar.description!r}, not {SENT!r}")
    if find(app, "label", SENT) is None:
        faults.append(f"after the upload no label on screen says {SENT!r}")
    if not wait_for_quietly(lambda: focused(find(app, "push button", "Send to phone")), 5):
        faults.append("after the upload Send to phone does not have the focus")
    return faults


def wait_for_quietly(condition, seconds):
    try:
        return wait_for("", condition, time.monotonic() + seconds)
    except TimeoutError:
        return False


def open_every_window(app, program_pid, exe, env, picture, deadline):
    wait_for("the main window", lambda: len(showing_windows(app)) == 1, deadline)
    # The program's one window shown, with the keyboard.
    main_window = wait_for("the main window's X window", lambda: x_windows(program_pid), deadline)[0]
    activate(main_window, deadline)
    faults = send_the_sample(app, exe, env, main_window, deadline)
    key("F1")
    wait_for("the guidelines window", lambda: len(showing_windows(app)) == 2, deadline)
    # The guidelines take the keyboard once mapped: the main window takes
    # it back only after that.
    activate(main_window, deadline)
    key("ctrl+e")
    wait_for("the editor", lambda: len(showing_windows(app)) == 3, deadline)
    # A picture handed over by a second copy opens Import in the first.
    subprocess.run([exe, picture], env=env, check=True, timeout=max(1, deadline - time.monotonic()))
    wait_for("the Import window", lambda: len(showing_windows(app)) == 4, deadline)
    # Its controls come onto the bus as it lays itself out.
    try:
        wait_for("the known controls", lambda: not missing_controls(app), time.monotonic() + 10)
    except TimeoutError:
        pass  # named in the faults
    return faults


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (TimeoutError, subprocess.SubprocessError) as error:
        print(f"atspi_check: {error}", file=sys.stderr)
        sys.exit(1)
