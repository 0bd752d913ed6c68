#include "app/Program.h"
#include "enemies/Register.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/AssetFolders.h"
#include "app/InputScript.h"
#include "app/Solver.h"
#include "app/OutputGuard.h"
#include "app/TiledTypes.h"
#include "flow/GameSettings.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "flow/MapReload.h"
#include "host/ads/AdMediation.h"
#include "host/ads/AdSettings.h"
#include "host/ads/HouseAdService.h"
#include "host/analytics/Analytics.h"
#include "host/analytics/JsonlAnalyticsSink.h"
#include "host/components/Audio.h"
#include "host/components/HouseAdOverlay.h"
#include "host/components/Keyboard.h"
#include "host/components/LevelMap.h"
#include "host/components/MapPicture.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/FileWrite.h"
#include "host/core/Launch.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"
#include "host/device/Device.h"
#include "host/headless/HeadlessRenderer.h"
#include "host/headless/HeadlessWindow.h"
#include "host/input/Input.h"
#include "host/level/MapLoader.h"
#include "host/ui/UiModule.h"
#include "host/prefs/DataDir.h"
#include "host/prefs/MemoryPrefStore.h"
#include "host/prefs/PrefStore.h"
#include "host/prefs/SqlitePrefStore.h"
#include "host/render/PictureCache.h"
#include "host/sdl/SdlAudio.h"
#include "host/sdl/SdlRenderer.h"
#include "host/sdl/SdlWindow.h"

namespace app {
namespace {

std::string assetsRoot() { return assetFolders().front(); }

// ---- What the command line asked for is checked before anything runs: a start that cannot be
// made, or output that cannot be written, says so and ends with this status.
constexpr int kBadStart = 2;

// Why `path` cannot be written, or "" when it can. Only probes: an existing file keeps its bytes,
// and a file the probe made is removed again.
std::string cannotWrite(const std::string& path) {
  std::error_code ec;
  // Checked first: opening a pipe would wait for a reader for ever.
  if (std::string why = host::outputKindProblem(path); !why.empty()) return why;
  const bool existed = std::filesystem::exists(path, ec);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return std::strerror(errno);
  std::fclose(f);
  if (!existed) std::filesystem::remove(path, ec);
  return "";
}

// The renderer writes the picture under a fresh name beside its target, which is renamed into
// place only once it is whole: a failed write leaves no partial file, and no guessable name in a
// shared folder is ever opened.
bool saveScreenshot(host::Renderer& renderer, const std::string& path, std::string& error) {
  host::ReplacingFile file(path);
  if (!file.open(error)) return false;
  if (!renderer.saveScreenshot(file.path())) {
    error = "the picture could not be made";
    return false;
  }
  return file.commit(error);
}

// --render-map MAP OUT.png: the whole map drawn by the game's renderer (the software one, offscreen,
// so the picture is the same on every machine), then the program ends.
int renderMapPicture(const Options& o) {
  using namespace host;
  std::error_code ec;
  const std::string where = "--render-map " + o.renderMap + ": ";
  std::string file = std::filesystem::is_regular_file(o.renderMap, ec) ? o.renderMap : Resources::findFile(o.renderMap);
  if (file.empty()) {
    Log::error(where + "there is no such map file (not in the working folder nor in the assets)");
    return kBadStart;
  }
  if (std::string why = checkOutputs({{"the picture", o.renderMapOut}}, {{"the map", file}}, {}); !why.empty()) {
    Log::error(where + why);
    return kBadStart;
  }
  if (std::string why = cannotWrite(o.renderMapOut); !why.empty()) {
    Log::error(where + "cannot write the picture " + o.renderMapOut + ": " + why);
    return kBadStart;
  }
  MapData map = MapLoader::load(file);
  if (!map.ok()) {
    for (const std::string& e : map.errors) Log::error(e);
    Log::error(where + "the map cannot be drawn (" + std::to_string(map.errors.size()) + " problem" +
               (map.errors.size() == 1 ? "" : "s") + " above)");
    return kBadStart;
  }
  int width = 0, height = 0;
  if (std::string why = MapPicture::size(map, o.renderScale, width, height); !why.empty()) {
    Log::error(where + why);
    return kBadStart;
  }
  PictureCache pictures(assetsRoot());
  std::unique_ptr<HeadlessRenderer> renderer;
  try {
    renderer = std::make_unique<HeadlessRenderer>(pictures, width, height);
  } catch (const std::exception& e) {
    Log::error(where + "no renderer for a " + std::to_string(width) + "x" + std::to_string(height) + " picture (" +
               e.what() + ")");
    return kBadStart;
  }
  MapPicture::draw(map, *renderer);
  int broken = 0;
  for (PictureId id = 1; id <= pictures.count(); ++id) broken += pictures.broken(id);
  if (broken > 0) {
    // Each was named above; a picture with placeholders in it is not the map.
    Log::error(where + std::to_string(broken) + " picture" + (broken == 1 ? "" : "s") + " of the map could not be read");
    return kBadStart;
  }
  std::string error;
  if (!saveScreenshot(*renderer, o.renderMapOut, error)) {
    Log::error(where + "cannot write the picture " + o.renderMapOut + ": " + error);
    return kBadStart;
  }
  Log::info("map picture " + std::to_string(width) + "x" + std::to_string(height) + " saved to " + o.renderMapOut);
  return 0;
}

// The --map, --level and --scene asked for must exist; "" when they do, else what is missing. A map
// that loads with errors inside it still plays: its loader has reported them.
std::string checkStart(const Options& o) {
  using host::Resources;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!o.mapFile.empty()) {
    // As the level builder finds it: relative to the working folder, absolute, or in the assets.
    std::string file = fs::exists(o.mapFile, ec) ? o.mapFile : Resources::findFile(o.mapFile);
    if (file.empty()) return "--map: there is no map file '" + o.mapFile + "' (not in the working folder nor in the assets)";
    if (fs::is_directory(file, ec)) return "--map: '" + file + "' is a folder, not a map file";
    // Not opened here: a pipe would block the open. The loader refuses what is not a regular file.
    if (!fs::is_regular_file(file, ec)) return "--map: '" + file + "' is not a regular file";
    if (::access(file.c_str(), R_OK) != 0) return "--map: cannot read '" + file + "': " + std::strerror(errno);
    if (!Resources::loadTemplate(o.mapFile)) return "--map: '" + file + "' could not be loaded as a map";
  } else if (o.level > 0) {
    const std::string name = LevelManager::LevelMapName(o.level);
    if (!Resources::loadTemplate(name)) {
      const std::string file = Resources::aliasFile(name);
      if (file.empty())
        return "--level " + std::to_string(o.level) + ": there is no level " + std::to_string(o.level) +
               " (assets/resources.json names no map '" + name + "')";
      return "--level " + std::to_string(o.level) + ": the map of level " + std::to_string(o.level) + " (" + file +
             ") could not be loaded";
    }
  }
  if (!o.scene.empty()) {
    if (host::Project::get().sceneIndex(o.scene) < 0) {
      std::string known;
      for (const auto& name : host::Project::get().scenes()) known += (known.empty() ? "" : ", ") + name;
      return "--scene " + o.scene + ": there is no such scene (the scene list of project.json has " + known + ")";
    }
    if (Resources::findFile("scenes/" + o.scene + ".json").empty())
      return "--scene " + o.scene + ": its file scenes/" + o.scene + ".json is missing";
  }
  return "";
}

// What this run writes, and what it reads that an output must never overwrite.
std::vector<NamedFile> runOutputs(const Options& o) {
  return {{"the trace file", o.traceFile}, {"the input record", o.recordFile}, {"the screenshot", o.screenshotFile}};
}

std::vector<NamedFile> runInputs(const Options& o) {
  using host::Resources;
  std::error_code ec;
  std::vector<NamedFile> inputs{{"the input script", o.inputScript}};
  if (!o.mapFile.empty())
    inputs.push_back({"the map", std::filesystem::exists(o.mapFile, ec) ? o.mapFile : Resources::findFile(o.mapFile)});
  if (o.level > 0)
    if (std::string file = Resources::aliasFile(LevelManager::LevelMapName(o.level)); !file.empty())
      inputs.push_back({"the map of level " + std::to_string(o.level), Resources::findFile(file)});
  return inputs;
}

// Feeds the frame's input: clears last frame's edges, pumps the window's events, applies the
// input script's events that are due, records what the player pressed.
class FrameInput final : public host::EngineModule {
 public:
  FrameInput(host::Input& input, host::Window& window) : input_(input), window_(window) {}

  void setScript(std::vector<InputEvent> events) { script_.setEvents(std::move(events)); }
  InputScriptPlayer& script() { return script_; }
  bool record(const std::string& path) { return recording_ = recorder_.open(path); }
  bool finishRecording(std::string& error) { return recorder_.close(error); }

  void frameStart() override {
    input_.beginFrame();
    if (!window_.pumpEvents(input_)) host::Engine::instance().requestQuit();
    script_.apply(input_, host::Time::unscaledTime());
    if (recording_) recorder_.recordFrame(input_, host::Time::unscaledTime());
  }

 private:
  host::Input& input_;
  host::Window& window_;
  InputScriptPlayer script_;
  InputRecorder recorder_;
  bool recording_ = false;
};

// A step of the start that may end the run: none to go on, else the exit status.
using Outcome = std::optional<int>;

// ---- Data: assets, project settings, component classes, resources. (A fresh start each run,
// so the program can also be run more than once in one process, as the tests do.)
Outcome loadData(const Options& options) {
  using namespace host;
  Engine::reset();
  Resources::clear();
  Trace::clearColumns();
  Project::get().resetToDefaults();
  Resources::setRoots(assetFolders());
  std::string projectFile = Resources::findFile("project.json");
  if (projectFile.empty() || !Project::get().load(projectFile)) {
    Log::error("cannot start without assets/project.json (set RIDGELINE_ASSETS to the assets folder)");
    return 1;
  }
  Resources::loadAliases();
  LevelMapBuilder::install();
  try {
    registerGameComponents();
  } catch (const std::logic_error& e) {  // two classes under one data name
    Log::error(std::string("cannot start: ") + e.what());
    return 1;
  }
  setWatchedObjects(options.watch);  // before the columns: the enemy subsystem adds the watched ones
  registerTraceColumns();
  if (!options.renderMap.empty()) return renderMapPicture(options);
  if (!options.exportTiledTypes.empty()) {
    if (std::string wrong = exportTiledTypes(options.exportTiledTypes); !wrong.empty()) {
      Log::error(wrong);
      return kBadStart;
    }
    return 0;
  }
  SceneManager::install();
  Random::seed(options.seed);
  if (std::string wrong = checkStart(options); !wrong.empty()) {
    Log::error(wrong);
    return kBadStart;
  }
  return std::nullopt;
}

// ---- Platform services: saved progress, device facts, analytics, ads. The data folder's lock
// and the house ads are the run's: the caller keeps them until the end.
Outcome startServices(const Options& options, std::optional<host::DataDirLock>& folderLock,
                      host::HouseAdService*& houseAds) {
  using namespace host;
  Launch& launch = Launch::get();
  std::filesystem::path dataDir = dataDirectory(options.dataDir);
  launch.dataDir = dataDir.string();
  if (std::string wrong = checkOutputs(runOutputs(options), runInputs(options), dataDir); !wrong.empty()) {
    Log::error(wrong);
    return kBadStart;
  }
  // One copy of the game per data folder: a second one would overwrite the first one's progress.
  folderLock.emplace(DataDirLock::acquire(dataDir));
  if (folderLock->takenByAnother()) {
    Log::error("the game is already running with the data folder " + dataDir.string() +
               (folderLock->holder() ? " (process " + std::to_string(folderLock->holder()) + ")" : std::string()) +
               "; close it first, or start this copy with its own folder (--data-dir DIR)");
    return kBadStart;
  }
  // A lock that cannot be taken could hide a second copy: the progress is then only read, never
  // written by two.
  std::string readOnlyBecause;
  if (!folderLock->held()) {
    readOnlyBecause = folderLock->problem();
    Log::warning(readOnlyBecause + "; the saved progress is opened for reading only");
  }
  // A search and the snapshot check copy the running process: copies must not share a store on
  // disk (nor an analytics file), so they keep progress in memory, starting as a new player.
  const bool copiesProcess = options.solve || options.snapshotAt > 0;
  Prefs::install(copiesProcess ? std::make_unique<MemoryPrefStore>() : openPrefStore(dataDir, readOnlyBecause));
  Device::install(std::make_unique<Device>(dataDir));
  Analytics::install(copiesProcess ? nullptr : openAnalyticsSink(dataDir));
  AdSettings adSettings = AdSettings::load(Resources::findFile("ads.json"), dataDir / "ads.json");
  HouseAdOptions adOptions;
  adOptions.seed = options.seed;
  adOptions.headless = options.headless;
  houseAds = &Ads::install(std::make_unique<HouseAdService>(adSettings, adOptions));
  return std::nullopt;
}

// ---- Output files and the input script: each that cannot be written or read ends the start.
Outcome openOutputs(const Options& options, FrameInput& frameInput) {
  using namespace host;
  if (!options.traceFile.empty() && !Trace::open(options.traceFile)) {
    Log::error("cannot write the trace file " + options.traceFile + ": " + cannotWrite(options.traceFile));
    return kBadStart;
  }
  if (!options.screenshotFile.empty())
    if (std::string why = cannotWrite(options.screenshotFile); !why.empty()) {
      Log::error("cannot write the screenshot " + options.screenshotFile + ": " + why);
      return kBadStart;
    }
  if (!options.inputScript.empty()) {
    // A script with a bad line is not played at all: half a script plays a different game.
    std::vector<std::string> errors;
    std::vector<InputEvent> events = loadInputScript(options.inputScript, errors);
    if (!errors.empty()) {
      for (const auto& e : errors) Log::error(e);
      return 2;
    }
    frameInput.setScript(std::move(events));
  }
  if (!options.solve && !options.recordFile.empty() && !frameInput.record(options.recordFile)) {
    Log::error("cannot write the input record " + options.recordFile + ": " + cannotWrite(options.recordFile));
    return kBadStart;
  }
  return std::nullopt;
}

// ---- The first scene: the status to run with (kBadStart when it cannot be loaded).
int startScene(const Options& options) {
  using namespace host;
  Launch& launch = Launch::get();
  const auto& scenes = Project::get().scenes();
  std::string first = !options.scene.empty()                              ? options.scene
                      : (options.level > 0 || !options.mapFile.empty()) ? "Playing"
                      : (scenes.empty() ? "" : scenes[0]);
  // The level scene started by name, without a level chosen, plays the first level.
  if (first == "Playing" && launch.level < 0 && launch.mapFile.empty()) launch.level = 1;
  int status = 0;
  if (first.empty() || !SceneManager::loadSceneNow(first)) {
    Log::error(first.empty() ? std::string("no start scene: the scene list of project.json is empty")
                             : "the start scene '" + first + "' could not be loaded");
    status = kBadStart;
  }
  return status;
}

// ---- The frame loop, until the frames asked for are played, the game quits or the run fails.
struct RunEnd {
  long frame = 0;
  bool shotTaken = false;
  double wall = 0;  // s
  int status = 0;
};
RunEnd runFrames(const Options& options, host::RenderModule& render, host::Renderer* rendererPtr, int status) {
  using namespace host;
  Engine& engine = Engine::instance();
  auto wallStart = std::chrono::steady_clock::now();
  auto last = wallStart;
  const float headlessDt = 1.0f / static_cast<float>(options.fps);
  // A replayed input script advances by fixed steps in the window too, so that what the window
  // shows is exactly the run the level tests play headless (real frame times would drift from it).
  const bool fixedSteps = options.headless || !options.inputScript.empty();
  long frame = 0;
  bool shotTaken = false;
  while (status == 0 && !engine.quitRequested() && !Device::instance().quitRequested() &&
         (options.frames < 0 || frame < options.frames)) {
    float dt = headlessDt;
    if (!options.headless) {
      auto now = std::chrono::steady_clock::now();
      if (!fixedSteps) dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    const bool shoot = !options.screenshotFile.empty() && frame + 1 == options.screenshotFrame;
    if (options.headless) render.setRenderer(shoot ? rendererPtr : nullptr);
    engine.frame(dt);
    ++frame;
    if (AdMediation* ads = Ads::mediation()) ads->update(Time::unscaledDeltaTime());
    if (shoot && rendererPtr) {
      shotTaken = true;
      std::string why;
      if (saveScreenshot(*rendererPtr, options.screenshotFile, why)) {
        Log::info("screenshot of frame " + std::to_string(frame) + " saved to " + options.screenshotFile);
      } else {
        Log::error("cannot write the screenshot " + options.screenshotFile + ": " + why);
        status = kBadStart;
      }
    }
    if (!options.headless) {
      rendererPtr->present();
      // Without vertical sync, keep to the target frame rate instead of spinning.
      auto target = std::chrono::duration<double>(1.0 / std::max(1, Time::targetFrameRate()));
      auto spent = std::chrono::steady_clock::now() - last;
      if (spent < target) std::this_thread::sleep_for(target - spent);
    }
    Trace::writeRow();
    if (frame == options.snapshotAt) snapshotForCheck(options.traceFile);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return {frame, shotTaken, wall, status};
}

// Output that was asked for and not written is a failed run, whatever else went well.
int finishOutputs(const Options& options, FrameInput& frameInput, RunEnd run) {
  using namespace host;
  int status = run.status;
  std::string why;
  if (!Trace::close(&why)) {
    Log::error("cannot write the trace file " + options.traceFile + ": " + why);
    status = kBadStart;
  }
  if (!frameInput.finishRecording(why)) {
    Log::error("cannot write the input record " + options.recordFile + ": " + why);
    status = kBadStart;
  }
  if (!options.screenshotFile.empty() && !run.shotTaken && run.frame > 0) {
    Log::error("no screenshot saved to " + options.screenshotFile + ": the run ended at frame " +
               std::to_string(run.frame) + ", before frame " + std::to_string(options.screenshotFrame));
    status = kBadStart;
  }
  return status;
}

}  // namespace

int runProgram(const Options& options) {
  using namespace host;
  Launch& launch = Launch::get();
  launch.level = options.level;
  launch.mapFile = options.mapFile;
  launch.reloadMap = options.reload;
  flow::MapReload::instance().reset();
  GlobalValue::ResetProcessValues();  // a fresh start each run, as for a new process
  launch.headless = options.headless;
  launch.mute = options.mute;
  launch.touchControls = options.touch;

  if (Outcome end = loadData(options)) return *end;

  std::optional<DataDirLock> folderLock;
  HouseAdService* houseAds = nullptr;
  if (Outcome end = startServices(options, folderLock, houseAds)) return *end;

  // ---- Window (or none), renderer, input, sound.
  // The picture cache outlives the renderer that draws with it.
  PictureCache pictures(assetsRoot());
  // The input outlives the window: closing a gamepad releases its held buttons into it.
  Input input;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  if (!options.headless) {
    try {
      auto sdl = std::make_unique<SdlWindow>();
      renderer = std::make_unique<SdlRenderer>(*sdl, pictures);
      window = std::move(sdl);
    } catch (const std::exception& e) {
      Log::error(std::string("no window could be opened (") + e.what() + "); try --headless");
      return 1;
    }
  } else {
    window = std::make_unique<HeadlessWindow>();
    if (!options.screenshotFile.empty()) renderer = std::make_unique<HeadlessRenderer>(pictures);
  }
  Device::instance().setScreenSize({static_cast<int>(window->pixelSize().x), static_cast<int>(window->pixelSize().y)});
  // Options' full-screen switch acts on the window as F11 does; the saved choice applies at start.
  Device::instance().setFullscreenHook([w = window.get()](bool on) { w->setFullscreen(on); });
  if (GameSettings::Fullscreen()) Device::instance().setFullscreen(true);
  Keyboard::install(&input);
  PhysicsModule physics;
  RenderModule render(options.headless ? nullptr : renderer.get());
  AudioModule audio(openAudio(options.headless || options.mute));
  FrameInput frameInput(input, *window);
  Engine& engine = Engine::instance();
  engine.addModule(&frameInput);
  // A start refused below returns early: the engine must not keep a pointer to this frame's feeder.
  struct TakeOutOnReturn {
    host::EngineModule* module;
    ~TakeOutOnReturn() {
      if (host::Engine* e = host::Engine::ifRunning(); e && module) e->removeModule(module);
    }
  } frameInputOut{&frameInput};
  UiModule ui;  // after the input feeder, so touches reach widgets in the frame they happen
  HouseAdOverlay adOverlay(*houseAds);

  if (Outcome end = openOutputs(options, frameInput)) return *end;

  int status = startScene(options);

  // ---- A search instead of play: it plays the frames itself, as the loop below would.
  if (status == 0 && options.solve) {
    if (std::string why = cannotWrite(options.recordFile); !why.empty()) {
      Log::error("cannot write the input record " + options.recordFile + ": " + why);
      status = kBadStart;
    } else {
      SolveSettings solve;
      solve.goal = options.solveGoal == "scrolls" ? SolveSettings::Goal::Scrolls : SolveSettings::Goal::Finish;
      solve.budgetSeconds = options.solveBudget;
      solve.memoryMegabytes = options.solveMemory;
      solve.scriptFile = options.recordFile;
      solve.fps = options.fps;
      solve.actionFrames = options.solveStep;
      const float dt = 1.0f / static_cast<float>(options.fps);
      status = solveLevel(solve, frameInput.script(), [&engine, dt] {
        engine.frame(dt);
        if (AdMediation* ads = Ads::mediation()) ads->update(Time::unscaledDeltaTime());
      });
    }
    engine.removeModule(&frameInput);
    frameInputOut.module = nullptr;
    Engine::reset();
    Keyboard::install(nullptr);
    return status;
  }

  const RunEnd run = runFrames(options, render, renderer.get(), status);
  status = finishOutputs(options, frameInput, run);
  engine.removeModule(&frameInput);
  frameInputOut.module = nullptr;
  Engine::reset();
  Keyboard::install(nullptr);
  Device::instance().setFullscreenHook(nullptr);  // the window goes with this run
  std::printf("frames=%ld wall=%.3fs\n", run.frame, run.wall);
  return status;
}

}  // namespace app
