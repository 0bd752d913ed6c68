#include "host/core/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "host/core/FileWrite.h"
#include "host/core/Time.h"

namespace host {
namespace {
struct TraceState {
  std::vector<std::pair<std::string, Trace::Column>> columns;
  std::vector<Trace::TextColumn> texts;  // by column, for the columns of words
  std::FILE* file = nullptr;
  int writeError = 0;  // errno of the first write that failed
};
TraceState& traceState() {
  static TraceState s;
  return s;
}
}  // namespace

void Trace::addColumn(std::string name, Column value) {
  traceState().columns.emplace_back(std::move(name), std::move(value));
  traceState().texts.emplace_back();
}
void Trace::addTextColumn(std::string name, TextColumn value) {
  // The empty Column keeps both lists the same length; calling it would throw, so writeRow() looks
  // at texts first.
  traceState().columns.emplace_back(std::move(name), Column{});
  traceState().texts.push_back(std::move(value));
}
void Trace::clearColumns() {
  traceState().columns.clear();
  traceState().texts.clear();
}

bool Trace::open(const std::string& path) {
  TraceState& s = traceState();
  close();
  s.writeError = 0;
  std::string problem;
  const int fd = openOutputFile(path, O_TRUNC, true, problem);
  if (fd < 0) return false;
  s.file = fdopen(fd, "w");
  if (!s.file) {
    ::close(fd);
    return false;
  }
  std::fputs("frame,time,timescale", s.file);
  for (auto& [name, fn] : s.columns) std::fprintf(s.file, ",%s", name.c_str());
  std::fputc('\n', s.file);
  return true;
}

void Trace::writeRow() {
  TraceState& s = traceState();
  if (!s.file) return;
  std::fprintf(s.file, "%ld,%.4f,%g", Time::frameCount(), Time::time(), Time::timeScale());
  for (size_t i = 0; i < s.columns.size(); ++i) {
    if (const TextColumn& text = s.texts[i]) {
      const std::string_view words = text();
      std::fprintf(s.file, ",%.*s", static_cast<int>(words.size()), words.data());
      continue;
    }
    double v = s.columns[i].second();
    if (std::isnan(v))
      std::fputc(',', s.file);
    else if (v == std::floor(v) && std::fabs(v) < 1e9)
      std::fprintf(s.file, ",%.0f", v);
    else
      std::fprintf(s.file, ",%.4f", v);
  }
  std::fputc('\n', s.file);
  if (s.writeError == 0 && std::ferror(s.file)) s.writeError = errno ? errno : EIO;
}

bool Trace::close(std::string* error) {
  TraceState& s = traceState();
  if (!s.file) return true;
  // Closing flushes buffered rows, so a write error may show up only here; an earlier one is kept.
  if (std::fclose(s.file) != 0 && s.writeError == 0) s.writeError = errno ? errno : EIO;
  s.file = nullptr;
  if (s.writeError == 0) return true;
  if (error) *error = std::strerror(s.writeError);
  return false;
}

bool Trace::isOpen() { return traceState().file != nullptr; }

}  // namespace host
