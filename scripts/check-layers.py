#!/usr/bin/env python3
"""Fails when a library of the game or the engine includes or links a library that
stands above it.

The order is the one the build lists: the schemas (proto/) at the bottom, then the
engine's services in the order of src/platform/CMakeLists.txt, then the game's libraries
in the order of CG_LAYERS in src/CMakeLists.txt, up to app. A file belongs to the layer
whose folder holds it (the deepest one: src/core/base/ is core/base, not core); an
include "actors/RoleBev.h" points at the layer actors, an include of a generated
"*.pb.h" at the schemas. A library may use its own layer and the ones below it. The
engine's tests (tests/platform/) are held to the engine's top layer, so they never reach
into the game.

    python3 scripts/check-layers.py          # from anywhere in the checkout
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The engine's tests may use every engine service and nothing of the game.
ENGINE_TOP = "platform/boot"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def cmake_list(path, pattern):
    """The words of the first CMake list that `pattern` (a regex with one group) matches."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"#[^\n]*", "", text)
    match = re.search(pattern, text, re.S)
    if not match:
        sys.exit(f"check-layers: cannot find the layer list in {os.path.relpath(path, ROOT)}")
    return match.group(1).split()


def layer_order():
    services = cmake_list(os.path.join(ROOT, "src/platform/CMakeLists.txt"), r"foreach\(dir\s+([^)]*)\)")
    game = cmake_list(os.path.join(ROOT, "src/CMakeLists.txt"), r"set\(CG_LAYERS\s+([^)]*)\)")
    order = ["proto"] + [f"platform/{s}" for s in services] + [g for g in game if g != "platform"]
    return {name: rank for rank, name in enumerate(order)}


def layer_of(path, ranks):
    """The layer of a path below src/ (or of an include path), or None."""
    best = None
    for name in ranks:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def include_layer(include, ranks):
    if include.endswith(".pb.h") and "/" not in include:
        return "proto"
    return layer_of(include, ranks)


def library_layers(ranks):
    """Each library's layer, from the CMake file that declares it."""
    libraries = {}
    for base in ("src", "proto"):
        for folder, _, files in os.walk(os.path.join(ROOT, base)):
            if "CMakeLists.txt" not in files:
                continue
            rel = os.path.relpath(folder, os.path.join(ROOT, "src")) if base == "src" else "proto"
            layer = "proto" if base == "proto" else layer_of(rel, ranks)
            with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
                text = f.read()
            for name in re.findall(r"(?:cg_add_library|add_library)\(\s*(cg_\w+)", text):
                libraries[name] = (layer, os.path.relpath(os.path.join(folder, "CMakeLists.txt"), ROOT))
    return libraries


def check_includes(ranks, problems):
    roots = [("src", lambda rel: layer_of(rel, ranks)),
             ("tests/platform", lambda rel: ENGINE_TOP)]
    for base, owner in roots:
        top = os.path.join(ROOT, base)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, top)
                source = owner(rel)
                if source is None:
                    continue
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = include_layer(match.group(1), ranks)
                        if target is not None and ranks[target] > ranks[source]:
                            problems.append(f"{os.path.relpath(path, ROOT)}:{number}: includes \"{match.group(1)}\" "
                                            f"of the layer {target}, which stands above {source}")


def check_links(ranks, problems):
    libraries = library_layers(ranks)
    # The engine's test fixture is the engine's boot seen from the tests.
    libraries.setdefault("cg_test_support", (ENGINE_TOP, "tests/support/CMakeLists.txt"))
    targets = []
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        if "CMakeLists.txt" in files:
            rel = os.path.relpath(folder, os.path.join(ROOT, "src"))
            targets.append((os.path.join(folder, "CMakeLists.txt"), layer_of(rel, ranks)))
    for folder, _, files in os.walk(os.path.join(ROOT, "tests/platform")):
        if "CMakeLists.txt" in files:
            targets.append((os.path.join(folder, "CMakeLists.txt"), ENGINE_TOP))
    for path, source in targets:
        if source is None:
            continue
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for block in re.findall(r"LINKS\s+([^)]*)\)", text) + re.findall(r"target_link_libraries\(\s*\S+([^)]*)\)", text):
            for link in block.split():
                if not link.startswith("cg_") or link == "cg_options":
                    continue
                if link not in libraries:
                    problems.append(f"{os.path.relpath(path, ROOT)}: links {link}, which no layer declares")
                    continue
                target = libraries[link][0]
                if target is not None and ranks[target] > ranks[source]:
                    problems.append(f"{os.path.relpath(path, ROOT)}: links {link} of the layer {target}, "
                                    f"which stands above {source}")


def main():
    ranks = layer_order()
    problems = []
    check_includes(ranks, problems)
    check_links(ranks, problems)
    if problems:
        print("check-layers: a library uses one that stands above it (the order, lowest first: "
              + ", ".join(sorted(ranks, key=ranks.get)) + ")")
        for p in problems:
            print("  " + p)
        return 1
    print(f"check-layers: {len(ranks)} layers, every include and link points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
