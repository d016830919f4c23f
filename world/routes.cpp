/*
 * Keeps one counted Route for each pair of regions in use and hands it to dynamic objects and to
 * the commanded craft. A request looks through route_list first and searches the region graph only
 * when nothing matches. The search uses search_mark in the regions as shared scratch state, so two
 * searches must not overlap. A holder that changes its route releases the old one, stores the new
 * one and sets its hop index back to 0.
 */
#include "world/routes.h"

#include <cctype>
#include <new>
#include <string>

#include "core/fatal.h"
#include "flight/crew_messages.h"
#include "player/craft_table.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/region.h"
#include "world/route_course.h"

Route* route_list = nullptr;

const StaticInstance* route_hop_instance(const RouteHop& hop) {
    if (hop.from_region < 0 || hop.from_region >= region_count) return nullptr;
    const Region& r = region_table[hop.from_region];
    // Instance numbers run on across regions: with first_static 40, instance 43 is position 3
    // here. A number belonging to another region falls outside the range and gives null.
    const int32_t position = int32_t(hop.instance) - r.first_static;
    if (position < 0 || position >= r.static_count) return nullptr;
    return &r.statics[position];
}

namespace {

constexpr int32_t NAV_OFFICER = 4;
// Longer than any destination name the navigation computer leaves.
constexpr size_t DESTINATION_LIMIT = 64;

bool is_gateway(const StaticInstance& s) {
    return s.kind == STATIC_JUMP_POINT || s.kind == STATIC_WORMHOLE;
}

// Depth-first from region r, filling hops[position..]; the marks keep the
// search off the regions already on the path.
bool search(Region* r, int position, int limit, int16_t target, Route* route) {
    r->search_mark = 1;
    for (int i = 0; i < r->static_count; ++i) {
        const StaticInstance& s = r->statics[i];
        // A gateway that leads nowhere is bad data, not a way on.
        if (!is_gateway(s) || s.link_count <= 0 || !s.links[0]) continue;
        Region* q = s.links[0];
        if (q->search_mark) continue;
        const int16_t number = static_cast<int16_t>(i + r->first_static);
        if (q->index == target) {
            // Hops are written only once the target is reached, so they fill from the last to the
            // first: on a way of two gateways, hops[1] is written before hops[0].
            route->hops[position] = {number, r->index, target};
            return true;
        }
        if (limit > 1 && search(q, position + 1, limit - 1, target, route)) {
            route->hops[position] = {number, r->index, q->index};
            return true;
        }
    }
    // A failed branch takes its mark away, so that another path may still pass through this
    // region. A successful search leaves its marks set.
    r->search_mark = 0;
    return false;
}

WorldObject* first_gateway_node(const Route* route) {
    const StaticInstance* s = route_hop_instance(route->hops[0]);
    return s ? s->node : nullptr;
}

// The region name the navigation computer's destination text stands for.
std::string destination_region_name(const char* text) {
    std::string name;
    for (size_t i = 0; text && text[i] && i < DESTINATION_LIMIT; ++i) name += text[i];
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Found in the upper-case copy but replaced in the original, which works because both have the
    // same length. "Zerozur-3" becomes "POLAR-3", then "POLAR-3Z", and finally "POLAR3Z".
    const size_t at = upper.find("ZEROZUR");
    if (at != std::string::npos) name.replace(at, 7, "POLAR");
    name += 'Z';
    std::erase(name, '-');
    return name;
}

}  // namespace

Route* route_find_or_build(Region* from, Region* to) {
    if (!from || !to) return nullptr;
    for (Route* r = route_list; r; r = r->next) {
        if (r->from == from->index && r->to == to->index) {
            ++r->references;
            return r;
        }
    }
    Route* route = new (std::nothrow) Route{};
    if (!route) alloc_failed("connect", __LINE__);
    route->references = 1;
    route->from = from->index;
    route->to = to->index;
    // Clears marks left by an earlier success. The start region is marked during the search, so a
    // route from a region to itself is not found.
    for (int i = 0; i < region_count; ++i) region_table[i].search_mark = 0;
    for (int limit = 1; limit <= ROUTE_DEPTH_LIMIT; ++limit) {
        if (search(from, 0, limit, to->index, route)) {
            route->next = route_list;
            route_list = route;
            return route;
        }
    }
    delete route;
    return nullptr;
}

void route_release(Route* route) {
    if (!route) return;
    if (--route->references > 0) return;
    // Walking the links themselves lets the head and a later route be unhooked in the same way.
    for (Route** link = &route_list; *link; link = &(*link)->next) {
        if (*link == route) {
            *link = route->next;
            delete route;
            return;
        }
    }
}

void route_free_all() {
    while (Route* r = route_list) {
        route_list = r->next;
        delete r;
    }
}

WorldObject* route_assign(WorldObject* object, Region* destination) {
    DynObject* o = as_dynamic(object);
    if (!o) return nullptr;
    // If this was the last reference, the route is freed, and a request for the same pair of
    // regions builds it anew.
    route_release(o->route);
    o->route = route_find_or_build(o->region, destination);
    o->route_hop = 0;
    return o->route ? first_gateway_node(o->route) : nullptr;
}

void route_plot_course(Region* from, const char* destination) {
    CraftRecord* craft = commanded_craft;
    Region* target = region_find(destination_region_name(destination).c_str());
    if (craft && target) {
        route_release(craft->route);
        craft->route = route_find_or_build(from, target);
        craft->route_hop = 0;
    }
    // An unknown destination leaves the craft's old route alone. With a known one that cannot be
    // reached, the old route has already been released and the craft holds none.
    if (!craft || !target || !craft->route) {
        crew_message_post(NAV_OFFICER, "I AM UNABLE TO PLOT A COURSE FOR THAT DESTINATION",
                          "SBV82BNO.WAV", nullptr, 500, 15, 0);
        return;
    }
    WorldObject* gateway = first_gateway_node(craft->route);
    craft->target = gateway;
    craft->selected = gateway;
    craft->nid_page = 1;
    craft->display_focus = 1;
    craft->nid_item = 0;
    // Autopilot is switched on only when no control bit is set; an existing choice is kept.
    if (craft->control_bits == 0) craft->control_bits = CONTROL_AUTOPILOT;
    craft->manoeuvre = MANOEUVRE_COLLIDE;
    crew_message_post(NAV_OFFICER, "COURSE PLOTTED FROM NAV CO-ORDINATES", "SBV82ANO.WAV", nullptr,
                      500, 15, 0);
}
