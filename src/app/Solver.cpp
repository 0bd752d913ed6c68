#include "app/Solver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "level/ScrollItem.h"
#include "player/Player.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// ---- The actions: keys held for a few frames. A tapped key is pressed anew at the action's start
// (let go first for a frame when it is already down), so that a jump action in the air is an air
// jump and a dash action a new dash; held keys go on from the last action without a new press.
enum KeyBit : unsigned { kRight = 1, kLeft = 2, kUp = 4, kDash = 8, kStrike = 16, kDown = 32, kDart = 64 };
constexpr std::array<const char*, 7> kKeyNames = {"Right", "Left", "Up", "Left Shift", "J", "Down", "K"};

struct Action {
  const char* name;
  unsigned hold;
  unsigned tap;
};
constexpr std::array<Action, 12> kActions = {{
    {"run right", kRight, 0},
    {"run left", kLeft, 0},
    {"jump right", kRight, kUp},
    {"hold jump right", kRight | kUp, 0},
    {"jump left", kLeft, kUp},
    {"hold jump left", kLeft | kUp, 0},
    {"jump", 0, kUp},
    {"dash right", kRight, kDash},
    {"dart right", kRight, kDart},
    {"strike right", kRight, kStrike},
    {"wait", 0, 0},
    {"drop", kDown, 0},
}};
int actionFrames = 10;  // frames an action lasts (--solve-step); 10 is a sixth of a second at 60

// ---- What a state of the search knows of its run, inherited by every copy made from it.
struct RunState {
  unsigned held = 0;   // keys down now
  double damage = 0;   // health lost over the run
  int lastHealth = -1;
  int startLives = -1;
  long frames = 0;     // frames played since the level started
  bool died = false;
};
RunState run;

struct Report {
  long id = -1;
  double x = 0, y = 0;
  int state = 0;
  bool died = false;
  double damage = 0;
  int scrolls = 0;
  double checkpointX = 0, checkpointY = 0;
  long frames = 0;
  long pid = 0;
  double scrollDistance = 0;  // to the nearest scroll still in the level (0 when none is left)
};

::Player* hero() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Player.get() : nullptr;
}

Report observe(long id) {
  Report r;
  r.id = id;
  if (::Player* p = hero()) {
    r.x = p->transform().position().x;
    r.y = p->transform().position().y;
  }
  if (GameManager* gm = GameManager::Instance.get()) {
    r.state = static_cast<int>(gm->State);
    r.checkpointX = gm->currentCheckpoint.x;
    r.checkpointY = gm->currentCheckpoint.y;
  }
  r.died = run.died;
  r.damage = run.damage;
  r.scrolls = GlobalValue::Scroll();
  r.frames = run.frames;
  r.pid = getpid();
  std::vector<ScrollItem*> scrolls;
  host::Engine::instance().findObjectsOfType(scrolls);
  double nearest = 0;
  for (ScrollItem* s : scrolls) {
    const double d = std::hypot(s->transform().position().x - r.x, s->transform().position().y - r.y);
    nearest = nearest == 0 ? d : std::min(nearest, d);
  }
  r.scrollDistance = nearest;
  return r;
}

// The bookkeeping after each frame: health lost, a death, a life spent.
void noteFrame() {
  ++run.frames;
  ::Player* p = hero();
  if (!p) return;
  const int health = p->Health();
  if (run.lastHealth >= 0 && health < run.lastHealth) run.damage += run.lastHealth - health;
  run.lastHealth = health;
  if (p->isDead || GlobalValue::SaveLives() < run.startLives) run.died = true;
  GameManager* gm = GameManager::Instance.get();
  if (gm && (gm->State == GameState::Dead || gm->State == GameState::Waiting)) run.died = true;
}

// ---- Playing: every key change goes into the script player, so the script written later is
// exactly what was played, and the frames run as the program's own loop runs them.
class Pilot {
 public:
  Pilot(InputScriptPlayer& script, std::function<void()> step, double fps)
      : script_(script), step_(std::move(step)), dt_(1.0 / fps) {}

  void key(unsigned bit, bool down) {
    for (size_t k = 0; k < kKeyNames.size(); ++k)
      if (bit == (1u << k)) {
        // Half a frame after the clock of the frame just played: the next frame applies it.
        script_.append({host::Time::unscaledTime() + dt_ * 0.5, down, kKeyNames[k], -1, {}});
      }
    run.held = down ? (run.held | bit) : (run.held & ~bit);
  }
  void frame() {
    step_();
    noteFrame();
  }
  void play(const Action& a) {
    const unsigned want = a.hold | a.tap;
    unsigned reTap = 0;
    for (unsigned bit = 1; bit <= kDart; bit <<= 1) {
      const bool isDown = run.held & bit;
      if ((a.tap & bit) && isDown) {
        key(bit, false);  // let go for a frame, then press anew
        reTap |= bit;
      } else if ((want & bit) && !isDown) {
        key(bit, true);
      } else if (!(want & bit) && isDown) {
        key(bit, false);
      }
    }
    for (int f = 0; f < actionFrames && !run.died; ++f) {
      frame();
      if (f == 0)
        for (unsigned bit = 1; bit <= kDart; bit <<= 1)
          if (reTap & bit) key(bit, true);
    }
  }

 private:
  InputScriptPlayer& script_;
  std::function<void()> step_;
  double dt_;
};

bool writeScript(const std::vector<InputEvent>& events, const std::string& path, const std::string& comment) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# %s\n", comment.c_str());
  for (const InputEvent& e : events) std::fprintf(f, "%.4f %s %s\n", e.time, e.down ? "down" : "up", e.key.c_str());
  return std::fclose(f) == 0;
}

// ---- The parked copies. Each waits on a named pipe of its own for one command: expand (make a
// copy per action, play it, report, then end), write (its script, then end) or quit.
struct Channel {
  std::string dir;
  int results = -1;  // every copy reports one line here; short lines are written whole
};
Channel channel;

std::string pipePath(long id) { return channel.dir + "/" + std::to_string(id); }

void report(const Report& r) {
  char line[256];
  const int n = std::snprintf(line, sizeof line, "%ld %.4f %.4f %d %d %.1f %d %.4f %.4f %ld %ld %.4f\n", r.id, r.x, r.y,
                              r.state, r.died ? 1 : 0, r.damage, r.scrolls, r.checkpointX, r.checkpointY, r.frames,
                              r.pid, r.scrollDistance);
  if (n > 0) (void)!write(channel.results, line, static_cast<size_t>(n));
}

[[noreturn]] void serve(long id, Pilot& player, InputScriptPlayer& script);

// A copy of this process plays `action` on, reports, and waits for its command.
void spawn(long id, int action, Pilot& player, InputScriptPlayer& script) {
  std::fflush(nullptr);  // a copy must not write what this process buffered
  const pid_t pid = fork();
  if (pid != 0) return;  // the parent goes on (or, on a failed fork, the copy is missing: reported as dead)
  player.play(kActions[static_cast<size_t>(action)]);
  mkfifo(pipePath(id).c_str(), 0600);
  report(observe(id));
  serve(id, player, script);
}

void serve(long id, Pilot& player, InputScriptPlayer& script) {
  const int fd = open(pipePath(id).c_str(), O_RDONLY);
  std::string command;
  char buffer[4096];
  for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) command.append(buffer, static_cast<size_t>(n));
  if (fd >= 0) close(fd);
  std::istringstream in(command);
  char what = 'Q';
  in >> what;
  if (what == 'E' || what == 'K') {
    for (int action; in >> action;) {
      long child = 0;
      in >> child;
      spawn(child, action, player, script);
    }
    // 'K' expands and keeps this state parked: the furthest state so far must outlive its
    // expansion, to be written out if nothing gets further.
    if (what == 'K') {
      mkfifo(pipePath(id).c_str(), 0600);
      Report r = observe(id);
      report(r);
      serve(id, player, script);
    }
  } else if (what == 'W') {
    std::string path, rest;
    in >> std::ws;
    std::getline(in, path);
    const bool ok = writeScript(script.events(), path, "found by ridgeline --solve");
    Report r = observe(id);
    r.state = ok ? r.state : -1;
    report(r);
  }
  _exit(0);
}

// ---- The search, run by the original process: it plays nothing once the first copy is parked.
struct Node {
  Report r;
  long parent = -1;
  int action = -1;
  double score = 0;
};

// Reports waiting in the pipe are read into `pending` while a command waits for its reader, so a
// copy blocked on a full report pipe can never hold the search up.
std::string pending;
void drainReports() {
  char buffer[1 << 14];
  for (;;) {
    pollfd p{channel.results, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    const ssize_t n = read(channel.results, buffer, sizeof buffer);
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
  }
}

// Gives a parked copy its one command. A copy that never opens its pipe (it died) is given up
// after a few seconds.
bool send(long id, const std::string& command) {
  const std::string path = pipePath(id);
  int fd = -1;
  for (int tries = 0; tries < 5000; ++tries) {
    fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0 || errno != ENXIO) break;  // ENXIO: the copy has not opened its end yet
    drainReports();
    usleep(1000);
  }
  if (fd < 0) {
    unlink(path.c_str());
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool ok = write(fd, command.data(), command.size()) == static_cast<ssize_t>(command.size());
  close(fd);
  unlink(path.c_str());
  return ok;
}

// Reads reports until every id in `want` has answered or `seconds` pass without a line.
std::map<long, Report> collect(const std::vector<long>& want, double seconds) {
  std::map<long, Report> got;
  char buffer[1 << 14];
  for (;;) {
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      std::istringstream line(pending.substr(0, nl));
      pending.erase(0, nl + 1);
      Report r;
      int died = 0;
      line >> r.id >> r.x >> r.y >> r.state >> died >> r.damage >> r.scrolls >> r.checkpointX >> r.checkpointY >> r.frames >>
          r.pid >> r.scrollDistance;
      r.died = died != 0;
      if (line) got[r.id] = r;
    }
    size_t answered = 0;
    for (long id : want) answered += got.count(id);
    if (answered >= want.size()) break;
    pollfd p{channel.results, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) break;
    const ssize_t n = read(channel.results, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// The copies' own memory, in megabytes: what a copy wrote after it was made.
double privateMegabytes(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "Private_Dirty:", 14) == 0) kb = std::atof(line + 14);
  std::fclose(f);
  return kb / 1024;
}

struct ScrollSpot {
  double x, y;
};

class Search {
 public:
  Search(const SolveSettings& s, std::vector<ScrollSpot> scrolls) : s_(s), scrolls_(std::move(scrolls)) {}

  bool goalReached(const Report& r) const {
    if (r.state != static_cast<int>(GameState::Finish) || r.died) return false;
    return s_.goal == SolveSettings::Goal::Finish || r.scrolls >= static_cast<int>(scrolls_.size());
  }

  // Progress toward the goal: along the level, up it a little, with the scrolls first when they
  // are the goal; damage and time cost a little.
  double score(const Report& r) const {
    double s = r.x + 0.35 * r.y - 0.01 * r.damage - 0.001 * static_cast<double>(r.frames);
    if (s_.goal == SolveSettings::Goal::Scrolls && r.scrollDistance > 0) {
      // Each scroll taken is worth more than any way along the level; the nearest one left pulls.
      s = -2 * r.scrollDistance - 0.001 * static_cast<double>(r.frames);
    }
    if (s_.goal == SolveSettings::Goal::Scrolls) s += 1000.0 * r.scrolls;
    return s;
  }

  static long bucket(const Report& r) {
    const long bx = static_cast<long>(std::floor(r.x / 0.75)), by = static_cast<long>(std::floor(r.y / 0.75));
    return (bx * 100003 + by) * 8 + r.scrolls;
  }

  // Picks the next beam from this step's states: the best of each place, places seen less often first.
  std::vector<long> choose(const std::vector<Node*>& candidates, size_t width) {
    std::map<long, Node*> best;
    for (Node* n : candidates) {
      if (n->r.died) continue;
      Node*& b = best[bucket(n->r)];
      if (!b || n->score > b->score) b = n;
    }
    std::vector<Node*> ranked;
    for (auto& [key, n] : best) ranked.push_back(n);
    auto value = [&](const Node* n) { return n->score - 0.6 * visits_[bucket(n->r)]; };
    std::sort(ranked.begin(), ranked.end(), [&](const Node* a, const Node* b) { return value(a) > value(b); });
    std::vector<long> out;
    for (Node* n : ranked) {
      if (out.size() >= width) break;
      ++visits_[bucket(n->r)];
      out.push_back(n->r.id);
    }
    return out;
  }

 private:
  const SolveSettings& s_;
  std::vector<ScrollSpot> scrolls_;
  std::map<long, int> visits_;
};

}  // namespace

int solveLevel(const SolveSettings& settings, InputScriptPlayer& script, std::function<void()> step) {
  using host::Log;
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  Pilot player(script, std::move(step), settings.fps);
  actionFrames = settings.actionFrames;

  // The level starts by itself after its start screen: play up to that moment.
  for (int f = 0; f < 20 * static_cast<int>(settings.fps); ++f) {
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->State == GameState::Playing && hero()) break;
    player.frame();
  }
  GameManager* gm = GameManager::Instance.get();
  if (!gm || gm->State != GameState::Playing || !hero()) {
    Log::error("--solve: the level never started (no hero, or no game manager reached Playing)");
    return 2;
  }
  run = RunState{};
  run.startLives = GlobalValue::SaveLives();
  run.lastHealth = hero()->Health();

  std::vector<ScrollSpot> scrolls;
  {
    std::vector<ScrollItem*> found;
    host::Engine::instance().findObjectsOfType(found);
    for (ScrollItem* item : found) scrolls.push_back({item->transform().position().x, item->transform().position().y});
  }
  if (settings.goal == SolveSettings::Goal::Scrolls && scrolls.empty()) {
    Log::error("--solve-goal scrolls: the level has no scrolls");
    return 2;
  }

  // The channel: a folder of named pipes and one pipe for the reports. Copies whose parents ended
  // come back to this process, which lets the system clear them away at once.
  char dir[] = "/tmp/ridgeline-solve-XXXXXX";
  if (!mkdtemp(dir)) {
    Log::error(std::string("--solve: no folder for the search: ") + std::strerror(errno));
    return 2;
  }
  channel.dir = dir;
  int fds[2];
  if (pipe(fds) != 0) {
    Log::error(std::string("--solve: no pipe for the search: ") + std::strerror(errno));
    return 2;
  }
  channel.results = fds[1];
  const int results = fds[0];
  fcntl(results, F_SETPIPE_SZ, 1 << 20);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  signal(SIGCHLD, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);

  Search search(settings, scrolls);
  std::deque<Node> nodes;  // by id; a deque keeps the nodes in place as it grows
  long nextId = 0;
  const bool echo = true;
  Log::setEcho(false);  // the copies' own log lines would drown the search's
  nodes.push_back({observe(nextId++), -1, -1, 0});
  std::fflush(nullptr);
  const pid_t root = fork();
  if (root == 0) {
    // Every copy made from here on is in this group, so the search can end them all at once.
    setpgid(0, 0);
    mkfifo(pipePath(0).c_str(), 0600);
    report(observe(0));
    serve(0, player, script);
  }
  Log::setEcho(echo);
  channel.results = results;  // from here on this process only reads reports

  std::vector<long> beam = {0};
  collect({0}, 10);
  size_t width = 4;  // the first step, before a copy's cost is known
  double copyMegabytes = 0;
  bool widthMeasured = false;
  long expanded = 0;
  Node* goal = nullptr;
  Node* furthest = &nodes[0];
  int steps = 0, sinceProgress = 0;
  // States set aside, parked and never expanded: where the search goes back to when every state of
  // its beam died, or when it has made no way for a while.
  std::vector<long> reserve;
  constexpr size_t kReserveMax = 96;
  constexpr size_t kReservePerStep = 3;
  constexpr int kStalledSteps = 20;
  const bool verbose = std::getenv("RIDGELINE_SOLVE_PROGRESS") != nullptr;
  auto inList = [](const std::vector<long>& list, long id) { return std::find(list.begin(), list.end(), id) != list.end(); };
  while (!goal && !beam.empty() && elapsed() < settings.budgetSeconds) {
    ++steps;
    std::vector<long> want;
    for (long parent : beam) {
      std::ostringstream cmd;
      cmd << (parent == furthest->r.id ? "K" : "E");
      for (size_t a = 0; a < kActions.size(); ++a) {
        cmd << " " << a << " " << nextId;
        nodes.push_back({Report{}, parent, static_cast<int>(a), 0});
        nodes.back().r.id = nextId;
        nodes.back().r.died = true;  // until it reports
        want.push_back(nextId++);
      }
      if (parent == furthest->r.id) want.push_back(parent);  // it reports again, still parked
      send(parent, cmd.str());
    }
    expanded += static_cast<long>(want.size());
    const std::map<long, Report> got = collect(want, 20);
    if (!widthMeasured && !got.empty()) {
      // Size the beam by what one copy costs: every state of a step is parked at once.
      widthMeasured = true;
      double perCopy = 1;
      for (const auto& [id, r] : got) perCopy = std::max(perCopy, privateMegabytes(static_cast<pid_t>(r.pid)));
      copyMegabytes = perCopy;
      width = static_cast<size_t>(
          std::clamp(settings.memoryMegabytes / (perCopy * static_cast<double>(kActions.size() + 8) * 1.25), 4.0, 16.0));
    }
    std::vector<Node*> candidates;
    std::vector<long> retired;  // furthest states overtaken in this step
    const double before = furthest->score;
    for (long id : want) {
      Node& n = nodes[static_cast<size_t>(id)];
      auto it = got.find(id);
      if (it == got.end() || inList(beam, id)) continue;  // a parent kept parked reports again
      n.r = it->second;
      n.score = search.score(n.r);
      if (search.goalReached(n.r) && (!goal || n.r.frames < goal->r.frames)) goal = &n;
      if (!n.r.died && n.score > furthest->score) {
        retired.push_back(furthest->r.id);
        furthest = &n;
      }
      candidates.push_back(&n);
    }
    sinceProgress = furthest->score > before + 1e-6 ? 0 : sinceProgress + 1;
    std::vector<long> next = goal ? std::vector<long>{} : search.choose(candidates, width);
    // Set aside a few good states that the beam did not take.
    if (!goal) {
      std::vector<Node*> spare;
      for (Node* n : candidates)
        if (!n->r.died && !inList(next, n->r.id) && n != furthest) spare.push_back(n);
      std::sort(spare.begin(), spare.end(), [](const Node* a, const Node* b) { return a->score > b->score; });
      for (size_t i = 0; i < spare.size() && i < kReservePerStep; ++i) reserve.push_back(spare[i]->r.id);
      std::sort(reserve.begin(), reserve.end(),
                [&](long a, long b) { return nodes[static_cast<size_t>(a)].score > nodes[static_cast<size_t>(b)].score; });
      while (reserve.size() > kReserveMax) {
        send(reserve.back(), "Q");
        reserve.pop_back();
      }
      // Back to the set-aside states when the beam died out or stopped making way.
      if ((next.empty() || sinceProgress >= kStalledSteps) && !reserve.empty()) {
        for (long id : next)
          if (id != furthest->r.id) send(id, "Q");
        next.clear();
        while (!reserve.empty() && next.size() < width) {
          next.push_back(reserve.front());
          reserve.erase(reserve.begin());
        }
        sinceProgress = 0;
      }
    }
    // Everything this step made that is neither in the beam, set aside, the furthest nor the
    // goal ends now; so do the furthest states it overtook.
    for (long id : retired)
      if (id != furthest->r.id && !inList(next, id) && !inList(reserve, id)) send(id, "Q");
    for (long id : want) {
      if ((goal && id == goal->r.id) || id == furthest->r.id) continue;
      if (got.count(id) && !inList(next, id) && !inList(reserve, id) && nodes[static_cast<size_t>(id)].parent >= 0 &&
          !inList(beam, id))
        send(id, "Q");
    }
    beam = std::move(next);
    if (verbose)
      std::fprintf(stderr, "step %d: %zu of %zu answered, beam %zu, set aside %zu, furthest x %.2f y %.2f, %.1f s\n",
                   steps, got.size(), want.size(), beam.size(), reserve.size(), furthest->r.x, furthest->r.y, elapsed());
  }

  const Node* best = goal ? goal : furthest;
  int status = goal ? 0 : 1;
  bool written = false;
  if (!settings.scriptFile.empty()) {
    send(best->r.id, "W " + settings.scriptFile);
    written = !collect({best->r.id}, 20).empty();
  }
  // Whatever is still parked ends with the search.
  if (root > 0) kill(-root, SIGKILL);
  close(results);
  std::filesystem::remove_all(channel.dir);

  const double seconds = static_cast<double>(best->r.frames) / settings.fps;
  if (goal) {
    std::printf("finishable: %s in %.1f s of play, %.0f damage taken\n", settings.scriptFile.c_str(), seconds,
                best->r.damage);
  } else {
    std::printf("not finished within the budget: furthest point x %.2f y %.2f, last checkpoint x %.2f y %.2f%s\n",
                best->r.x, best->r.y, best->r.checkpointX, best->r.checkpointY,
                written ? (" (the way there is in " + settings.scriptFile + ")").c_str() : "");
  }
  std::printf("search: %ld states expanded in %d steps, %.1f s, beam %zu, %.1f MB per parked copy\n", expanded, steps,
              elapsed(), width, copyMegabytes);
  if (!settings.scriptFile.empty() && !written) {
    Log::error("--solve: the script could not be written to " + settings.scriptFile);
    status = 2;
  }
  return status;
}

bool snapshotForCheck(const std::string& traceFile) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    host::Trace::open(traceFile + ".copy");
    return true;
  }
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return false;
}

}  // namespace app
