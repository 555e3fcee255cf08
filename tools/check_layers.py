#!/usr/bin/env python3
"""Checks that the firmware's includes run down its layers.

usage: check_layers.py FIRMWARE_DIR

The layers come from FIRMWARE_DIR/layers.txt (lowest first); the upward includes the
device's design needs are the lines "//   FILE -> HEADER: why" in the comment at the top of
FIRMWARE_DIR/wiring/wiring.cpp. The check fails, naming file and line, when
  - a file lies in no layer,
  - a file includes a file of a higher layer that the list does not name,
  - a listed include no longer exists (the list must stay exact),
  - files include each other in a cycle that no listed include explains.
Exit status 0 when the layers hold, 1 when they do not, 2 when the inputs cannot be read.
"""

import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
EXCEPTION = re.compile(r"^//\s+(\S+)\s+->\s+(\S+):")


def read_layers(path):
    layers = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].split()
            if not text:
                continue
            if len(text) < 2:
                raise ValueError(f"{path}:{number}: expected a layer name and its files")
            layers.append((text[0], text[1:]))
    return layers


def read_exceptions(path):
    """The listed upward includes: the comment lines at the top of the wiring file."""
    exceptions = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.startswith("//"):
                break
            m = EXCEPTION.match(line)
            if m:
                exceptions[(m.group(1), m.group(2))] = number
    return exceptions


def layer_of(rel, layers):
    for rank, (name, patterns) in enumerate(layers):
        for pattern in patterns:
            if fnmatch.fnmatchcase(rel, pattern) and rel.count("/") == pattern.count("/"):
                return rank, name
    return None


def module(rel):
    return os.path.splitext(rel)[0]


def find_cycles(edges):
    """Strongly connected components of more than one module (iterative Tarjan)."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for root in sorted(edges):
        if root in index:
            continue
        work = [(root, iter(sorted(edges[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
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
                    result.append(sorted(component))
    return result


def check(root):
    layers_path = os.path.join(root, "layers.txt")
    wiring_path = os.path.join(root, "wiring", "wiring.cpp")
    layers = read_layers(layers_path)
    exceptions = read_exceptions(wiring_path)

    files = []
    for directory, _, names in os.walk(root):
        for name in names:
            if name.endswith((".h", ".cpp")):
                files.append(os.path.relpath(os.path.join(directory, name), root))
    files.sort()

    errors = []
    used = set()
    edges = {}
    upward = set()
    for rel in files:
        own = layer_of(rel, layers)
        if own is None:
            errors.append(f"firmware/{rel}: in no layer of firmware/layers.txt")
            continue
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or not os.path.isfile(os.path.join(root, m.group(1))):
                    continue
                target = m.group(1)
                if module(target) != module(rel):
                    edges.setdefault(module(rel), set()).add(module(target))
                other = layer_of(target, layers)
                if other is None or other[0] <= own[0]:
                    continue
                if (rel, target) in exceptions:
                    used.add((rel, target))
                    upward.add((module(rel), module(target)))
                    continue
                errors.append(
                    f"firmware/{rel}:{number}: includes {target}, but layer '{other[1]}' lies "
                    f"above layer '{own[1]}' (firmware/layers.txt); call down, or list the "
                    f"include at the top of firmware/wiring/wiring.cpp if the device's design "
                    f"makes the cycle")

    for (rel, target), number in sorted(exceptions.items()):
        if (rel, target) not in used:
            errors.append(
                f"firmware/wiring/wiring.cpp:{number}: lists {rel} -> {target}, but no such "
                f"upward include exists; take it off the list")

    for cycle in find_cycles(edges):
        members = set(cycle)
        if not any(a in members and b in members for a, b in upward):
            errors.append("firmware: these files include each other in a cycle that no listed "
                          "include explains: " + ", ".join(cycle))
    return errors


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    try:
        errors = check(argv[1])
    except (OSError, ValueError) as problem:
        print(f"check_layers: {problem}", file=sys.stderr)
        return 2
    for error in errors:
        print(error)
    if errors:
        print(f"check_layers: {len(errors)} problem(s)")
        return 1
    print("check_layers: every include runs down the firmware's layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
