#include "app/Options.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

namespace app {
namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}
// Flags that cannot both be meant: one would silently win over the other.
std::string contradiction(const Options& o) {
  const std::pair<const char*, bool> given[] = {
      {"--level", o.level > 0},         {"--map", !o.mapFile.empty()},
      {"--scene", !o.scene.empty()},    {"--render-map", !o.renderMap.empty()},
      {"--input", !o.inputScript.empty()}, {"--trace", !o.traceFile.empty()},
      {"--record", !o.recordFile.empty()}, {"--screenshot", !o.screenshotFile.empty()},
  };
  auto has = [&](std::string_view flag) {
    for (const auto& [name, set] : given)
      if (flag == name) return set;
    return false;
  };
  // What to start: one of --level, --map, --scene; --render-map draws a map and plays nothing, so
  // none of the flags of a run go with it.
  const std::pair<const char*, const char*> clashes[] = {
      {"--level", "--map"},       {"--scene", "--level"},      {"--scene", "--map"},
      {"--render-map", "--input"}, {"--render-map", "--trace"}, {"--render-map", "--level"},
      {"--render-map", "--map"},   {"--render-map", "--scene"}, {"--render-map", "--record"},
      {"--render-map", "--screenshot"},
  };
  for (const auto& [first, second] : clashes)
    if (has(first) && has(second)) return std::string(first) + " and " + second + " cannot be used together";
  return "";
}

}  // namespace

const char* usageText() {
  return "usage: ridgeline [options]\n"
         "  --level N            start straight in level N\n"
         "  --map FILE           play any Tiled map (.tmj) as a test level\n"
         "  --reload             with --map: rebuild the level when the map file is saved\n"
         "                       (or when F5 is pressed), keeping the hero where it stands\n"
         "  --render-map MAP OUT.png\n"
         "                       draw the whole map as the game does into OUT.png, then quit\n"
         "  --scale S            with --render-map: S times the map's own pixels (default 1)\n"
         "  --scene NAME         start in another scene of the scene list (e.g. Demo)\n"
         "  --headless           no window; frames advance by a fixed 1/60 s\n"
         "  --fps N              frame rate of fixed steps (headless or --input; default 60)\n"
         "  --frames N           stop after N frames (prints frames=N and the wall time)\n"
         "  --input FILE         replay an input script: lines '<seconds> <down|up> <key>' or\n"
         "                       '<seconds> <down|up> Pointer <x> <y>' (see README); in the\n"
         "                       window too, frames then advance by the fixed --fps step\n"
         "  --record FILE        write the keys, buttons and touches played as an input script\n"
         "  --trace FILE         write a CSV row of game values per frame\n"
         "  --watch NAME         trace NAME.x, NAME.y, NAME.health, NAME.state of a level object\n"
         "  --screenshot FILE    save a PNG of frame --at-frame N (also headless)\n"
         "  --at-frame N         the frame for --screenshot (default 1, at most --frames)\n"
         "  --data-dir DIR       keep saved progress, settings and logs in DIR\n"
         "  --seed N             seed of the game's random numbers (default 1)\n"
         "  --mute               no sound\n"
         "  --touch              keep the on-screen touch controls shown\n"
         "  --solve              with --level or --map: find a way to the finish by searching,\n"
         "                       write it as an input script to --record FILE (headless)\n"
         "  --solve-goal G       finish (default) or scrolls (take all three on the way)\n"
         "  --solve-budget S     seconds the search may take (default 600)\n"
         "  --solve-memory MB    memory its parked states may take (default 2048)\n"
         "  --solve-step N       frames each searched action lasts (default 10; fewer: finer\n"
         "                       timing, as a runner level may need, and a slower search)\n"
         "  --snapshot-at N      copy the running game at frame N; the copy writes the rest of\n"
         "                       the trace to <trace>.copy (checks that a copy plays on exactly)\n"
         "  --export-tiled-types DIR\n"
         "                       write the level editor's project file and object types (the\n"
         "                       prefabs with their fields and defaults) into DIR, then quit\n"
         "  --version            the game's version\n"
         "  --help               this text\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      if (out.empty()) {
        error = a + " needs a value, not an empty one";
        return false;
      }
      return true;
    };
    auto number = [&](auto& out) {
      std::string text;
      if (!value(text)) return false;
      if (!parseNumber(text, out)) {
        error = a + ": '" + text + "' is not a whole number";
        return false;
      }
      return true;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--mute") o.mute = true;
    else if (a == "--touch") o.touch = true;
    else if (a == "--reload") o.reload = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--fps") { if (!number(o.fps)) return false; if (o.fps < 1 || o.fps > 1000) { error = "--fps must be 1 to 1000"; return false; } }
    else if (a == "--frames") { if (!number(o.frames)) return false; if (o.frames < 0) { error = "--frames must not be negative"; return false; } }
    else if (a == "--input") { if (!value(o.inputScript)) return false; }
    else if (a == "--record") { if (!value(o.recordFile)) return false; }
    else if (a == "--trace") { if (!value(o.traceFile)) return false; }
    else if (a == "--watch") { std::string name; if (!value(name)) return false; o.watch.push_back(name); }
    else if (a == "--screenshot") { if (!value(o.screenshotFile)) return false; }
    else if (a == "--at-frame") { if (!number(o.screenshotFrame)) return false; if (o.screenshotFrame < 1) { error = "--at-frame must be 1 or more"; return false; } }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
    else if (a == "--seed") { if (!number(o.seed)) return false; o.seedGiven = true; }
    else if (a == "--level") { if (!number(o.level)) return false; if (o.level < 1) { error = "--level must be 1 or more"; return false; } }
    else if (a == "--map") { if (!value(o.mapFile)) return false; }
    else if (a == "--render-map") { if (!value(o.renderMap) || !value(o.renderMapOut)) return false; }
    else if (a == "--scale") {
      std::string text;
      if (!value(text)) return false;
      if (!parseNumber(text, o.renderScale) || !(o.renderScale > 0) || o.renderScale > 64) {
        error = "--scale: '" + text + "' is not a number above 0 and up to 64";
        return false;
      }
      o.renderScaleGiven = true;
    }
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--solve") o.solve = true;
    else if (a == "--solve-goal") {
      if (!value(o.solveGoal)) return false;
      if (o.solveGoal != "finish" && o.solveGoal != "scrolls") {
        error = "--solve-goal: '" + o.solveGoal + "' is neither finish nor scrolls";
        return false;
      }
    }
    else if (a == "--solve-budget" || a == "--solve-memory") {
      std::string text;
      if (!value(text)) return false;
      double v = 0;
      if (!parseNumber(text, v) || !(v > 0) || v > 1e7) {
        error = a + ": '" + text + "' is not a number above 0";
        return false;
      }
      (a == "--solve-budget" ? o.solveBudget : o.solveMemory) = v;
    }
    else if (a == "--solve-step") { if (!number(o.solveStep)) return false; if (o.solveStep < 1 || o.solveStep > 120) { error = "--solve-step must be 1 to 120 frames"; return false; } }
    else if (a == "--snapshot-at") { if (!number(o.snapshotAt)) return false; if (o.snapshotAt < 1) { error = "--snapshot-at must be 1 or more"; return false; } }
    else if (a == "--version") o.version = true;
    else if (a == "--export-tiled-types") { if (!value(o.exportTiledTypes)) return false; }
    else { error = "unknown argument '" + a + "'"; return false; }
  }
  if (std::string clash = contradiction(o); !clash.empty()) {
    error = clash;
    return false;
  }
  if (o.solve && (o.level < 0) == o.mapFile.empty()) {
    error = "--solve needs one of --level N or --map FILE";
    return false;
  }
  if (o.solve && o.recordFile.empty()) {
    error = "--solve needs --record FILE, where the script it finds goes";
    return false;
  }
  if (o.solve && !o.inputScript.empty()) {
    error = "--solve and --input cannot go together: the search plays the input itself";
    return false;
  }
  if (o.snapshotAt > 0 && o.traceFile.empty()) {
    error = "--snapshot-at needs --trace FILE (the copy's trace goes beside it)";
    return false;
  }
  if (o.solve) o.headless = true;
  if (o.renderScaleGiven && o.renderMap.empty()) {
    error = "--scale needs --render-map MAP OUT.png";
    return false;
  }
  if (o.reload && o.mapFile.empty()) {
    error = "--reload needs --map FILE (it watches that file)";
    return false;
  }
  // A picture that could never be taken is an error, not a silent run without it.
  if (o.screenshotFile.empty() && o.screenshotFrame > 0) {
    error = "--at-frame needs --screenshot FILE";
    return false;
  }
  if (!o.screenshotFile.empty() && o.screenshotFrame < 0) o.screenshotFrame = 1;
  if (!o.screenshotFile.empty() && o.frames >= 0 && o.screenshotFrame > o.frames) {
    error = "--at-frame " + std::to_string(o.screenshotFrame) + " is after the last frame (--frames " +
            std::to_string(o.frames) + ")";
    return false;
  }
  return true;
}

}  // namespace app
