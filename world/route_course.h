// The navigation computer's course plotting.
#pragma once

struct Region;

// Plots a course for the commanded craft from its region to the named
// destination.
void route_plot_course(Region* from, const char* destination);
