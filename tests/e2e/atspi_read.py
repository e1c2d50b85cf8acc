#!/usr/bin/python3
"""Reads the running tunewell's accessibility tree over AT-SPI, as a screen reader does.

  atspi_read.py tree                  prints every object: role, name, description, states
  atspi_read.py check                 checks names, the drive links and that nothing hidden shows
  atspi_read.py focused               prints "role|name" of the object with the focus
  atspi_read.py wait ROLE REGEX SECONDS [STATE]
                                      waits for an object of ROLE whose name matches REGEX
                                      (and that has STATE); prints "role|name|states"
  atspi_read.py status REGEX SECONDS  waits until the status bar's name matches REGEX
  atspi_read.py texts                 prints every text a screen reader can read, one a line:
                                      names, descriptions and text contents, every window
  atspi_read.py announced STOPFILE    counts the status bar's name-change events (what a
                                      screen reader speaks) until STOPFILE exists; prints
                                      "listening" once it listens, "announced N" at the end
  atspi_read.py names STOPFILE        listens to every object's name-change events until
                                      STOPFILE exists; prints "listening", then one line
                                      "changed|ROLE|NAME" per event and at the end "events N"
                                      and "unchanged M" (events that repeat the name the
                                      same object last announced)
  atspi_read.py items REGEX           the items of the list whose name matches REGEX, one
                                      "role|name|states" a line
  atspi_read.py value ROLE REGEX      "name|value|minimum|maximum" of the first object of
                                      ROLE whose name matches REGEX
  atspi_read.py watch REGEX SECONDS   reads the status bar and the file list's rows over and
                                      over until the status bar's name matches REGEX; prints
                                      each status bar name once, as "status|FIRST|SECOND",
                                      and each row name once, as "row|NAME"
Exit 0 on success, 1 with a reason on standard error.
"""
import re
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "tunewell":
            return a
    return None


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def find(role, name=None):
    root = app()
    if root is None:
        return []
    return [n for n, _ in walk(root) if n.getRoleName() == role and (name is None or n.name == name)]


def status_bar():
    bars = find("status bar")
    return bars[0] if bars else None


def check():
    root = app()
    if root is None:
        fail("tunewell is not on the accessibility bus")
    nodes = [n for n, _ in walk(root)]
    sliders = [n for n in nodes if n.getRoleName() in ("scroll bar", "slider") and n.name.startswith("Quality")]
    if not sliders:
        fail("no control named Quality")
    if not re.fullmatch(r"Quality -?\d+\.\d, about \d+ kbit/s", sliders[0].name):
        fail("the quality control's name does not tell the quality and bit rate: %r" % sliders[0].name)
    if "focusable" not in states(sliders[0]):
        fail("the quality control cannot take the focus")
    if not [n for n in nodes if n.getRoleName() == "list" and n.name == "Files on the player"]:
        fail("the file list has no name")
    links = {n.name: n for n in nodes if n.getRoleName() == "link"}
    wanted = ["Drive %s:" % c for c in "CDEFGHIJK"]
    if sorted(links) != wanted:
        fail("drive links: %r" % sorted(links))
    for name, link in links.items():
        if "focusable" not in states(link):
            fail(name + " cannot take the focus")
    if links["Drive K:"].description != "Not present":
        fail("a missing drive does not say so: %r" % links["Drive K:"].description)
    if "/player" not in links["Drive E:"].description:
        fail("the player's drive link does not name its folder: %r" % links["Drive E:"].description)
    for n in nodes:
        if n.getRoleName() in ("text", "check box") or n.name in ("Debug console", "Command echo"):
            fail("a hidden widget is exposed: %s %r" % (n.getRoleName(), n.name))
        if "showing" not in states(n) and n.getRoleName() not in ("application", "list item", "table cell"):
            fail("an object that is not shown is exposed: %s %r" % (n.getRoleName(), n.name))
    if status_bar() is None:
        fail("the status panel is not exposed")


def wait_status(pattern, seconds):
    deadline = time.monotonic() + seconds
    last = None
    while time.monotonic() < deadline:
        try:
            bar = status_bar()
            name = bar.name if bar is not None else None
        except GLib.Error:
            # An object went away while the tree was read (rows are replaced when the
            # list is read again); read it once more.
            name = None
        if name is not None:
            last = name
            if re.search(pattern, last):
                print(last)
                return
        time.sleep(0.1)
    fail("the status bar never read %r; last: %r" % (pattern, last))


def count_announced(stop_file):
    """Counts the status bar's name changes until stop_file exists, then prints the count."""
    import os
    heard = []
    loop = GLib.MainLoop()

    def on_change(event):
        if event.source.getRoleName() == "status bar":
            heard.append(time.monotonic())

    pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-name")

    def stop_asked():
        if os.path.exists(stop_file):
            loop.quit()
            return False
        return True

    GLib.timeout_add(100, stop_asked)
    print("listening", flush=True)
    loop.run()
    print("announced %d" % len(heard), flush=True)


def listen_names(stop_file):
    """Every name change until stop_file exists; counts those that announce no change."""
    import os
    last = {}
    counts = {"events": 0, "unchanged": 0}
    loop = GLib.MainLoop()

    def on_change(event):
        try:
            source = event.source
            role = source.getRoleName()
            name = event.any_data if isinstance(event.any_data, str) else source.name
        except GLib.Error:
            return  # the object went away meanwhile
        key = id(source)
        counts["events"] += 1
        if key in last and last[key][1] == name:
            counts["unchanged"] += 1
            print("unchanged|%s|%s" % (role, name.replace("\n", "\\n")), flush=True)
        last[key] = (source, name)  # keeps the object, so its id is not reused
        print("changed|%s|%s" % (role, name.replace("\n", "\\n")), flush=True)

    pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-name")

    def stop_asked():
        if os.path.exists(stop_file):
            loop.quit()
            return False
        return True

    GLib.timeout_add(100, stop_asked)
    print("listening", flush=True)
    loop.run()
    print("events %d" % counts["events"], flush=True)
    print("unchanged %d" % counts["unchanged"], flush=True)


def list_items(pattern):
    root = app()
    if root is None:
        fail("tunewell is not on the accessibility bus")
    lists = [n for n, _ in walk(root) if n.getRoleName() == "list" and re.search(pattern, n.name)]
    if not lists:
        fail("no list named %r" % pattern)
    for i in range(lists[0].childCount):
        item = lists[0].getChildAtIndex(i)
        print("%s|%s|%s" % (item.getRoleName(), item.name, ",".join(sorted(states(item)))))


def value(role, pattern):
    for n in find(role):
        if re.search(pattern, n.name):
            v = n.queryValue()
            print("%s|%g|%g|%g" % (n.name, v.currentValue, v.minimumValue, v.maximumValue))
            return
    fail("no %s matching %r" % (role, pattern))


def focused():
    root = app()
    if root is None:
        fail("tunewell is not on the accessibility bus")
    # A list's focused row rather than the list; a row keeps its state when the list loses
    # the focus, so only rows of a focused list count.
    found = []
    for n, _ in walk(root):
        if "focused" not in states(n):
            continue
        if n.getRoleName() in ("list item", "table cell"):
            parent = n.parent
            if parent is None or "focused" not in states(parent):
                continue
        found.append(n)
    if not found:
        fail("nothing has the focus")
    rows = [n for n in found if n.getRoleName() in ("list item", "table cell")]
    n = rows[-1] if rows else found[-1]
    print("%s|%s" % (n.getRoleName(), n.name))


def wait_object(role, pattern, seconds, state=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            root = app()
            if root is not None:
                for n, _ in walk(root):
                    if n.getRoleName() == role and re.search(pattern, n.name) and (state is None or state in states(n)):
                        print("%s|%s|%s" % (n.getRoleName(), n.name, ",".join(sorted(states(n)))))
                        return
        except GLib.Error:
            pass  # an object went away during the walk; walk again
        time.sleep(0.1)
    fail("no %s matching %r%s" % (role, pattern, "" if state is None else " that is " + state))


def watch(pattern, seconds):
    deadline = time.monotonic() + seconds
    seen = set()

    def tell(line):
        if line not in seen:
            seen.add(line)
            print(line, flush=True)

    while time.monotonic() < deadline:
        try:
            bar = status_bar()
            name = bar.name if bar is not None else None
            if name is not None:
                lines = name.split("\n") + [""]
                tell("status|%s|%s" % (lines[0], lines[1]))
                if re.search(pattern, name):
                    return
            for n in find("list"):  # the list style and the report style
                for i in range(n.childCount):
                    item = n.getChildAtIndex(i)
                    if item is not None:
                        tell("row|" + item.name)
        except GLib.Error:
            pass  # rows come and go while they are read; read again
        time.sleep(0.05)
    fail("the status bar never read %r" % pattern)


def tree():
    root = app()
    if root is None:
        fail("tunewell is not on the accessibility bus")
    for n, depth in walk(root):
        print("  " * depth + "%s %r %r %s" % (n.getRoleName(), n.name, n.description, sorted(states(n))))


def contents(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, text.characterCount)


def texts():
    root = app()
    if root is None:
        fail("tunewell is not on the accessibility bus")
    seen = set()
    for n, _ in walk(root):
        for text in (n.name, n.description, contents(n)):
            for line in (text or "").splitlines():
                if line and line not in seen:
                    seen.add(line)
                    print(line)


def once_settled(read, tries=5):
    """Runs a one-shot read; if an object went away while it was read (rows are replaced
    when the list is read again), the read starts over, printing only a whole one."""
    import contextlib
    import io
    for attempt in range(tries):
        out = io.StringIO()
        try:
            with contextlib.redirect_stdout(out):
                read()
        except GLib.Error:
            if attempt == tries - 1:
                raise
            time.sleep(0.2)
            continue
        sys.stdout.write(out.getvalue())
        return


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "tree":
        once_settled(tree)
    elif what == "check":
        once_settled(check)
    elif what == "focused":
        once_settled(focused)
    elif what == "wait":
        wait_object(sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5] if len(sys.argv) > 5 else None)
    elif what == "status":
        wait_status(sys.argv[2], float(sys.argv[3]))
    elif what == "texts":
        once_settled(texts)
    elif what == "announced":
        count_announced(sys.argv[2])
    elif what == "names":
        listen_names(sys.argv[2])
    elif what == "items":
        once_settled(lambda: list_items(sys.argv[2]))
    elif what == "watch":
        watch(sys.argv[2], float(sys.argv[3]))
    elif what == "value":
        once_settled(lambda: value(sys.argv[2], sys.argv[3]))
