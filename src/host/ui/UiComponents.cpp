#include "host/ui/UiComponents.h"

#include "host/core/TypeInfo.h"

namespace host {

void registerUiComponents() {
  registerComponent<Canvas>();
  registerComponent<RectTransform>();
  registerComponent<CanvasGroup>();
  registerComponent<UiImage>();
  registerComponent<UiText>();
  registerComponent<Button>();
  registerComponent<Slider>();
  registerComponent<PointerTrigger>();
  registerComponent<FocusScope>();
}

}  // namespace host
