#pragma once
// Which controls the player is using now, for hints that show them: the on-screen touch buttons
// while they are shown, else the keyboard or the gamepad, whichever was pressed last (the
// keyboard until anything is pressed).
namespace level {

enum class Controls { Touch = 0, Keyboard = 1, Gamepad = 2 };

// Looks at this frame's input; cheap enough to call every frame.
Controls ControlsInUse();
// Forgets what was pressed last (back to the keyboard), as at program start.
void ResetControlsInUse();

}  // namespace level
