#!/usr/bin/env python3
"""Lists each place where a feature reaches into another feature, or a
layer under the features (app/forms, app/flow) reaches into a feature.

A feature (a folder under app/features) may use the layers under it and
never another feature: app/compose wires the features together. Found:

- a feature's CMake naming another feature's target (its library, its QML
  plug-in or any target derived from the library's name), or forms' or
  flow's CMake naming a feature's target;
- a feature source including a header that only another feature has, or a
  forms or flow source including a feature's header (an include resolves
  by file name to the including folder's own header first, then to the
  layers');
- a feature QML file importing another feature's QML module (by URI or by
  a relative folder), or a forms or flow QML file importing a feature's.

Comments do not count. With --expect, the findings must be exactly the
lines of the given tree that carry an `expect-finding` comment (the
checker's own cases).

Usage: check_layers.py [--expect] TREE
"""

import os
import re
import sys

FEATURES = os.path.join("app", "features")
# The layers under the features that the check holds to them too.
LOWER = [os.path.join("app", "forms"), os.path.join("app", "flow")]
# Every folder whose headers a feature may include.
LAYER_ROOTS = ["app", "platform"]

TARGET_DEF = re.compile(
    r"\b(?:zivra_feature_module|add_library|qt_add_library|qt_add_qml_module|add_executable)\s*\(\s*([A-Za-z_][\w-]*)")
URI_DEF = re.compile(r"\bURI\s+([A-Za-z_][\w.]*)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
QML_IMPORT = re.compile(r'^\s*import\s+("([^"]+)"|([A-Za-z_][\w.]*))')
SOURCE_EXT = (".cpp", ".h", ".hpp", ".cc")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def without_comments(text, line_comment):
    """Comments become spaces, lines kept."""
    if line_comment == "//":
        text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return [line.split(line_comment, 1)[0] for line in text.splitlines()]


def files_under(root, want):
    for base, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            if want(f):
                yield os.path.join(base, f)


def is_cmake(name):
    return name == "CMakeLists.txt" or name.endswith(".cmake")


def is_source(name):
    return name.endswith(SOURCE_EXT)


def is_qml(name):
    return name.endswith((".qml", ".js", ".mjs"))


class Area:
    """A feature, or one of the layers under them."""

    def __init__(self, tree, rel, feature):
        self.rel = rel
        self.path = os.path.join(tree, rel)
        self.name = os.path.basename(rel)
        self.feature = feature
        self.targets = set()
        self.uris = set()
        self.headers = {}  # file name -> paths relative to the area
        for path in files_under(self.path, is_cmake):
            text = "\n".join(without_comments(read(path), "#"))
            self.targets.update(TARGET_DEF.findall(text))
            self.uris.update(URI_DEF.findall(text))
        for path in files_under(self.path, lambda f: f.endswith((".h", ".hpp"))):
            inner = os.path.relpath(path, self.path).replace(os.sep, "/")
            self.headers.setdefault(os.path.basename(path), []).append(inner)

    def has_header(self, include):
        # By file name: a folder part ("../beta/x.h") names the same file.
        return os.path.basename(include) in self.headers

    def target_pattern(self):
        if not self.targets:
            return None
        names = "|".join(re.escape(t) for t in sorted(self.targets, key=len, reverse=True))
        # The library, its plug-in and any target named after it.
        return re.compile(r"(?<![\w-])(?:%s)(?:plugin\w*|_[\w-]+)?(?![\w-])" % names)


def areas_of(tree):
    features = []
    root = os.path.join(tree, FEATURES)
    if os.path.isdir(root):
        for name in sorted(os.listdir(root)):
            if os.path.isdir(os.path.join(root, name)):
                features.append(Area(tree, os.path.join(FEATURES, name), True))
    lower = [Area(tree, rel, False) for rel in LOWER if os.path.isdir(os.path.join(tree, rel))]
    return features, lower


def layer_headers(tree):
    """File names of the headers outside the features and compose."""
    names = set()
    skip = {os.path.normpath(os.path.join(tree, FEATURES)), os.path.normpath(os.path.join(tree, "app", "compose"))}
    for top in LAYER_ROOTS:
        for base, dirs, files in os.walk(os.path.join(tree, top)):
            dirs[:] = sorted(d for d in dirs if os.path.normpath(os.path.join(base, d)) not in skip)
            names.update(f for f in files if f.endswith((".h", ".hpp")))
    return names


def check(tree):
    features, lower = areas_of(tree)
    layers = layer_headers(tree)
    findings = []

    def report(path, line, what):
        findings.append((os.path.relpath(path, tree), line, what))

    for area in features + lower:
        others = [f for f in features if f is not area]
        who = f"feature {area.name}" if area.feature else area.rel.replace(os.sep, "/")

        patterns = [(o, o.target_pattern()) for o in others]
        for path in files_under(area.path, is_cmake):
            for n, line in enumerate(without_comments(read(path), "#"), 1):
                for other, pattern in patterns:
                    m = pattern.search(line) if pattern else None
                    if m:
                        report(path, n, f"{who} names {other.name}'s target {m.group(0)}")

        for path in files_under(area.path, is_source):
            for n, line in enumerate(without_comments(read(path), "//"), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                include = m.group(1)
                if area.has_header(include):
                    continue
                if os.path.basename(include) in layers:
                    continue
                for other in others:
                    if other.has_header(include):
                        report(path, n, f"{who} includes {other.name}'s header {include}")
                        break

        for path in files_under(area.path, is_qml):
            for n, line in enumerate(without_comments(read(path), "//"), 1):
                m = QML_IMPORT.match(line)
                if not m:
                    continue
                if m.group(3):
                    uri = m.group(3)
                    for other in others:
                        if uri in other.uris:
                            report(path, n, f"{who} imports {other.name}'s module {uri}")
                else:
                    target = os.path.normpath(os.path.join(os.path.dirname(path), m.group(2)))
                    for other in others:
                        if target == other.path or target.startswith(other.path + os.sep):
                            report(path, n, f"{who} imports {other.name}'s folder {m.group(2)}")
    return findings


def main(argv):
    expect = "--expect" in argv
    paths = [a for a in argv[1:] if a != "--expect"]
    if len(paths) != 1:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    tree = paths[0]
    if not os.path.isdir(os.path.join(tree, FEATURES)):
        print(f"{tree}: no {FEATURES} folder", file=sys.stderr)
        return 2
    findings = check(tree)
    for path, line, what in findings:
        print(f"{path}:{line}: {what}")
    print(f"{len(findings)} finding(s)")
    if expect:
        wanted = set()
        for base, _dirs, files in os.walk(tree):
            for f in files:
                path = os.path.join(base, f)
                for n, line in enumerate(read(path).splitlines(), 1):
                    if "expect-finding" in line:
                        wanted.add((os.path.relpath(path, tree), n))
        found = {(p, n) for p, n, _ in findings}
        for p, n in sorted(wanted - found):
            print(f"{p}:{n}: expected a finding here, none reported")
        for p, n in sorted(found - wanted):
            print(f"{p}:{n}: reported, but not expected")
        return 0 if wanted == found and wanted else 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
