#!/usr/bin/env python3
"""Checks the include rules of the source tree.

- Game folders (every folder of src/ except host/ and app/) never reach SDL, Box2D or SQLite
  headers, neither directly nor through the engine headers they include.
- The engine layer (src/host/) never includes game code.

Usage: include_rules.py SRC_DIR      exit status 1 and one line per broken rule
       include_rules.py --self-test  checks the checker on a small made-up tree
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


def check(src):
    src = os.path.abspath(src)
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


def self_test():
    files = {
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
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = check(root)
    expected = [
        "host/core/Bad.h: the engine layer includes game code",
        "player/Player.cpp: a game file reaches <sqlite3.h>",
        "enemies/Enemy.cpp: a game file reaches <box2d/box2d.h> through host/physics/World.h",
        "camera/Cam.cpp: a game file reaches <SDL2/SDL_rect.h>",
        "ui/Menu.cpp: a game file reaches <SDL_ttf.h>",
    ]
    missing = [e for e in expected if not any(p.startswith(e) for p in found)]
    extra = [p for p in found if not any(p.startswith(e) for e in expected)]
    for m in missing:
        print("self-test: not reported: " + m)
    for e in extra:
        print("self-test: wrongly reported: " + e)
    return 1 if missing or extra else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include rule(s) broken (see docs/decisions.md and ARCHITECTURE.md)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
