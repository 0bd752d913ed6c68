/*
 * Holds the one installed ad service and names the ad formats.
 */
#include "host/ads/AdMediation.h"

namespace host {
namespace {
// A function-local static is built on first use, whatever the start-up order of other globals.
std::unique_ptr<AdMediation>& installed() {
  static std::unique_ptr<AdMediation> service;
  return service;
}
}  // namespace

std::string_view adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "unknown";
}

AdMediation* Ads::mediation() { return installed().get(); }
// Assigning destroys the former service, so pointers obtained earlier from mediation() must not be
// used afterwards.
void Ads::setMediation(std::unique_ptr<AdMediation> service) { installed() = std::move(service); }

}  // namespace host
