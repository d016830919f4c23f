// Not yet: no course is plotted; the craft keeps whatever route it holds.
#include "world/route_course.h"

void route_plot_course(Region*, const char*) {}
