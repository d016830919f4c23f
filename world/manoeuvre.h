// The AI states of a computer-run object and its manoeuvre step: the orders
// (what it is meant to do), the manoeuvre state (how it moves this step) and
// the steering state (how it turns, world/steering.h), with their names; the
// manoeuvre step with its evasive jinks; the motion integrator of the
// computer-run objects; and the braking of DECELERATE.
//
// The speed setting serves twice: on entry to motion_integrate it is the
// thrust along the nose, on exit the measured speed (speed_measured set).
// The region step clears it after the step whenever speed_measured is set,
// so an object keeps its velocity from step to step and gains or loses speed
// only where a manoeuvre writes the speed setting after the integrator.
#pragma once
#include <cstdint>

struct DynObject;

enum OrderState : uint8_t {
    ORDERS_STRIKE = 0,
    ORDERS_INTERCEPT = 1,
    ORDERS_PATROL = 2,
    ORDERS_CAP = 3,
    ORDERS_RTB = 4,
    ORDERS_FLYTO = 5,
    ORDERS_ESCORT = 6,
    ORDERS_EVAC = 7,
    ORDERS_REPAIR = 8,
    ORDERS_RESUPPLY = 9,
    ORDERS_SAD = 10,
    ORDERS_HOLD = 11,
    ORDERS_JUMP = 12,
    ORDERS_STARBASE = 13,
    ORDERS_ENTER_ATMOSPHERE = 14,
    ORDERS_OTS_AIM = 15,
    ORDERS_GET_CARGO = 16,
    ORDERS_GET_DRONE = 17,
    ORDERS_GET_TEAM = 18,
    ORDERS_GET_ATV = 19,
    ORDERS_DEPLOY_CARGO = 20,
    ORDERS_DEPLOY_DRONE = 21,
    ORDERS_DEPLOY_TEAM = 22,
    ORDERS_DEPLOY_ATV = 23,
    ORDERS_LEAVE = 24,
    ORDERS_ESCAPE = 25,
    ORDERS_CAPTURE = 26,
    ORDERS_RELEASE = 27,
    ORDERS_ESCAPE_2 = 28,
    ORDERS_NONE = 29,
};

enum ManoeuvreState : uint8_t {
    MANOEUVRE_DRIFT = 0,
    MANOEUVRE_BREAK = 1,
    MANOEUVRE_COLLIDE = 2,
    MANOEUVRE_ACCELERATE = 3,
    MANOEUVRE_DECELERATE = 4,
    MANOEUVRE_CRUISE = 5,
    MANOEUVRE_ENTER_ORBIT = 6,
    MANOEUVRE_ORBIT = 7,
    MANOEUVRE_LEAVE_ORBIT = 8,
    MANOEUVRE_ODS_ORBIT = 9,
    MANOEUVRE_ESCORT = 10,
    MANOEUVRE_WAYFOLLOW = 11,
    MANOEUVRE_NAVDELAY = 12,
    MANOEUVRE_PURE_PURSUE = 13,
    MANOEUVRE_TARGET_SEARCH = 14,
    MANOEUVRE_LEAVE_PLANET = 15,
    MANOEUVRE_DEPLOY_TEAM = 16,
    MANOEUVRE_LEVEL_OUT = 17,
    MANOEUVRE_FALL_ACCELERATE = 18,
    MANOEUVRE_FALL_TERMINAL_V = 19,
    MANOEUVRE_FALL_DECELERATE = 20,
    MANOEUVRE_BEAM_UP = 21,
    MANOEUVRE_BEAM_DOWN = 22,
    MANOEUVRE_HALT = 23,
    MANOEUVRE_HYPER_HALT = 24,
    MANOEUVRE_HYPER_ORIENT = 25,
    MANOEUVRE_PROJECTILE = 26,
};

// The names the tracking overlay prints; "UNKNOWN" for other values.
const char* order_state_name(int32_t orders);
const char* manoeuvre_state_name(int32_t manoeuvre);
const char* steering_state_name(int32_t steering);

// One manoeuvre step (the AI step runs it).
void manoeuvre_step(DynObject* object, int32_t dt);
// The motion integrator of the computer-run objects (type flag 0x20).
void motion_integrate(DynObject* object, int32_t dt);
// The braking thrust of DECELERATE.
void motion_brake(DynObject* object, int32_t dt);
