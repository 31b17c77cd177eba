#!/usr/bin/env python3
"""A drawing of the includes of src/, unit to unit, and a check of it.

A unit is a header with its source ("platform/graphics/text" stands for text.h and text.cpp);
an include is an edge from the unit of the including file to the unit of the included one,
includes of the unit's own other file left out. Only src/ is read: the tests are left out.

  include_graph.py [--root DIR] [--under src/platform]          Graphviz dot on standard output
  include_graph.py [--root DIR] [--under src/platform] --check  exit 1 naming every circle of
                                                                units and every include of a room
                                                                the including room does not stand on

The rooms, lowest first, are the TARVIK_ROOMS list of DIR/CMakeLists.txt; what each stands on is
the DEPENDS of its tarvik_room() call in DIR/src/ROOM/CMakeLists.txt, and what it may include is
itself and every room it stands on, directly or through the rooms below. A file in no room
(src/main.cpp, the executable's) is drawn but not checked. Standard library only.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
ROOMS_LIST = re.compile(r"set\(\s*TARVIK_ROOMS\s+([^)]*)\)")
ROOM_CALL = re.compile(r"tarvik_room\(\s*([^\s)]+)([^)]*)\)")
ROOM_KEYWORDS = {"STATIC", "DEPENDS", "SOURCES"}
SOURCE_SUFFIXES = (".h", ".cpp", ".h.in")


def unit_of(path):
    """The unit of a path under src/: the path without its suffix."""
    for suffix in sorted(SOURCE_SUFFIXES, key=len, reverse=True):
        if path.endswith(suffix):
            return path[: -len(suffix)]
    return path


def read_rooms(root):
    """The rooms lowest first, and for each the rooms it may include (itself included)."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as top:
        listed = ROOMS_LIST.search(top.read())
    if not listed:
        sys.exit(f"include_graph: no TARVIK_ROOMS list in {root}/CMakeLists.txt")
    rooms = listed.group(1).split()
    reaches = {}
    for room in rooms:
        path = os.path.join(root, "src", room, "CMakeLists.txt")
        with open(path, encoding="utf-8") as lists:
            text = re.sub(r"#[^\n]*", "", lists.read())
        depends = []
        for call in ROOM_CALL.finditer(text):
            if call.group(1) != room:
                continue
            words = call.group(2).split()
            if "DEPENDS" in words:
                for word in words[words.index("DEPENDS") + 1 :]:
                    if word in ROOM_KEYWORDS:
                        break
                    depends.append(word)
        reach = {room}
        for dep in depends:
            if dep not in reaches:
                sys.exit(f"include_graph: room {room} stands on {dep}, not declared before it")
            reach |= reaches[dep]
        reaches[room] = reach
    return rooms, reaches


def room_of(path, rooms):
    """The room a path under src/ belongs to: the longest room folder it lies in, or None."""
    best = None
    for room in rooms:
        if path.startswith(room + "/") and (best is None or len(room) > len(best)):
            best = room
    return best


def read_includes(root):
    """Every (including file, line number, included path) of src/, paths relative to src/."""
    src = os.path.join(root, "src")
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, name)
            path = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for match in INCLUDE.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                found.append((path, line, match.group(1)))
    return found


def circles(nodes, edges):
    """The strongly connected components of more than one unit (Tarjan), each sorted."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = [0]

    def visit(start):
        # Iterative, so that a long chain of includes cannot exhaust Python's stack.
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(sorted(component))

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return sorted(components)


def one_loop(component, edges):
    """The shortest path through the component from its first unit back to it."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for child in sorted(edges.get(node, ())):
            if child == start:
                path = [start]
                while node is not None:
                    path.insert(1, node)
                    node = previous[node]
                return path[1:] + [start]
            if child in members and child not in previous:
                previous[child] = node
                queue.append(child)
    return component + [start]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here),
                        help="the source tree (CMakeLists.txt and src/); this tool's own by default")
    parser.add_argument("--under", default="src",
                        help="draw or check only the units in this folder (src/platform)")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 naming every circle and every include of a room not stood on")
    options = parser.parse_args()

    under = options.under.strip("/")
    if under != "src" and not under.startswith("src/"):
        sys.exit(f"include_graph: --under takes a folder of src/, not {options.under}")
    prefix = under[len("src/"):] + "/" if under != "src" else ""

    rooms, reaches = read_rooms(options.root)
    includes = read_includes(options.root)
    nodes = set()
    edges = {}
    faults = []
    for path, line, included in includes:
        if not path.startswith(prefix):
            continue
        room = room_of(path, rooms)
        target_room = room_of(included, rooms)
        if target_room is None:
            continue  # not a header of src/ ("e2e/..." in a tool, a generated table)
        if room is not None and target_room not in reaches[room]:
            below = " ".join(sorted(reaches[room] - {room}))
            stands = f"stands only on {below}" if below else "stands on no other room"
            faults.append(f"src/{path}:{line}: includes \"{included}\", but room {room} {stands}")
        source, target = unit_of(path), unit_of(included)
        nodes.add(source)
        if not included.startswith(prefix):
            continue
        nodes.add(target)
        if source != target:
            edges.setdefault(source, set()).add(target)

    if options.check:
        for component in circles(nodes, edges):
            faults.append("a circle of units: " + " -> ".join(one_loop(component, edges)))
        for fault in faults:
            print(fault, file=sys.stderr)
        if faults:
            return 1
        print(f"{len(nodes)} units under {under}, no circle, no include of a room not stood on")
        return 0

    print("digraph includes {")
    print("  rankdir=BT;")
    print("  node [shape=box, fontsize=10];")
    by_room = {}
    for node in sorted(nodes):
        by_room.setdefault(room_of(node, rooms) or "", []).append(node)
    for number, (room, members) in enumerate(sorted(by_room.items())):
        if room:
            print(f"  subgraph cluster_{number} {{")
            print(f"    label=\"{room}\";")
        for member in members:
            print(f"    \"{member}\";")
        if room:
            print("  }")
    for source in sorted(edges):
        for target in sorted(edges[source]):
            print(f"  \"{source}\" -> \"{target}\";")
    print("}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
