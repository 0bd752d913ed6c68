#include "host/ads/AdSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/core/FileRead.h"
#include "host/core/Log.h"

namespace host {
namespace {

using Json = nlohmann::json;

// Reads the fields of one JSON object into settings, reporting each problem with where it was.
class FieldReader {
 public:
  // Keeps a reference to the object and a view of the source name, so both must outlive the
  // reader. The prefix is the path put before a key in messages: with "adUnits." the key "banner"
  // is reported as adUnits.banner.
  FieldReader(const Json& object, std::string_view source, std::string prefix)
      : object_(object), source_(source), prefix_(std::move(prefix)) {}

  // A missing key leaves out untouched and logs nothing, which is what lets a later file replace
  // only the keys it holds. Empty text is accepted here, unlike in identifier().
  void text(const char* key, std::string& out) {
    const Json* v = find(key);
    if (!v) return;
    if (!v->is_string()) return wrongType(key, "a text");
    out = v->get<std::string>();
  }

  // Keys and ad-unit ids go to an SDK as they are: letters, digits, '-' and '_' only, not empty.
  void identifier(const char* key, std::string& out) {
    const Json* v = find(key);
    if (!v) return;
    if (!v->is_string()) return wrongType(key, "a text");
    const std::string value = v->get<std::string>();
    const bool ok = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    if (!ok) return problem(key, "must be letters, digits, '-' or '_' and not empty");
    out = value;
  }

  void number(const char* key, double& out, double min, double max) {
    const Json* v = find(key);
    if (!v) return;
    if (!v->is_number()) return wrongType(key, "a number");
    const double value = v->get<double>();
    // Pulled to the nearest limit rather than refused: a fillRate of 1.5 with limits 0 and 1 is
    // stored as 1.
    out = std::clamp(value, min, max);
    if (out != value)
      Log::warning(std::string(source_) + ": ad setting \"" + prefix_ + key + "\" = " + v->dump() +
                   " is out of range; using " + Json(out).dump());
  }

  void integer(const char* key, int& out, int min, int max) {
    const Json* v = find(key);
    if (!v) return;
    // The JSON type decides, not the value: 5 passes, 5.0 is refused.
    if (!v->is_number_integer()) return wrongType(key, "a whole number");
    // Read as 64 bits so the clamp sees the value before it is narrowed: with a 32-bit upper
    // limit, 3000000000 becomes 2147483647 instead of wrapping.
    const auto value = v->get<std::int64_t>();
    out = static_cast<int>(std::clamp<std::int64_t>(value, min, max));
    if (out != value)
      Log::warning(std::string(source_) + ": ad setting \"" + prefix_ + key + "\" is out of range; using " +
                   std::to_string(out));
  }

  // The object under `key`, or nullptr (with an error when it is there but not an object).
  const Json* object(const char* key) {
    const Json* v = find(key);
    if (v && !v->is_object()) {
      wrongType(key, "an object");
      return nullptr;
    }
    return v;
  }

  // Warns about every key that was never asked for.
  void warnUnknown() const {
    for (const auto& [key, value] : object_.items())
      if (std::find(asked_.begin(), asked_.end(), key) == asked_.end())
        Log::warning(std::string(source_) + ": unknown ad setting \"" + prefix_ + key + "\" ignored");
  }

 private:
  const Json* find(const char* key) {
    // Noted whether or not the key is there or has the right type, so a field that already got a
    // type error is not reported as unknown too.
    asked_.emplace_back(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  void wrongType(const char* key, const char* expected) { problem(key, std::string("must be ") + expected); }
  void problem(const char* key, const std::string& what) {
    Log::error(std::string(source_) + ": ad setting \"" + prefix_ + key + "\" " + what + "; keeping the previous value");
  }

  const Json& object_;
  std::string_view source_;
  std::string prefix_;
  std::vector<std::string> asked_;
};

constexpr double kMaxSeconds = 600.0;
constexpr double kMaxRevenue = 1000.0;

}  // namespace

const std::string& AdSettings::adUnitId(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return interstitialAdUnitId;
    case AdFormat::Rewarded: return rewardedAdUnitId;
    case AdFormat::Banner: return bannerAdUnitId;
  }
  // Reached only by a value outside the enum; a reference has to refer to something, so the
  // banner's id is given.
  return bannerAdUnitId;
}

double AdSettings::revenue(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return interstitialRevenue;
    case AdFormat::Rewarded: return rewardedRevenue;
    case AdFormat::Banner: return bannerRevenue;
  }
  return 0.0;
}

bool AdSettings::applyJson(std::string_view text, std::string_view source) {
  Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    Log::error(std::string(source) + ": ad settings are not valid JSON; file ignored");
    return false;
  }
  if (!root.is_object()) {
    Log::error(std::string(source) + ": ad settings must be a JSON object; file ignored");
    return false;
  }
  FieldReader top(root, source, "");
  top.identifier("sdkKey", sdkKey);
  top.text("networkName", networkName);
  if (const Json* units = top.object("adUnits")) {
    FieldReader r(*units, source, "adUnits.");
    r.identifier("interstitial", interstitialAdUnitId);
    r.identifier("rewarded", rewardedAdUnitId);
    r.identifier("banner", bannerAdUnitId);
    r.warnUnknown();
  }
  top.number("fillRate", fillRate, 0.0, 1.0);
  top.number("loadLatencySeconds", loadLatencySeconds, 0.0, kMaxSeconds);
  top.number("loadFailureRate", loadFailureRate, 0.0, 1.0);
  top.integer("loadFailureCode", loadFailureCode, INT32_MIN, INT32_MAX);
  top.number("displayFailureRate", displayFailureRate, 0.0, 1.0);
  top.integer("displayFailureCode", displayFailureCode, INT32_MIN, INT32_MAX);
  top.number("rewardedCountdownSeconds", rewardedCountdownSeconds, 0.0, kMaxSeconds);
  top.number("headlessCloseSeconds", headlessCloseSeconds, 0.0, kMaxSeconds);
  top.number("closeDelaySeconds", closeDelaySeconds, 0.0, kMaxSeconds);
  if (const Json* reward = top.object("reward")) {
    FieldReader r(*reward, source, "reward.");
    r.text("label", rewardLabel);
    r.integer("amount", rewardAmount, 0, 1000000);
    r.warnUnknown();
  }
  if (const Json* revenueSettings = top.object("revenue")) {
    FieldReader r(*revenueSettings, source, "revenue.");
    r.number("interstitial", interstitialRevenue, 0.0, kMaxRevenue);
    r.number("rewarded", rewardedRevenue, 0.0, kMaxRevenue);
    r.number("banner", bannerRevenue, 0.0, kMaxRevenue);
    r.warnUnknown();
  }
  if (const Json* titles = top.object("titles")) {
    FieldReader r(*titles, source, "titles.");
    r.text("interstitial", interstitialTitle);
    r.text("rewarded", rewardedTitle);
    r.warnUnknown();
  }
  top.warnUnknown();
  return true;
}

bool AdSettings::applyFile(const std::filesystem::path& file) {
  std::string text, problem;
  if (!readWholeFile(file.string(), file_cap::kData, text, problem)) {
    Log::error("Could not read ad settings " + file.string() + ": " + problem);
    return false;
  }
  return applyJson(text, file.string());
}

AdSettings AdSettings::load(const std::filesystem::path& shippedFile, const std::filesystem::path& overrideFile) {
  AdSettings settings;
  settings.applyFile(shippedFile);
  std::error_code ec;
  // The override is optional, so its absence is silent, and this form of exists() reports a failed
  // check through ec instead of throwing. A failed applyFile() is not fatal either: the settings
  // keep what they had, at worst the defaults.
  if (!overrideFile.empty() && std::filesystem::exists(overrideFile, ec)) settings.applyFile(overrideFile);
  return settings;
}

}  // namespace host
