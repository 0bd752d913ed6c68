#!/usr/bin/env python3
"""Checks the include rules of the source tree.

- Game folders (every folder of src/ except host/ and app/) never reach SDL, Box2D or SQLite
  headers, neither directly nor through the engine headers they include.
- The engine layer (src/host/) never includes game code.
- The game folders are layers: a file includes only its own folder and folders below it, in the
  order pictured at the top of docs/engine.md. Folders on one line are neighbours and include
  neither each other. A folder of src/ that the picture does not place is an error; a folder the
  picture names that does not exist yet is fine.

Usage: include_rules.py SRC_DIR [ORDER_FILE]   exit status 1 and one line per broken rule
                                               (ORDER_FILE: SRC_DIR/../docs/engine.md)
       include_rules.py --self-test            checks the checker on a small made-up tree
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# Library headers the game must not see: SDL (and its add-ons), Box2D, SQLite.
FORBIDDEN = re.compile(r'^(SDL2?/|SDL[_.]|SDL$|box2d/|sqlite3)')
ENGINE_FOLDERS = {"host", "app"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def source_files(src):
    for folder, _, files in os.walk(src):
        for f in files:
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, f)


def top_folder(src, path):
    return os.path.relpath(path, src).split(os.sep)[0]


def includes_of(path):
    # Comment lines are not includes; strip // comments line by line and /* */ blocks.
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    text = re.sub(r"//[^\n]*", "", text)
    return INCLUDE.findall(text)


def resolve(src, including, name):
    for base in (os.path.dirname(including), src):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


ORDER_HEADING = "## The game folders are layers"
FOLDER_WORD = re.compile(r"^([a-z][a-z0-9_]*)/$")


def read_order(order_file):
    """The folders' layers from the picture under ORDER_HEADING: {folder: rank}, rank 0 at the
    bottom; or a text saying why there is none."""
    try:
        with open(order_file, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        return f"{order_file}: cannot read the order of folders ({e.strerror})"
    try:
        start = next(i for i, l in enumerate(lines) if l.strip() == ORDER_HEADING)
        fence = next(i for i in range(start + 1, len(lines)) if lines[i].startswith("```"))
        end = next(i for i in range(fence + 1, len(lines)) if lines[i].startswith("```"))
    except StopIteration:
        return f"{order_file}: no picture of the folders' order under \"{ORDER_HEADING}\""
    layers = []
    for line in lines[fence + 1:end]:
        folders = []
        for word in line.split():
            m = FOLDER_WORD.match(word)
            if not m:
                break  # the rest of the line describes the layer
            folders.append(m.group(1))
        if folders:
            layers.append(folders)
    rank = {}
    for i, folders in enumerate(reversed(layers)):
        for folder in folders:
            if folder in rank:
                return f"{order_file}: {folder}/ is placed twice in the order of folders"
            rank[folder] = i
    if not rank:
        return f"{order_file}: the picture under \"{ORDER_HEADING}\" names no folders"
    return rank


def check(src, order_file=None):
    src = os.path.abspath(src)
    order_file = order_file or os.path.join(os.path.dirname(src), "docs", "engine.md")
    order_name = os.path.relpath(order_file, os.path.dirname(src))
    graph = {}  # file -> ([(kind, name, resolved path or None)])
    for path in source_files(src):
        graph[path] = [(kind, name, resolve(src, path, name) if kind == '"' else None)
                       for kind, name in includes_of(path)]

    problems = []
    for path, incs in sorted(graph.items()):
        rel = os.path.relpath(path, src)
        if top_folder(src, path) == "host":
            for kind, name, target in incs:
                if target and top_folder(src, target) != "host":
                    problems.append(f"{rel}: the engine layer includes game code \"{name}\"")

    # Layers: every folder of src/ has its place, and includes reach only down.
    rank = read_order(order_file)
    if isinstance(rank, str):
        problems.append(rank)
    else:
        folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
        for d in folders:
            if d not in rank:
                problems.append(f"src/{d}/ has no place in the order of folders: add it to the picture "
                                f"under \"{ORDER_HEADING}\" in {order_name}")
        for path, incs in sorted(graph.items()):
            here = top_folder(src, path)
            if here not in rank or here == "host" or os.path.dirname(path) == src:
                continue  # the engine layer has its own rule above
            for kind, name, target in incs:
                there = top_folder(src, target) if target else None
                if there is None or there == here or there not in rank or os.path.dirname(target) == src:
                    continue
                if rank[there] >= rank[here]:
                    where = "beside" if rank[there] == rank[here] else "above"
                    problems.append(f"{os.path.relpath(path, src)}: includes \"{name}\", but {there}/ is {where} "
                                    f"{here}/ in the order of folders ({order_name}): a folder includes only "
                                    f"folders below it")

    # Game files: walk the quoted includes depth first and report the chain to a library header.
    for path in sorted(graph):
        if top_folder(src, path) in ENGINE_FOLDERS:
            continue
        seen = {path}
        reported = set()  # one chain per library header is enough
        stack = [(path, [os.path.relpath(path, src)])]
        while stack:
            here, chain = stack.pop()
            for kind, name, target in graph.get(here, []):
                if (kind == "<" or target is None) and FORBIDDEN.match(name):
                    if name in reported:
                        continue
                    reported.add(name)
                    via = " -> ".join(chain[1:])
                    problems.append(f"{chain[0]}: a game file reaches <{name}>" + (f" through {via}" if via else ""))
                elif target and target not in seen:
                    seen.add(target)
                    stack.append((target, chain + [os.path.relpath(target, src)]))
    return problems


SELF_TEST_ORDER = """# Engine

## The game folders are layers

```
app/                 the program
  |
bosses/  story/      (neither exists yet)
  |
camera/  enemies/
  |
player/  ui/
  |
common/              shared contracts
  |
host/                the engine layer
```
"""


def self_test():
    files = {
        "../docs/engine.md": SELF_TEST_ORDER,
        "host/physics/World.h": "#include <box2d/box2d.h>\n",
        "host/physics/Queries.h": "// the queries\n#include <vector>\n",
        "host/core/Bad.h": '#include "player/Player.h"\n',
        "player/Player.h": '#include "host/physics/Queries.h"\n// #include <SDL.h>\n',
        "player/Player.cpp": '#include "player/Player.h"\n#include <sqlite3.h>\n',
        "enemies/Enemy.cpp": '#include "host/physics/World.h"\n',
        "camera/Cam.cpp": "#include <SDL2/SDL_rect.h>\n",
        "ui/Menu.cpp": '#include "SDL_ttf.h"\n',
        "ui/Ok.cpp": '#include "ui/Menu.h"\n#include "host/physics/Queries.h"\n',
        "ui/Menu.h": "#include <string>\n",
        "app/Main.cpp": "#include <SDL.h>\n",
        "app/Registry.cpp": '#include "player/Player.h"\n#include "ui/Menu.h"\n',
        "common/IThing.h": "#include <string>\n",
        "ui/Up.cpp": '#include "common/IThing.h"\n#include "app/Main.h"\n',
        "player/Side.cpp": '#include "common/IThing.h"\n#include "ui/Menu.h"\n',
        "common/Planted.cpp": '#include "player/Player.h"\n',
        "app/Main.h": "\n",
        "shop/Shop.cpp": '#include "common/IThing.h"\n',
    }
    with tempfile.TemporaryDirectory() as top:
        root = os.path.join(top, "src")
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = check(root)
        # Without the picture, nothing passes.
        os.remove(os.path.join(top, "docs", "engine.md"))
        unordered = check(root)
    expected = [
        "host/core/Bad.h: the engine layer includes game code",
        "player/Player.cpp: a game file reaches <sqlite3.h>",
        "enemies/Enemy.cpp: a game file reaches <box2d/box2d.h> through host/physics/World.h",
        "camera/Cam.cpp: a game file reaches <SDL2/SDL_rect.h>",
        "ui/Menu.cpp: a game file reaches <SDL_ttf.h>",
        "ui/Up.cpp: includes \"app/Main.h\", but app/ is above ui/ in the order of folders (docs/engine.md)",
        "player/Side.cpp: includes \"ui/Menu.h\", but ui/ is beside player/",
        "common/Planted.cpp: includes \"player/Player.h\", but player/ is above common/",
        "src/shop/ has no place in the order of folders",
    ]
    missing = [e for e in expected if not any(p.startswith(e) for p in found)]
    extra = [p for p in found if not any(p.startswith(e) for e in expected)]
    for m in missing:
        print("self-test: not reported: " + m)
    for e in extra:
        print("self-test: wrongly reported: " + e)
    if not any("cannot read the order of folders" in p for p in unordered):
        print("self-test: a missing order of folders is not reported")
        missing.append("order")
    return 1 if missing or extra else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) not in (2, 3) or not os.path.isdir(argv[1]):
        print(__doc__)
        return 2
    problems = check(argv[1], argv[2] if len(argv) == 3 else None)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include rule(s) broken (the rules: docs/engine.md, \"{ORDER_HEADING[3:]}\", "
              f"and docs/decisions.md, \"Include rules\")")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
