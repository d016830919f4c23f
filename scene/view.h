// The view of the flight deck: which view is shown, from which seat or
// camera, looking at which object; the camera of the frame; and the frame
// driver of the 3D view, scene_render.
//
// Camera axes: an object's orientation holds its forward axis in column 0,
// its sideways axis in column 1 and its up axis in column 2. camera_matrix
// maps world to camera space: its rows are the camera's x (sideways), y (up)
// and depth (forward) axes, its fourth column the translation.
//
// The save game stores view_kind, crew_view and camera_external, then
// camera_yaw, camera_pitch, camera_distance and view_object.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct Region;
struct WorldObject;

// Values of view_kind.
enum : int32_t {
    VIEW_INTERCEPTOR = 0,  // pilot, forward
    VIEW_COPILOT = 1,
    VIEW_INTERCEPTOR_LEFT = 2,
    VIEW_INTERCEPTOR_RIGHT = 3,
    VIEW_BRIDGE = 4,
    VIEW_EXTERNAL = 5,
    VIEW_REAR = 6,
    VIEW_LEFT = 7,
    VIEW_RIGHT = 8,
    VIEW_TACTICAL = 10,
    VIEW_CAMERA_POSITION = 11,  // a capital-ship camera position
    VIEW_SHUTTLE = 12,
    VIEW_SHUTTLE_REAR = 13,
    VIEW_SHUTTLE_LEFT = 14,
    VIEW_SHUTTLE_RIGHT = 15,
    VIEW_ATV = 16,
    VIEW_ATV_REAR = 17,
    VIEW_ATV_LEFT = 18,
    VIEW_ATV_RIGHT = 19,
};

// External camera behaviours (view_side).
enum : int32_t {
    SIDE_LOCKED = 0,     // follows the object rigidly
    SIDE_FLOATING = 1,   // moves half-way to its place each frame
    SIDE_STATIC = 2,     // stays at camera_anchor, turned to the object
    SIDE_ALONGSIDE = 3,  // keeps the last position
};

extern int32_t view_kind;
// 1: the cockpit view through a crew member's eyes (no panel picture, no
// profiler); pressing the current view's button again toggles it.
extern int32_t crew_view;
extern int32_t camera_external;   // 1 while an external camera is in use
extern WorldObject* view_object;  // shown by the external camera; null for none
extern int32_t view_side;
extern int32_t camera_distance;  // thousandths of the shown object's radius
extern int32_t camera_yaw;       // about the object's up axis, 16-bit angle units
extern int32_t camera_pitch;     // about its sideways axis
// The world point the camera hangs from: the viewer's position in cockpit
// views, the eye of the floating and static cameras.
extern Vec3 camera_anchor;
extern Vec3 camera_position;       // the eye of the current frame
extern Vec3 camera_position_copy;  // taken after the camera is set up
extern Matrix34 camera_matrix;
extern int32_t boresight_row;  // screen row of the view's forward direction
extern int32_t frame_parity;   // flips every frame
// The space background flashes in colour flash_colours[n] while flash_count
// = n counts down (both filled by the world).
extern uint8_t flash_colours[8];
extern int32_t flash_count;
// The space background's colour for this frame, flash_colours[flash_count]
// with a stray count held to the table, and the count one nearer 0.
int32_t space_flash_colour();
extern int32_t anim_frame_clock;  // counts frames; animated textures run on it
// The region the current frame shows: the tactical scope's while it is
// open, else the commanded craft's.
extern Region* scene_region;

// Switches the cockpit view of the commanded craft (button 0-4; 0 only
// leaves the external camera).
void view_select(int32_t button);
// Switches to the external camera (mode 0-6; any other mode sets only the
// common values and the anchor).
void view_set_external(int32_t mode);
// Switches the capital ship to camera position n (1-3), or back to the
// bridge when n is the current one.
void view_select_camera(int32_t n);
// Draws and presents one frame of the 3D view.
void scene_render();
// The Tracking block of one object from text row `row` (debug overlay).
void tracking_overlay_draw(WorldObject* object, int32_t row, const char* title);

// The camera of the frame for the current view: camera_position (and its
// copy), camera_anchor, camera_matrix, boresight_row and, in a cockpit view,
// the commanded craft's attitude. Returns the region to draw: the external
// camera's object's, else the one given.
Region* view_camera_setup(Region* region);
