#pragma once
// A --trace file read back as a table, and a run of the game program in this process that
// writes one: headless, with an input script, its progress kept in a test's scratch folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "support/Scratch.h"

namespace test {

struct TraceTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;

  int column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == name) return static_cast<int>(i);
    return -1;
  }
  // The cell as written; "<no column NAME>" when the trace has no such column.
  std::string text(size_t row, const std::string& name) const {
    const int i = column(name);
    if (i < 0) return "<no column " + name + ">";
    return static_cast<size_t>(i) < rows[row].size() ? rows[row][static_cast<size_t>(i)] : "";
  }
  // The cell as a number; NaN when empty (a column with nothing to trace) or missing.
  double number(size_t row, const std::string& name) const {
    const int i = column(name);
    if (i < 0 || static_cast<size_t>(i) >= rows[row].size() || rows[row][static_cast<size_t>(i)].empty()) return NAN;
    return std::stod(rows[row][static_cast<size_t>(i)]);
  }
  // The first row at or after `from` whose column has this value; -1 when none.
  long find(const std::string& name, const std::string& value, size_t from = 0) const {
    for (size_t r = from; r < rows.size(); ++r)
      if (text(r, name) == value) return static_cast<long>(r);
    return -1;
  }
};

inline std::vector<std::string> csvCells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) out.push_back(cell);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

inline TraceTable readTrace(const std::filesystem::path& file) {
  TraceTable t;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  t.columns = csvCells(line);
  while (std::getline(in, line)) t.rows.push_back(csvCells(line));
  return t;
}

inline TraceTable playProgram(const TempDir& dir, std::vector<std::string> args, const std::string& script) {
  const auto input = dir.path / "input.txt";
  std::ofstream(input) << script;
  const auto trace = dir.path / "trace.csv";
  args.insert(args.end(), {"--headless", "--input", input.string(), "--trace", trace.string(), "--data-dir",
                           dir.path.string()});
  app::Options o;
  std::string error;
  EXPECT_TRUE(app::parseOptions(args, o, error)) << error;
  EXPECT_EQ(app::runProgram(o), 0);
  return readTrace(trace);
}

}  // namespace test
