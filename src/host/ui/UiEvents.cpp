/*
 * Reads operation calls from JSON and runs them on their targets. The two readValue overloads fill
 * a UiArg and a UiCall; UiCall::invoke later resolves the target, picks the argument and
 * dispatches by the target's type, logging a warning when nothing took the call.
 */
#include "host/ui/UiEvents.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/TypeInfo.h"

namespace host {

OpArg UiArg::toOpArg() const {
  switch (kind) {
    case OpArg::Kind::Float: return OpArg::of(number);
    case OpArg::Kind::Int: return OpArg::of(static_cast<int>(number));
    case OpArg::Kind::String: return OpArg::of(std::string_view(text));
    case OpArg::Kind::None: break;
  }
  return {};
}

bool readValue(const Json& j, UiArg& v, FieldContext&, std::string& why) {
  // Clears what an earlier read left, so null means no argument.
  v = {};
  if (j.is_null()) return true;
  if (j.is_boolean()) {
    v.kind = OpArg::Kind::Int;
    v.number = j.get<bool>() ? 1.0f : 0.0f;
  } else if (j.is_number_integer()) {
    // Tested before is_number, which is true for integers as well and would make 3 a Float.
    v.kind = OpArg::Kind::Int;
    v.number = static_cast<float>(j.get<int>());
  } else if (j.is_number()) {
    v.kind = OpArg::Kind::Float;
    v.number = j.get<float>();
  } else if (j.is_string()) {
    v.kind = OpArg::Kind::String;
    v.text = j.get<std::string>();
  } else {
    why = "expected true/false, a number or a text";
    return false;
  }
  return true;
}

bool readValue(const Json& j, UiCall& v, FieldContext& ctx, std::string& why) {
  if (!j.is_object()) {
    why = "expected {\"target\": {\"object\": path}, \"op\": name}";
    return false;
  }
  JsonFieldReader reader(j, ctx);
  v.fields(reader);
  // Runs after fields(), when the reader knows which names it matched. A stray key is reported but
  // does not fail the read by itself.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& known = reader.matched();
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      ctx.error("unknown field '" + it.key() + "' in an operation call");
  }
  if (v.op.empty()) {
    why = "an operation call needs \"op\" (the operation's name)";
    return false;
  }
  return true;
}

namespace {
std::string describe(const Component& who) {
  std::string where = who.gameObject() ? who.gameObject()->path() : std::string("?");
  return who.type().name + " on '" + where + "'";
}
}  // namespace

void UiCall::invoke(const Component& who, const OpArg* argOverride) const {
  Object* o = target.get();
  if (!o) {
    // A target destroyed since is the game moving on; one never set is a data mistake.
    if (!target.isSet()) Log::warning(describe(who) + ": the call of '" + op + "' names no target");
    return;
  }
  // The override replaces the data's argument even when its own kind is None.
  OpArg a = argOverride ? *argOverride : arg.toOpArg();
  // Counts the takers: an object can have several, a single component gives 0 or 1, and any other
  // kind of target stays at 0 and ends in the warning.
  int handled = 0;
  if (auto* object = dynamic_cast<GameObject*>(o)) {
    handled = object->sendMessage(op, a);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    handled = c->callOperation(op, a) ? 1 : 0;
  }
  if (handled == 0) Log::warning(describe(who) + ": nothing on the target has the operation '" + op + "'");
}

}  // namespace host
