#!/usr/bin/env python3
"""The desktop install: `cmake --install` into a fresh prefix, moved elsewhere afterwards, gives a
program that starts headless from there with the assets of its own prefix and its saves in the
data folder it is given, a desktop entry and AppStream metadata that pass their validators
(without network), the icons and the manual page.

    install_test.py BUILD_DIR
"""
import os, shutil, subprocess, sys, tempfile

APP_ID = "org.ridgeline.Ridgeline"
ICON_SIZES = [48, 64, 128, 256, 512]

def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)

def main():
    build = os.path.abspath(sys.argv[1])
    failures = []
    def check(ok, what):
        if not ok:
            failures.append(what)
    with tempfile.TemporaryDirectory(prefix="ridgeline-install-") as tmp:
        first = os.path.join(tmp, "first")
        done = run(["cmake", "--install", build, "--prefix", first])
        if done.returncode != 0:
            print("cmake --install failed:\n" + done.stdout + done.stderr)
            return 1
        # Wherever the prefix ends up: the copy must not depend on where it was installed.
        prefix = os.path.join(tmp, "moved", "games")
        shutil.move(first, prefix)
        share = os.path.join(prefix, "share")
        for path in ["bin/ridgeline", "share/ridgeline/assets/project.json",
                     "share/ridgeline/assets/audio/sfx/jump.wav",  # a generated sound
                     "share/applications/%s.desktop" % APP_ID, "share/metainfo/%s.metainfo.xml" % APP_ID,
                     "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID, "share/man/man6/ridgeline.6"] + \
                    ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES]:
            check(os.path.isfile(os.path.join(prefix, path)), "not installed: " + path)
        for s in ICON_SIZES:
            png = os.path.join(share, "icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID))
            if os.path.isfile(png):
                with open(png, "rb") as f:
                    head = f.read(24)
                size = (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big"))
                check(head[:8] == b"\x89PNG\r\n\x1a\n" and size == (s, s), "icon %d is %s" % (s, size))

        desktop = run(["desktop-file-validate", os.path.join(share, "applications", APP_ID + ".desktop")])
        check(desktop.returncode == 0 and not desktop.stdout.strip(), "desktop-file-validate: " + desktop.stdout + desktop.stderr)
        meta = run(["appstreamcli", "validate", "--no-net", "--pedantic",
                    os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")])
        check(meta.returncode == 0, "appstreamcli validate: " + meta.stdout + meta.stderr)
        man = run(["groff", "-man", "-ww", "-Tutf8", "-P", "-cbou", os.path.join(share, "man/man6/ridgeline.6")])
        check(man.returncode == 0 and "export-tiled-types" in man.stdout and not man.stderr.strip(),
              "the manual page: " + man.stderr)

        # Started from elsewhere, with no hint where the assets are: it reads its own prefix's.
        # A map that only the installed copy has proves which assets it found.
        env = {k: v for k, v in os.environ.items() if k != "RIDGELINE_ASSETS"}
        env.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
        assets = os.path.join(share, "ridgeline", "assets")
        shutil.copy(os.path.join(assets, "levels/test/movement.tmj"), os.path.join(assets, "levels/test/installed-only.tmj"))
        elsewhere = os.path.join(tmp, "elsewhere")
        os.makedirs(elsewhere)
        exe = os.path.join(prefix, "bin", "ridgeline")
        version = run([exe, "--version"], cwd=elsewhere, env=env)
        check(version.returncode == 0 and version.stdout.startswith("ridgeline "), "--version: " + version.stdout + version.stderr)
        picture = run([exe, "--render-map", "levels/test/installed-only.tmj", "map.png"], cwd=elsewhere, env=env)
        check(picture.returncode == 0 and os.path.isfile(os.path.join(elsewhere, "map.png")),
              "the installed assets were not used: " + picture.stderr[-2000:])
        data = os.path.join(tmp, "data")
        play = run([exe, "--headless", "--level", "1", "--frames", "120", "--data-dir", data], cwd=elsewhere, env=env)
        check(play.returncode == 0 and "frames=120" in play.stdout + play.stderr, "headless start: " + play.stderr[-2000:])
        check(os.path.isfile(os.path.join(data, "prefs.sqlite")), "no saved progress in the data folder")
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())
