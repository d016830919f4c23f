// Script triggers and hooks.
#pragma once

struct WorldObject;

// The object whose detection block is running; null outside one.
extern WorldObject* detect_owner;
