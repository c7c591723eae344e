#!/usr/bin/python3
"""Prints, as JSON, the accessible tree of the program's web page as a screen
reader reads it over AT-SPI: every node's role, name, description, object
attributes and text, and a table's row and column counts. With --focus-events
first, it prints instead a line "listening", then one JSON line for each object
of the page that takes the focus (its role and name), as a screen reader hears
of it, until it is stopped. Run by the system's own Python, which holds the
AT-SPI bindings; the other arguments are the process ids of the program and
its web process."""

import json
import sys

import pyatspi

# Deep enough for the page's tables; a node's text is cut so a long list stays small.
MAX_DEPTH = 60
MAX_TEXT = 200


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, min(text.characterCount, MAX_TEXT))


def table_of(node):
    try:
        table = node.queryTable()
    except NotImplementedError:
        return None
    return {"rows": table.nRows, "columns": table.nColumns}


def described(node, depth=0):
    entry = {
        "role": node.getRoleName(),
        "name": node.name,
        "description": node.description,
        "attributes": dict(pair.split(":", 1) for pair in node.getAttributes() if ":" in pair),
        "text": text_of(node),
        "focused": node.getState().contains(pyatspi.STATE_FOCUSED),
    }
    table = table_of(node)
    if table is not None:
        entry["table"] = table
    if depth < MAX_DEPTH:
        entry["children"] = [described(child, depth + 1) for child in node if child is not None]
    return entry


def web_document(node, depth=0):
    if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
        return node
    if depth >= MAX_DEPTH:
        return None
    for child in node:
        if child is None:
            continue
        found = web_document(child, depth + 1)
        if found is not None:
            return found
    return None


def print_focus_events(pids):
    def on_focus(event):
        if not event.detail1 or event.host_application.get_process_id() not in pids:
            return
        print(json.dumps({"role": event.source.getRoleName(), "name": event.source.name}), flush=True)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ["--focus-events"]:
        return print_focus_events({int(pid) for pid in arguments[1:]})
    pids = {int(pid) for pid in arguments}
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() not in pids:
            continue
        document = web_document(application)
        if document is not None:
            json.dump(described(document), sys.stdout)
            return 0
    print(f"no web document in the accessible tree of processes {sorted(pids)}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
