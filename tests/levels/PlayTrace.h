#pragma once
// Plays the real program headless from an input script and reads its trace back.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace levels {

struct PlayTrace {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;
  int status = -1;
  std::string log;  // what the program printed

  int column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == name) return static_cast<int>(i);
    return -1;
  }
  double at(size_t row, const std::string& name) const {
    const int c = column(name);
    return c < 0 || static_cast<size_t>(c) >= rows[row].size() ? NAN : rows[row][c];
  }
};

// Each play is a process of its own, as a player starts the game: nothing one level leaves behind in
// the program's memory reaches the next.
inline PlayTrace play(const std::filesystem::path& dir, std::vector<std::string> args) {
  const auto trace = dir / "trace.csv";
  const auto logFile = dir / "log.txt";
  args.insert(args.end(), {"--headless", "--mute", "--trace", trace.string(), "--data-dir", (dir / "data").string()});
  std::string cmd = RIDGELINE_EXECUTABLE;
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " > '" + logFile.string() + "' 2>&1";
  PlayTrace t;
  const int status = std::system(cmd.c_str());
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  {
    std::ifstream logIn(logFile);
    std::stringstream text;
    text << logIn.rdbuf();
    t.log = text.str();
  }
  std::ifstream in(trace);
  std::string line;
  std::getline(in, line);
  for (std::stringstream ss(line); std::getline(ss, line, ',');) t.columns.push_back(line);
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) {
      // Text columns (a panel's name) read as NaN.
      char* end = nullptr;
      const double v = std::strtod(cell.c_str(), &end);
      row.push_back(cell.empty() || *end != '\0' ? NAN : v);
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

// How many lines of the run's output contain `fragment`.
inline int countLines(const PlayTrace& t, const std::string& fragment) {
  int n = 0;
  std::stringstream ss(t.log);
  for (std::string line; std::getline(ss, line);) n += line.find(fragment) != std::string::npos;
  return n;
}

}  // namespace levels
