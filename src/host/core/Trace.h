#pragma once
// The per-frame CSV trace (--trace FILE): a header row, then one row per frame. The first columns
// are frame,time,timescale; subsystems add theirs with addColumn at start-up, in a fixed order.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace host {

class Trace {
 public:
  // `value` returns the column's value for this frame; NaN is written as an empty cell.
  using Column = std::function<double()>;
  static void addColumn(std::string name, Column value);
  static void clearColumns();

  static bool open(const std::string& path);
  static void writeRow();  // once per frame, after the frame
  static void close();
  static bool isOpen();
};

}  // namespace host
