// The tactical scope's handling of the mouse pointer around a frame copy.
#pragma once

// Before the back buffer is copied to the screen: read the pointer and take
// it off the screen for the copy.
void tacscope_mouse_hide();
// After the copy: show the pointer again.
void tacscope_mouse_show();
