#pragma once
// The optional argument of a named operation (messages, delayed calls, animation events).
#include <string>
#include <string_view>

namespace host {

struct OpArg {
  enum class Kind { None, Float, Int, String } kind = Kind::None;
  float f = 0;
  int i = 0;
  std::string_view s;  // valid for the duration of the call

  OpArg() = default;
  static OpArg of(float v) { OpArg a; a.kind = Kind::Float; a.f = v; a.i = static_cast<int>(v); return a; }
  static OpArg of(int v) { OpArg a; a.kind = Kind::Int; a.i = v; a.f = static_cast<float>(v); return a; }
  static OpArg of(std::string_view v) { OpArg a; a.kind = Kind::String; a.s = v; return a; }
};

}  // namespace host
