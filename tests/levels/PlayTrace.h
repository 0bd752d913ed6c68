#pragma once
// Plays the real program headless from an input script and reads its trace back.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"

namespace levels {

struct PlayTrace {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;
  int status = -1;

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

inline PlayTrace play(const std::filesystem::path& dir, std::vector<std::string> args) {
  const auto trace = dir / "trace.csv";
  args.insert(args.end(), {"--headless", "--mute", "--trace", trace.string(), "--data-dir", (dir / "data").string()});
  app::Options o;
  std::string error;
  PlayTrace t;
  if (!app::parseOptions(args, o, error)) return t;
  t.status = app::runProgram(o);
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

}  // namespace levels
