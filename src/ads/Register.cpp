/*
 * Makes AdsScript known to the component registry through one call.
 */
#include "ads/Register.h"

#include "ads/AdsScript.h"
#include "host/core/TypeInfo.h"

void registerAdsComponents() { host::registerComponent<AdsScript>(); }
