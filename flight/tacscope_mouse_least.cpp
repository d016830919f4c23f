// Not yet: the tactical scope is not built; the pointer is drawn by the
// display layer at refresh, never into the frame, so there is nothing to
// take off the screen around a copy and both calls do nothing.
#include "flight/tacscope_mouse.h"

void tacscope_mouse_hide() {}
void tacscope_mouse_show() {}
