#pragma once
// The per-frame CSV trace (--trace FILE): a header row, then one row per frame. The first columns
// are frame,time,timescale; subsystems add theirs with addColumn at start-up, in a fixed order.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Trace {
 public:
  // `value` returns the column's value for this frame; NaN is written as an empty cell.
  using Column = std::function<double()>;
  static void addColumn(std::string name, Column value);
  // A column of words (a panel's name); commas and line breaks must not appear in them.
  using TextColumn = std::function<std::string_view()>;
  static void addTextColumn(std::string name, TextColumn value);
  static void clearColumns();

  static bool open(const std::string& path);
  static void writeRow();  // once per frame, after the frame
  // False when any row or the close could not be written (a full device...), with the reason.
  static bool close(std::string* error = nullptr);
  static bool isOpen();
};

}  // namespace host
