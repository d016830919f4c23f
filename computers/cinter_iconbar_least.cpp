// Not yet: the icon bar is not built. It offers no screens and returns -1
// at once, so the event loop's icon-bar step only sets the pointer colour.
#include "computers/cinter_iconbar.h"

int32_t cinter_icon_bar() {
    return -1;
}
