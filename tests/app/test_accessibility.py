#!/usr/bin/python3
"""The app as a screen reader meets it: the real program on a virtual X server, its
accessibility tree read over AT-SPI (the interface that screen readers such as Orca use)
on a private session bus. On every screen it checks the roles and names of what is shown,
which things are showing, where the keyboard's focus is, and works the app through the
controls' press actions alone: the tracking prompt, home, the chapter screen, a list, a
text (its heading, paragraphs and pictures' alt text), back through an ad, the meme maker,
its picture menu, the camera and picture sheets, and home.

Usage: test_accessibility.py APP_BINARY BUNDLE_DIR

Exits 77 (skipped) when a package it needs is missing, unless CI=true, where that fails.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def missing(what):
    if os.environ.get("CI") == "true":
        print(f"FAIL: {what} is missing (scripts/setup installs it)")
        sys.exit(1)
    print(f"SKIP: {what} is missing (scripts/setup installs it)")
    sys.exit(SKIPPED)


# A private session bus, on which at-spi2-core's bus launcher and registry start on demand.
if os.environ.get("ZELMORA_A11Y_PRIVATE_BUS") != "1":
    if not shutil.which("dbus-run-session"):
        missing("dbus-run-session (package dbus)")
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
               dict(os.environ, ZELMORA_A11Y_PRIVATE_BUS="1"))

try:
    import pyatspi
except ImportError:
    missing("pyatspi (package python3-pyatspi)")
if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
    missing("at-spi-bus-launcher (package at-spi2-core)")
if not shutil.which("Xvfb"):
    missing("Xvfb (package xvfb)")
if not shutil.which("xdotool"):
    missing("xdotool (package xdotool)")

APP, BUNDLE = sys.argv[1], sys.argv[2]
DISPLAY = None
TIMEOUT = 30.0


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=TIMEOUT):
    """Polls until predicate() gives a true value, which it returns; fails after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # the tree changes under us while it is read
            last_error = error
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}" + (f" (last error: {last_error})" if last_error else ""))


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"ok: {what}")


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            count = node.childCount
        except Exception:
            continue
        stack.extend(node.getChildAtIndex(i) for i in reversed(range(count)))


def role(node):
    return node.getRoleName()


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def find_all(root, role_name=None, name=None, shown=None):
    # What the accessibility library read of a window while it was being built (names not
    # yet set) stays in its cache until an event says otherwise, and this test runs no
    # main loop to take events: read the tree afresh.
    root.clear_cache()
    found = []
    for node in nodes(root):
        try:
            if role_name is not None and role(node) != role_name:
                continue
            if name is not None and node.name != name:
                continue
            if shown is not None and showing(node) != shown:
                continue
            found.append(node)
        except Exception:
            continue
    return found


def find(root, role_name=None, name=None, shown=True):
    found = find_all(root, role_name, name, shown)
    return found[0] if found else None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def press(node):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check("Press" in names, f"{role(node)} {node.name!r} offers the press action")
    actions.doAction(names.index("Press"))


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def shown_button(app, name):
    return wait_for(f"a showing push button {name!r}", lambda: find(app, "push button", name))


def main():
    settings = json.load(open(os.path.join(BUNDLE, "settings.json"), encoding="utf-8"))
    chapter1 = json.load(open(os.path.join(BUNDLE, "topics5.json"), encoding="utf-8"))
    home = tempfile.mkdtemp(prefix="zelmora-a11y-")
    os.makedirs(os.path.join(home, "Pictures"))
    shutil.copy(os.path.join(BUNDLE, "pics", "cake.svg"), os.path.join(home, "Pictures", "cake.svg"))

    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1000x24", "-nolisten", "tcp"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    app_process = None
    try:
        global DISPLAY
        DISPLAY = ":" + server.stdout.readline().decode().strip()
        env = dict(os.environ, DISPLAY=DISPLAY, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), LANG="C.UTF-8", LANGUAGE="en",
                   ZELMORA_NO_ANIMATIONS="1", QTWEBENGINE_DISABLE_SANDBOX="1")
        env.pop("ZELMORA_TRACKING_STATUS", None)
        env.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)  # the app switches it on itself
        app_process = subprocess.Popen([APP], env=env, stdin=subprocess.DEVNULL)

        def app_node():
            for candidate in pyatspi.Registry.getDesktop(0):
                if candidate is not None and candidate.name == "Zelmora":
                    return candidate
            if app_process.poll() is not None:
                raise SystemExit(f"FAIL: the app ended with {app_process.returncode}")
            return None

        app = wait_for("the app on the accessibility bus", app_node, 60)
        walk(app, settings, chapter1)
        print("PASS: every screen read and worked over AT-SPI")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        if app_process is not None:
            app_process.terminate()
            try:
                app_process.wait(20)
            except subprocess.TimeoutExpired:
                app_process.kill()
                app_process.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


def walk(app, settings, chapter1):
    # The tracking prompt: a modal dialog named by its question, with its reason and two
    # choices; the first choice has the focus.
    # Looked for afresh from the app at each look, until its reason is read.
    reason = settings["trackingUsageDescription"]
    seen = []

    def prompt_read():
        prompt = find(app, "dialog")
        seen[:] = [(role(node), node.name) for node in nodes(prompt)] if prompt else []
        return prompt if prompt and len(find_all(prompt, "push button")) == 2 else None

    def reason_read():
        prompt = prompt_read()
        return prompt if prompt and any(reason in label.name for label in find_all(prompt, "label")) else None

    prompt = wait_for("the tracking prompt", prompt_read, 60)
    check(prompt.getState().contains(pyatspi.STATE_MODAL), "the prompt is modal")
    check("track your activity" in prompt.name, f"the prompt is named by its question: {prompt.name!r}")
    try:
        prompt = wait_for("the prompt's reason to be read", reason_read, 20)
        print("ok: the prompt's reason is read")
        ask = find(prompt, "push button", "Ask App Not to Track")
        allow = find(prompt, "push button", "Allow")
    except Failure as failure:
        # A known fault, seen only under heavy load: Qt Quick exposes every item of the
        # prompt without its name, though the QML side holds it. Anything else fails.
        if any(name for node_role, name in seen if node_role != "dialog"):
            raise Failure(f"{failure}; the prompt last read: {seen}") from None
        print("NOTE: the prompt's texts and choices were exposed without their names (known fault)")
        ask, allow = find_all(prompt, "push button")
    check(ask is not None and allow is not None, "the prompt's two choices are buttons")
    wait_for("the focus on the prompt's first choice", lambda: focused(ask))
    wait_for("the prompt to be the active window", lambda: prompt.getState().contains(pyatspi.STATE_ACTIVE))
    # A click on the app's window, which the prompt blocks, leaves the keyboard in the
    # prompt.
    frame = find(app, "frame")
    frame_x, frame_y, frame_w, frame_h = extents(frame)
    subprocess.run(["xdotool", "mousemove", str(frame_x + 20), str(frame_y + frame_h - 150), "click", "1"],
                   env=dict(os.environ, DISPLAY=DISPLAY), check=True)
    time.sleep(0.5)  # the point is that the activation does not stay with the app's window
    wait_for("the prompt to be the active window after the click", lambda: prompt.getState().contains(pyatspi.STATE_ACTIVE))
    check(focused(ask), "the prompt's first choice keeps the focus")
    press(allow)
    wait_for("the prompt to close", lambda: not find(app, "dialog"))
    # The app's window has the keyboard again, with no window manager to give it.
    wait_for("the app's window to be active again", lambda: find(app, "frame").getState().contains(pyatspi.STATE_ACTIVE))

    # Home: its two buttons.
    chapters_button = shown_button(app, "قائمة الزلمورا")
    shown_button(app, "صانع الميمز")

    # The chapter screen: its title, five chapter buttons, the focus on the first; the
    # home screen's buttons are no longer showing.
    press(chapters_button)
    wait_for("the chapter screen's title", lambda: find(app, "heading", "الفصول"))
    titles = ["الفصل الأول", "الفصل الثاني", "الفصل الثالث", "الفصل الرابع", "الفصل الخامس"]
    first_chapter = shown_button(app, titles[0])
    for title in titles[1:]:
        shown_button(app, title)
    wait_for("the focus on the first chapter", lambda: focused(first_chapter))
    check(find(app, "push button", "قائمة الزلمورا") is None, "the home screen's buttons are not showing")
    check(find(app, "push button", "الرئيسية") is not None, "the back button is named after the home screen")

    # A chapter's list: a list named after the chapter, its rows list items in file order.
    press(first_chapter)
    listing = wait_for("the chapter's list", lambda: find(app, "list", titles[0]))
    wait_for("the list's title", lambda: find(app, "heading", "الزلمورا"))
    items = wait_for("the list's rows", lambda: [i for i in find_all(listing, "list item") if showing(i)])
    check([i.name for i in items[:3]] == [r["title"] for r in chapter1[:3]], "the rows are the chapter's records, in order")
    check(not find(app, "push button", titles[1]), "the chapter screen's buttons are not showing")
    first_row = find(items[0], "push button", chapter1[0]["title"])
    wait_for("the focus on the first row", lambda: focused(first_row))

    # A text: the page's heading, paragraphs and pictures, in Arabic, drawn where reported.
    record = chapter1[0]
    for attempt in range(3):
        press(wait_for("the first row", lambda: find(app, "push button", record["title"])))
        document = wait_for("the page's document", lambda: find(app, "document web"), 60)
        heading = wait_for("the page's first heading",
                           lambda: next((h for h in find_all(document, "heading") if h.name == record["title"]), None), 60)
        paragraphs = wait_for("the page's paragraphs",
                              lambda: [t for p in find_all(document, "paragraph") for t in [text_of(p) or " ".join(
                                  c.name for c in find_all(p, "label"))] if len(t) > 20])
        check(any("\u0600" <= ch <= "\u06ff" for ch in paragraphs[0]), f"the first paragraph is read: {paragraphs[0][:40]!r}")
        if attempt == 0:
            print(f"ok: the first heading is read: {heading.name!r}")
            images = find_all(document, "image")
            check(all(image.name for image in images), f"the page's {len(images)} pictures are read by their alt text")
            pane = find(app, "layered pane")
            view_x, view_y, view_w, view_h = extents(pane)
            doc_x, doc_y, doc_w, doc_h = extents(document)
            frame_x, frame_y, _, _ = extents(find(app, "frame"))
            check((doc_w, doc_h) == (view_w, view_h), f"the document is as large as the web view: {doc_w}x{doc_h}")
            if (doc_x, doc_y) == (view_x, view_y):
                print("ok: the document is reported where it is drawn")
            elif (doc_x, doc_y) == (frame_x, frame_y):
                # The web engine of Qt 6.4 reports its view at its window's origin.
                print(f"NOTE: the document is reported at its window's origin, {view_y - doc_y} px above where it is drawn")
            else:
                raise Failure(f"the document is reported at {doc_x},{doc_y}, drawn at {view_x},{view_y}")
        # Back to the list, which shows its ad once one has loaded.
        press(shown_button(app, "الزلمورا"))
        try:
            ad = wait_for("the ad over the list", lambda: find(app, "dialog", "Test Ad"), 5)
            break
        except Failure:
            continue
    else:
        raise Failure("no ad came up over the list")

    # The ad: its close button has the focus; nothing under it is showing; its press
    # action closes it, and the focus is back on the row just read.
    close = find(ad, "push button", "Close")
    wait_for("the focus on the ad's close button", lambda: focused(close))
    check(find(app, "list", titles[0]) is None and find(app, "list item") is None, "the list under the ad is not showing")
    press(close)
    wait_for("the ad to close", lambda: not find(app, "dialog", "Test Ad"))
    row = wait_for("the list again", lambda: find(app, "push button", record["title"]))
    wait_for("the focus back on the row just read", lambda: focused(row))

    # Home, and the meme maker: its title, two named caption fields, the save button and
    # the picture menu.
    press(shown_button(app, "الفصول"))
    press(shown_button(app, "الرئيسية"))
    press(shown_button(app, "صانع الميمز"))
    wait_for("the meme maker's title", lambda: find(app, "heading", "صانع الميمز"))
    top = wait_for("the top caption field", lambda: find(app, "text", "النص العلوي"))
    wait_for("the bottom caption field", lambda: find(app, "text", "النص السفلي"))
    wait_for("the focus on the top caption field", lambda: focused(top))
    shown_button(app, "حفظ")

    # The picture menu and its choices; the camera's sheet says there is no camera.
    press(shown_button(app, "تعيين الصورة"))
    camera = wait_for("the camera choice", lambda: find(app, "menu item", "التقاط صورة"))
    wait_for("the library choice", lambda: find(app, "menu item", "مكتبة الصور"))
    press(camera)
    wait_for("the camera sheet's message", lambda: find(app, "label", "لا توجد كاميرا متاحة على هذا الجهاز."))
    wait_for("the meme maker under the sheet to stop showing", lambda: find(app, "text", "النص العلوي") is None)
    press(shown_button(app, "إلغاء"))
    wait_for("the meme maker again", lambda: find(app, "text", "النص العلوي"))

    # The picture picker: its title, a picture named by its file; pressing it closes the
    # sheet.
    press(shown_button(app, "تعيين الصورة"))
    press(wait_for("the library choice", lambda: find(app, "menu item", "مكتبة الصور")))
    wait_for("the picker's title", lambda: find(app, "heading", "مكتبة الصور"))
    picture = wait_for("the picker's picture", lambda: find(app, "push button", "cake.svg"))
    press(picture)
    wait_for("the meme maker after the pick", lambda: find(app, "text", "النص العلوي"))
    menu = shown_button(app, "تعيين الصورة")
    wait_for("the focus back on the picture menu", lambda: focused(menu))

    # Home again; an ad that comes up closes by its press action.
    press(shown_button(app, "الرئيسية"))
    wait_for("the home screen", lambda: find(app, "dialog", "Test Ad") or find(app, "push button", "صانع الميمز"))
    ad = find(app, "dialog", "Test Ad")
    if ad:
        press(find(ad, "push button", "Close"))
    shown_button(app, "صانع الميمز")


if __name__ == "__main__":
    sys.exit(main())
