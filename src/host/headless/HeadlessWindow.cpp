/*
 * Passes a changed size to Input when pumped, and releases held input before reporting lost focus.
 */
#include "host/headless/HeadlessWindow.h"

#include "host/input/Input.h"

namespace host {

bool HeadlessWindow::pumpEvents(Input& input) {
  if (input.screenSize() != size_) input.setScreen(size_);
  return !quit_;
}

void HeadlessWindow::simulateFocus(bool focused, Input& input) {
  if (!focused) input.releaseAll();
  if (onFocus_) onFocus_(focused);
}

}  // namespace host
