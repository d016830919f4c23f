// The bridge pop-up menus' list of the objects their entries name.
#pragma once

struct WorldObject;

constexpr int MENU_OBJECT_COUNT = 25;
extern WorldObject* menu_object_list[MENU_OBJECT_COUNT];
