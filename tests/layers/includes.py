#!/usr/bin/env python3
"""Checks the include graph of the source tree against the layer table of ROOT/README.md:
a folder includes only itself and the folders its row names, no unit includes itself round
a circle (but the known ones below), and the report builders include no Qt dialog.

The table is the one under the README's "may include" header:

    | folder | may include |
    |---|---|
    | `model/` | |
    | `platform/` | `model/` |

A unit is a header and its source file together (draw/drawcomp.h and draw/drawcomp.cpp),
so a circle through a .cpp file counts as well. A folder with sources that the table does
not name fails too. Exits 1 and names every circle and every wrong-way include it finds.

    includes.py ROOT
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
QT_DIALOG = re.compile(r'^\s*#\s*include\s+<(Q\w*Dialog|QMessageBox)>', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".cc")
# Folders whose units may not include a Qt dialog: what they build is printed and exported
# by programs that show no windows.
NO_QT_DIALOGS = ("report", "sensitivity")
ROW = re.compile(r"^\|\s*`([\w/]+)/`\s*\|([^|]*)\|\s*$")
# Circles known and not yet taken apart: the browse objects write themselves through the
# writers, which walk the objects, and the browse window and its printing call each
# other. A circle within one of these is reported but passes; any other fails.
KNOWN = [
    {"browse/bform", "browse/browser", "browse/huxprint"},
    {"browse/browseobj", "browse/contents", "browse/markup", "browse/rtftables", "browse/table",
     "browse/writers"},
]


def scan(root, dialogs=None):
    """{unit: set of units it includes}, units as paths relative to root without extension.
    Dialogs, when given, gets {unit: the Qt dialog headers it includes}."""
    graph = {}
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")))
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            unit = os.path.normpath(os.path.join(rel, os.path.splitext(name)[0]))
            edges = graph.setdefault(unit, set())
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if dialogs is not None:
                dialogs.setdefault(unit, set()).update(QT_DIALOG.findall(text))
            for target in INCLUDE.findall(text):
                # From the project root first, as the build has it, then beside the file.
                for base in (root, folder):
                    found = os.path.join(base, target)
                    if os.path.isfile(found):
                        other = os.path.normpath(
                            os.path.splitext(os.path.relpath(found, root))[0])
                        if other != unit:
                            edges.add(other)
                        break
    return graph


def circles(graph):
    """The strongly connected groups of more than one unit (Tarjan), each sorted."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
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
                    work.append((child, iter(sorted(graph.get(child, ())))))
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
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return sorted(groups)


def layers(readme):
    """{folder: set of folders it may include} from the README's layer table."""
    table, inside = {}, False
    with open(readme, encoding="utf-8") as f:
        for line in f:
            if re.match(r"^\|\s*folder\s*\|\s*may include\s*\|", line):
                inside = True
                continue
            if not inside:
                continue
            if re.match(r"^\|[-| ]+\|\s*$", line):
                continue
            row = ROW.match(line)
            if not row:
                break
            table[row.group(1)] = set(re.findall(r"`([\w/]+)/`", row.group(2)))
    return table


def folder_of(unit, table):
    """The longest folder of the table that holds unit (tests/support before tests)."""
    parts = unit.split(os.sep)
    for n in range(len(parts) - 1, 0, -1):
        name = "/".join(parts[:n])
        if name in table:
            return name
    return parts[0] if len(parts) > 1 else None


def wrong_way(graph, dialogs, table):
    found = []
    for unit, edges in sorted(graph.items()):
        here = folder_of(unit, table)
        if here is None:
            continue
        if here not in table:
            found.append((unit, None, f"the layer table has no row for {here}/"))
            continue
        for other in sorted(edges):
            there = folder_of(other, table)
            if there is not None and there != here and there not in table[here]:
                found.append((unit, other, f"{here}/ may not include {there}/"))
        if here in NO_QT_DIALOGS:
            found.extend((unit, "<" + header + ">", "the report builders and the pages built "
                          "on them show no dialogs") for header in sorted(dialogs.get(unit, ())))
    return found


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: includes.py ROOT", file=sys.stderr)
        return 2
    readme = os.path.join(argv[1], "README.md")
    table = layers(readme) if os.path.isfile(readme) else {}
    if not table:
        print(f"{readme}: no layer table (| folder | may include |)")
        return 1
    dialogs = {}
    graph = scan(argv[1], dialogs)
    bad = False
    for group in circles(graph):
        if any(set(group) <= known for known in KNOWN):
            print("known include circle: " + " <-> ".join(group))
            continue
        print("include circle: " + " <-> ".join(group))
        bad = True
    for unit, other, why in wrong_way(graph, dialogs, table):
        print(f"{unit} includes {other}: {why}" if other else f"{unit}: {why}")
        bad = True
    if not bad:
        print(f"{len(graph)} units in {len(table)} layers, no wrong-way include, "
              "no new include circle")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
