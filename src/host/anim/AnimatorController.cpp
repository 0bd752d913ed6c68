#include "host/anim/AnimatorController.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/FileRead.h"
#include "host/anim/AnimJson.h"
#include "host/core/Log.h"

namespace host {
namespace {

using animjson::Json;

// Reserved for the 'from' of a transition. A state may not take this name, because its outgoing
// transitions would be read as any-state ones.
constexpr std::string_view kAnyStateName = "any";

// Animation files are small; anything bigger is not one (and a device such as /dev/zero would
// never end).
constexpr std::size_t kMaxFileBytes = file_cap::kData;

bool readTextFile(const std::string& path, std::string& out, std::string& problem) {
  return readWholeFile(path, kMaxFileBytes, out, problem);
}

// The match is exact and case-sensitive. On false, out keeps its old value, so the caller must not
// use it.
bool parseParamType(std::string_view text, AnimParamType& out) {
  if (text == "float") out = AnimParamType::Float;
  else if (text == "int") out = AnimParamType::Int;
  else if (text == "bool") out = AnimParamType::Bool;
  else if (text == "trigger") out = AnimParamType::Trigger;
  else return false;
  return true;
}

// The reverse of parseParamType, for messages. The two must use the same words.
const char* typeName(AnimParamType type) {
  switch (type) {
    case AnimParamType::Float: return "float";
    case AnimParamType::Int: return "int";
    case AnimParamType::Bool: return "bool";
    case AnimParamType::Trigger: return "trigger";
  }
  return "?";
}

// Which operators each parameter type accepts, and whether they compare against a "value".
bool parseConditionOp(std::string_view text, AnimParamType type, AnimConditionOp& out) {
  // The type is decided first, so one word can be accepted for one type and refused for another:
  // 'equals' works for int but not for float. An empty op matches nothing in any branch.
  switch (type) {
    case AnimParamType::Float:
      if (text == "greater") out = AnimConditionOp::Greater;
      else if (text == "less") out = AnimConditionOp::Less;
      else return false;
      return true;
    case AnimParamType::Int:
      if (text == "greater") out = AnimConditionOp::Greater;
      else if (text == "less") out = AnimConditionOp::Less;
      else if (text == "equals") out = AnimConditionOp::Equals;
      else if (text == "notEquals") out = AnimConditionOp::NotEquals;
      else return false;
      return true;
    case AnimParamType::Bool:
      if (text == "true") out = AnimConditionOp::IsTrue;
      else if (text == "false") out = AnimConditionOp::IsFalse;
      else return false;
      return true;
    case AnimParamType::Trigger:
      if (text == "trigger") out = AnimConditionOp::Triggered;
      else return false;
      return true;
  }
  return false;
}

// Keep this in step with parseConditionOp: it tells whoever edits the JSON which words that
// function takes.
const char* allowedOps(AnimParamType type) {
  switch (type) {
    case AnimParamType::Float: return "'greater' or 'less'";
    case AnimParamType::Int: return "'equals', 'notEquals', 'greater' or 'less'";
    case AnimParamType::Bool: return "'true' or 'false'";
    case AnimParamType::Trigger: return "'trigger' (or no op)";
  }
  return "";
}

std::string inQuotes(std::string_view text) {
  std::string s = "'";
  s += text;
  s += "'";
  return s;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::loadFile(const std::string& path) {
  std::string text, problem;
  if (!readTextFile(path, text, problem)) {
    auto controller = std::make_shared<AnimatorController>();
    controller->source_ = path;
    controller->name_ = std::filesystem::path(path).stem().string();
    AnimLoadLog log(path, &controller->loadErrors_);
    log.error("controller", "cannot read the file: " + problem);
    return controller;
  }
  std::string baseDir = std::filesystem::path(path).parent_path().string();
  return fromJsonText(text, path, baseDir);
}

std::shared_ptr<const AnimatorController> AnimatorController::fromJsonText(std::string_view text,
                                                                           const std::string& source,
                                                                           const std::string& baseDir) {
  auto controller = std::make_shared<AnimatorController>();
  controller->source_ = source;
  // Set before parse so that a 'name' in the JSON can replace it. For 'art/player.json' the
  // fallback is 'player'.
  controller->name_ = std::filesystem::path(source).stem().string();
  controller->parse(text, baseDir);
  // Must follow parse, because its tables are sized and filled from the final clips_ list.
  controller->bindClips();
  return controller;
}

// During parse this sees just the parameters kept so far, which is how a second declaration of the
// same name is found.
int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Transitions are read after all states, so they may name states in any order.
int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::clipIndex(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The key is what and name, without problem: a name already reported stays silent even if a later
// call describes a different problem.
void AnimatorController::warnOnce(std::string_view what, std::string_view name, std::string_view problem) const {
  // Compares in pieces, so a repeated warning builds no string. For 'parameter' and 'speed' the
  // stored key is 'parameter speed', 9 + 1 + 5 = 15 characters. The size test comes first, which
  // keeps the index of the space in range and the prefix and suffix from overlapping.
  for (std::string_view warned : warned_)
    if (warned.size() == what.size() + 1 + name.size() && warned.starts_with(what) && warned[what.size()] == ' ' &&
        warned.ends_with(name))
      return;
  std::string key(what);
  key += ' ';
  key += name;
  warned_.push_back(std::move(key));
  std::string line = "animator controller '" + name_ + "' (" + source_ + "): ";
  line += what;
  line += " '";
  line += name;
  line += "' ";
  line += problem;
  Log::warning(line);
}

void AnimatorController::parse(std::string_view text, const std::string& baseDir) {
  AnimLoadLog log(source_, &loadErrors_);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    log.error("controller", std::string("not valid JSON: ") + e.what());
    return;
  }
  if (!root.is_object()) {
    log.error("controller", "the file must hold a JSON object");
    return;
  }
  animjson::reportUnknownFields(root, {"name", "parameters", "clips", "states", "defaultState", "transitions"}, log,
                      "controller");
  animjson::readString(root, "name", name_, log, "controller");

  parseParameters(root, log);
  parseClips(root, baseDir, log);
  parseStates(root, log);
  parseDefaultState(root, log);
  parseTransitions(root, log);
}

void AnimatorController::parseParameters(const Json& root, AnimLoadLog& log) {
  if (const Json* params = animjson::member(root, "parameters")) {
    if (!params->is_array()) log.error("controller", "field 'parameters' must be a list");
    for (size_t i = 0; params->is_array() && i < params->size(); ++i) {
      const Json& p = (*params)[i];
      std::string where = "parameter " + std::to_string(i);
      AnimParameter param;
      if (!p.is_object() || !animjson::readString(p, "name", param.name, log, where) || param.name.empty()) {
        log.error(where, "needs a 'name'");
        continue;
      }
      where += " " + inQuotes(param.name);
      animjson::reportUnknownFields(p, {"name", "type", "default"}, log, where);
      std::string type;
      if (!animjson::readString(p, "type", type, log, where) || !parseParamType(type, param.type)) {
        log.error(where, "field 'type' must be 'float', 'int', 'bool' or 'trigger'");
        continue;
      }
      if (parameterIndex(param.name) >= 0) {
        log.error(where, "is declared twice; the first one is kept");
        continue;
      }
      if (animjson::member(p, "default")) {
        switch (param.type) {
          case AnimParamType::Float: animjson::readFloat(p, "default", param.defaultFloat, log, where); break;
          case AnimParamType::Int: animjson::readInt(p, "default", param.defaultInt, log, where); break;
          case AnimParamType::Bool: animjson::readBool(p, "default", param.defaultBool, log, where); break;
          case AnimParamType::Trigger: log.error(where, "a trigger has no default"); break;
        }
      }
      parameters_.push_back(std::move(param));
    }
  }
}

// Clips, written in place or in their own files.
void AnimatorController::parseClips(const Json& root, const std::string& baseDir, AnimLoadLog& log) {
  if (const Json* clips = animjson::member(root, "clips")) {
    if (!clips->is_array()) log.error("controller", "field 'clips' must be a list");
    for (size_t i = 0; clips->is_array() && i < clips->size(); ++i) {
      const Json& c = (*clips)[i];
      std::string where = "clip " + std::to_string(i);
      AnimationClip clip;
      if (c.is_string()) {
        std::filesystem::path file = std::filesystem::path(baseDir) / c.get<std::string>();
        std::string clipText, problem;
        if (!readTextFile(file.string(), clipText, problem)) {
          log.error(where, "cannot read clip file '" + file.string() + "': " + problem);
          continue;
        }
        Json clipJson;
        try {
          clipJson = Json::parse(clipText, nullptr, true, /*ignore_comments=*/true);
        } catch (const Json::exception& e) {
          log.error(where, "clip file '" + file.string() + "' is not valid JSON: " + e.what());
          continue;
        }
        AnimLoadLog clipLog(file.string(), &loadErrors_);
        clip = AnimationClip::fromJson(clipJson, clipLog, "clip");
        if (clip.name.empty()) clip.name = file.stem().string();
      } else if (c.is_object()) {
        std::string clipName;
        animjson::readString(c, "name", clipName, log, where);
        if (!clipName.empty()) where += " " + inQuotes(clipName);
        clip = AnimationClip::fromJson(c, log, where);
        if (clip.name.empty()) {
          log.error(where, "a clip written in the controller needs a 'name'");
          continue;
        }
      } else {
        log.error(where, "must be a clip file path or a clip object");
        continue;
      }
      if (clipIndex(clip.name) >= 0) {
        log.error(where, "clip name " + inQuotes(clip.name) + " is used twice; the first one is kept");
        continue;
      }
      clips_.push_back(std::move(clip));
    }
  }
}

void AnimatorController::parseStates(const Json& root, AnimLoadLog& log) {
  const Json* states = animjson::member(root, "states");
  if (states && !states->is_array()) log.error("controller", "field 'states' must be a list");
  for (size_t i = 0; states && states->is_array() && i < states->size(); ++i) {
    const Json& s = (*states)[i];
    std::string where = "state " + std::to_string(i);
    AnimState state;
    if (!s.is_object() || !animjson::readString(s, "name", state.name, log, where) || state.name.empty()) {
      log.error(where, "needs a 'name'");
      continue;
    }
    where = "state " + inQuotes(state.name);
    animjson::reportUnknownFields(s, {"name", "clip", "speed", "speedParameter"}, log, where);
    if (state.name == kAnyStateName) {
      log.error(where, "the name 'any' is kept for any-state transitions");
      continue;
    }
    if (stateIndex(state.name) >= 0) {
      log.error(where, "is declared twice; the first one is kept");
      continue;
    }
    std::string clipName;
    if (animjson::readString(s, "clip", clipName, log, where)) {
      state.clip = clipIndex(clipName);
      if (state.clip < 0) log.error(where, "field 'clip': no clip is named " + inQuotes(clipName));
    }
    if (animjson::readFloat(s, "speed", state.speed, log, where) && state.speed < 0) {
      log.error(where, "field 'speed' must not be negative; using 1");
      state.speed = 1;
    }
    std::string speedParam;
    if (animjson::readString(s, "speedParameter", speedParam, log, where)) {
      int p = parameterIndex(speedParam);
      if (p < 0)
        log.error(where, "field 'speedParameter': no parameter is named " + inQuotes(speedParam));
      else if (parameters_[static_cast<size_t>(p)].type != AnimParamType::Float)
        log.error(where, "field 'speedParameter': " + inQuotes(speedParam) + " is not a float parameter");
      else
        state.speedParameter = p;
    }
    states_.push_back(std::move(state));
  }
  if (states_.empty()) log.error("controller", "has no states");
}

void AnimatorController::parseDefaultState(const Json& root, AnimLoadLog& log) {
  std::string defaultName;
  if (animjson::readString(root, "defaultState", defaultName, log, "controller")) {
    defaultState_ = stateIndex(defaultName);
    if (defaultState_ < 0 && !states_.empty())
      log.error("controller", "field 'defaultState': no state is named " + inQuotes(defaultName) + "; starting in " +
                                  inQuotes(states_.front().name));
  } else if (!states_.empty()) {
    log.error("controller", "field 'defaultState' is missing; starting in " + inQuotes(states_.front().name));
  }
  if (defaultState_ < 0 && !states_.empty()) defaultState_ = 0;
}

void AnimatorController::parseTransitions(const Json& root, AnimLoadLog& log) {
  const Json* transitions = animjson::member(root, "transitions");
  if (transitions && !transitions->is_array()) log.error("controller", "field 'transitions' must be a list");
  for (size_t i = 0; transitions && transitions->is_array() && i < transitions->size(); ++i) {
    const Json& t = (*transitions)[i];
    std::string where = "transition " + std::to_string(i);
    if (!t.is_object()) {
      log.error(where, "must be an object");
      continue;
    }
    std::string fromName, toName;
    animjson::readString(t, "from", fromName, log, where);
    animjson::readString(t, "to", toName, log, where);
    where += " (" + (fromName.empty() ? "?" : fromName) + " -> " + (toName.empty() ? "?" : toName) + ")";
    animjson::reportUnknownFields(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"}, log,
                        where);
    AnimTransition transition;
    if (fromName == kAnyStateName) {
      transition.from = kAnyState;
    } else {
      transition.from = stateIndex(fromName);
      if (transition.from < 0) {
        log.error(where, fromName.empty() ? "field 'from' is missing" : "field 'from': no state is named " + inQuotes(fromName));
        continue;
      }
    }
    transition.to = stateIndex(toName);
    if (transition.to < 0) {
      log.error(where, toName.empty() ? "field 'to' is missing" : "field 'to': no state is named " + inQuotes(toName));
      continue;
    }
    // An exit time written alone is meant to be used; "hasExitTime": false switches it off again.
    bool exitTimeGiven = animjson::readFloat(t, "exitTime", transition.exitTime, log, where);
    transition.hasExitTime = exitTimeGiven;
    animjson::readBool(t, "hasExitTime", transition.hasExitTime, log, where);
    if (transition.hasExitTime && transition.exitTime < 0) {
      log.error(where, "field 'exitTime' must not be negative");
      continue;
    }
    animjson::readBool(t, "canTransitionToSelf", transition.canTransitionToSelf, log, where);

    bool conditionsOk = true;
    if (const Json* conditions = animjson::member(t, "conditions")) {
      if (!conditions->is_array()) {
        log.error(where, "field 'conditions' must be a list");
        conditionsOk = false;
      }
      for (size_t c = 0; conditionsOk && c < conditions->size(); ++c) {
        const Json& cj = (*conditions)[c];
        std::string cWhere = where + ": condition " + std::to_string(c);
        std::string paramName;
        if (!cj.is_object() || !animjson::readString(cj, "param", paramName, log, cWhere)) {
          log.error(cWhere, "needs a 'param'");
          conditionsOk = false;
          break;
        }
        animjson::reportUnknownFields(cj, {"param", "op", "value"}, log, cWhere);
        AnimCondition condition;
        condition.parameter = parameterIndex(paramName);
        if (condition.parameter < 0) {
          log.error(cWhere, "field 'param': no parameter is named " + inQuotes(paramName));
          conditionsOk = false;
          break;
        }
        const AnimParameter& param = parameters_[static_cast<size_t>(condition.parameter)];
        std::string op = param.type == AnimParamType::Trigger ? "trigger" : "";
        animjson::readString(cj, "op", op, log, cWhere);
        if (!parseConditionOp(op, param.type, condition.op)) {
          log.error(cWhere, "field 'op': " + (op.empty() ? std::string("missing") : inQuotes(op)) + " for " +
                                typeName(param.type) + " parameter " + inQuotes(paramName) + "; use " +
                                allowedOps(param.type));
          conditionsOk = false;
          break;
        }
        bool needsValue = param.type == AnimParamType::Float || param.type == AnimParamType::Int;
        bool valueOk = param.type == AnimParamType::Float ? animjson::readFloat(cj, "value", condition.threshold, log, cWhere)
                     : param.type == AnimParamType::Int   ? animjson::readInt(cj, "value", condition.intThreshold, log, cWhere)
                                                          : true;
        if (needsValue && !valueOk) {
          if (!animjson::member(cj, "value")) log.error(cWhere, "field 'value' is missing");
          conditionsOk = false;
          break;
        }
        transition.conditions.push_back(condition);
      }
    }
    if (!conditionsOk) {
      log.error(where, "left out because of the condition above");
      continue;
    }
    if (transition.conditions.empty() && !transition.hasExitTime) {
      log.error(where, "has neither conditions nor an exit time, so it would fire on every update; left out");
      continue;
    }
    int index = static_cast<int>(transitions_.size());
    if (transition.from == kAnyState)
      anyStateTransitions_.push_back(index);
    else
      states_[static_cast<size_t>(transition.from)].transitions.push_back(index);
    transitions_.push_back(std::move(transition));
  }
}

// Numbers each distinct name in the order first seen. If clip 0 moves arm and leg, and clip 1
// moves leg and head, partNames_ becomes arm, leg, head, and the clip ids are 0, 1 and 1, 2.
void AnimatorController::bindClips() {
  // Returns the position of an existing name or appends it. The linear search runs once per track
  // and picture at load time, not during playback.
  auto intern = [](std::vector<std::string>& table, const std::string& name) {
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i] == name) return static_cast<int>(i);
    table.push_back(name);
    return static_cast<int>(table.size() - 1);
  };
  // Every clip gets an entry, even one without tracks or pictures, so the header's accessors can
  // index by any valid clip number.
  clipPartIds_.resize(clips_.size());
  clipPictureIds_.resize(clips_.size());
  for (size_t c = 0; c < clips_.size(); ++c) {
    // The ids run parallel to the clip's tracks: entry n belongs to track n. The order must not
    // change.
    for (const auto& track : clips_[c].tracks) clipPartIds_[c].push_back(intern(partNames_, track.part));
    // A picture used by several frames or clips repeats its id here but is stored once in
    // pictures_.
    for (const auto& picture : clips_[c].pictures) clipPictureIds_[c].push_back(intern(pictures_, picture));
  }
}

}  // namespace host
