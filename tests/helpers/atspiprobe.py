#!/usr/bin/python3
# A screen reader's view of the session, for the accessibility tests: it turns the screen reader
# flag of the accessibility bus on (as Orca does), listens to the events a screen reader reads, and
# answers requests about the accessible tree of one process. Requests arrive one JSON object a line
# on standard input; each answer, and every event as it happens, is one JSON object a line on
# standard output:
#
#   {"request": "applications"}                       -> {"applications": [[pid, name], ...]}
#   {"request": "tree", "pid": N}                      -> {"tree": [{"role", "name", "states", "depth"}, ...]}
#   {"request": "window", "pid": N, "name": S}         -> {"tree": [...]} of N's top-level window named S alone
#                                                         (a whole application's tree can take long to read);
#                                                         each node also has "labels": the names of its labels
#   {"request": "act", "pid": N, "role": R, "name": S, "action": A}
#                                                      -> {"acted": true|false}
#   {"request": "focused", "pid": N}                   -> {"focused": {"role", "name"} | null}
#   {"request": "focustree"}                          -> {"tree": [...]} of the window that last took the focus
#                                                         (a popup is not among its application's children)
#   (unasked)                                          -> {"event": "object:state-changed:showing", "detail": 1,
#                                                          "pid": N, "role", "name", "children" (of a menu),
#                                                          "descendant" (the new one's name, of an
#                                                          active-descendant change)}
#
# It ends when its standard input closes. Runs under the system's Python, which has the GObject
# bindings of libatspi (python3-gi, gir1.2-atspi-2.0).

import json
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

EVENTS = (
    "object:state-changed:showing",
    "object:state-changed:focused",
    "object:property-change:accessible-name",
    # What a screen reader follows in a list whose field keeps the focus, heard here to tell which of
    # them an application sends at all.
    "object:state-changed:selected",
    "object:active-descendant-changed",
    "object:selection-changed",
)
STATES = {
    Atspi.StateType.SHOWING: "showing",
    Atspi.StateType.VISIBLE: "visible",
    Atspi.StateType.FOCUSED: "focused",
    Atspi.StateType.SELECTED: "selected",
    Atspi.StateType.ENABLED: "enabled",
    Atspi.StateType.FOCUSABLE: "focusable",
}


def say(message):
    sys.stdout.write(json.dumps(message, ensure_ascii=False) + "\n")
    sys.stdout.flush()


def describe(accessible):
    try:
        return {"role": accessible.get_role_name(), "name": accessible.get_name() or ""}
    except GLib.Error:
        return {"role": "", "name": ""}


def application(pid):
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def labels(accessible):
    # A screen reader reads a field's label from this relation: a combo box's own name is its choice.
    names = []
    for relation in accessible.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [describe(relation.get_target(index))["name"] for index in range(relation.get_n_targets())]
    return names


def walk(accessible, depth, out, with_labels=False):
    # Rows are read afresh: their names change every second.
    accessible.clear_cache()
    node = describe(accessible)
    states = accessible.get_state_set()
    node["states"] = [name for state, name in STATES.items() if states.contains(state)]
    node["depth"] = depth
    if with_labels and states.contains(Atspi.StateType.SHOWING):
        node["labels"] = labels(accessible)
    out.append(node)
    # In a window, what is not showing (another page of a stack) is not read: nothing in it can be.
    if depth > 40 or (with_labels and "showing" not in node["states"]):
        return
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1, out, with_labels)


def top_level(app, name):
    # The showing one first: a window closed a moment ago may still be among the children.
    found = None
    for index in range(app.get_child_count()):
        child = app.get_child_at_index(index)
        if child is None or describe(child)["name"] != name:
            continue
        child.clear_cache()
        if child.get_state_set().contains(Atspi.StateType.SHOWING):
            return child
        found = found or child
    return found


def find(accessible, role, name):
    if describe(accessible) == {"role": role, "name": name}:
        return accessible
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def focused(accessible):
    # The deepest focused object: a list has the focus together with its current row.
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        found = focused(child) if child is not None else None
        if found is not None:
            return found
    accessible.clear_cache()
    if accessible.get_state_set().contains(Atspi.StateType.FOCUSED):
        return accessible
    return None


def act(app, request):
    target = find(app, request["role"], request["name"])
    if target is None:
        return False
    # The accessible's own name hides the action interface's get_name in the bindings.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        names = [target.get_action_name(index) for index in range(target.get_n_actions())]
    if request["action"] not in names:
        sys.stderr.write("no action %s among %s\n" % (request["action"], names))
        return False
    return target.do_action(names.index(request["action"]))


def answer(request):
    if request["request"] == "focustree":
        window = last_focus
        while window is not None:
            parent = window.get_parent()
            if parent is None or parent.get_role() == Atspi.Role.APPLICATION:
                break
            window = parent
        tree = []
        if window is not None:
            walk(window, 0, tree)
        return {"tree": tree}
    if request["request"] == "applications":
        desktop = Atspi.get_desktop(0)
        apps = [desktop.get_child_at_index(index) for index in range(desktop.get_child_count())]
        return {"applications": [[app.get_process_id(), app.get_name()] for app in apps if app is not None]}
    app = application(request["pid"])
    if request["request"] == "tree":
        tree = []
        if app is not None:
            walk(app, 0, tree)
        return {"tree": tree}
    if request["request"] == "window":
        tree = []
        top = top_level(app, request["name"]) if app is not None else None
        if top is not None:
            walk(top, 0, tree, True)
        return {"tree": tree}
    if request["request"] == "act":
        return {"acted": app is not None and act(app, request)}
    if request["request"] == "focused":
        found = focused(app) if app is not None else None
        return {"focused": describe(found) if found is not None else None}
    return {"error": "unknown request"}


last_focus = None


def on_event(event):
    global last_focus
    if event.type == "object:state-changed:focused" and event.detail1:
        last_focus = event.source
    message = {"event": event.type, "detail": event.detail1}
    try:
        message["pid"] = event.source.get_process_id()
    except GLib.Error:
        message["pid"] = 0
    message.update(describe(event.source))
    # A menu is a window of its own, outside the application's tree: what it offers comes with it.
    if message["role"] == "popup menu" and event.detail1:
        message["children"] = [describe(event.source.get_child_at_index(index))["name"]
                               for index in range(event.source.get_child_count())]
    if event.type.startswith("object:active-descendant-changed") and isinstance(event.any_data, Atspi.Accessible):
        message["descendant"] = describe(event.any_data)["name"]
    say(message)


def on_input(channel, condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    try:
        say(answer(json.loads(line)))
    except Exception as error:  # the test reads what went wrong instead of waiting for an answer
        say({"error": str(error)})
    return True


bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
for flag in ("IsEnabled", "ScreenReaderEnabled"):
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", flag, GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 20000, None)
Atspi.init()
listener = Atspi.EventListener.new(on_event)
for kind in EVENTS:
    listener.register(kind)
loop = GLib.MainLoop()
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_input)
say({"ready": True})
loop.run()
