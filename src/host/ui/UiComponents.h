#pragma once
// Every interface component, and their registration for data files (names = class names).
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/FocusScope.h"
#include "host/ui/PointerTrigger.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiModule.h"
#include "host/ui/UiText.h"

namespace host {

// Canvas, RectTransform, CanvasGroup, UiImage, UiText, Button, Slider, PointerTrigger,
// FocusScope.
void registerUiComponents();

}  // namespace host
