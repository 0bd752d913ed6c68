#include "host/core/Trace.h"

#include <cmath>

#include "host/core/Time.h"

namespace host {
namespace {
struct State {
  std::vector<std::pair<std::string, Trace::Column>> columns;
  std::FILE* file = nullptr;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void Trace::addColumn(std::string name, Column value) { state().columns.emplace_back(std::move(name), std::move(value)); }
void Trace::clearColumns() { state().columns.clear(); }

bool Trace::open(const std::string& path) {
  State& s = state();
  close();
  s.file = std::fopen(path.c_str(), "w");
  if (!s.file) return false;
  std::fputs("frame,time,timescale", s.file);
  for (auto& [name, fn] : s.columns) std::fprintf(s.file, ",%s", name.c_str());
  std::fputc('\n', s.file);
  return true;
}

void Trace::writeRow() {
  State& s = state();
  if (!s.file) return;
  std::fprintf(s.file, "%ld,%.4f,%g", Time::frameCount(), Time::time(), Time::timeScale());
  for (auto& [name, fn] : s.columns) {
    double v = fn();
    if (std::isnan(v))
      std::fputc(',', s.file);
    else if (v == std::floor(v) && std::fabs(v) < 1e9)
      std::fprintf(s.file, ",%.0f", v);
    else
      std::fprintf(s.file, ",%.4f", v);
  }
  std::fputc('\n', s.file);
}

void Trace::close() {
  State& s = state();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

bool Trace::isOpen() { return state().file != nullptr; }

}  // namespace host
