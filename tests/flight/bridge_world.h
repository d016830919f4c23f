// The craft world with the capital ship commanded in space, its reactor
// online and power for communications, for the tests of the keys and the
// bridge commands; and a prompt brought on show.
#pragma once
#include <algorithm>
#include <vector>

#include "core/keyboard.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/weapon_groups.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/world/craft_world.h"

class BridgeWorld : public CraftWorld {
   protected:
    void SetUp() override {
        CraftWorld::SetUp();
        draw_setup(0);
        CraftRecord& s = ship_at(space);
        s.reactor_online = 1;
        s.fuel = 1000000;
        p->power_allocation[5] = 2;  // communications: the prompts can be seen
        crew_message_flush();
        crew_messages_posted.clear();
        saved_contacts = contact_list;
        contact_list = contacts;
        contact_count = -1;
        contact_region = nullptr;
    }
    void TearDown() override {
        crew_message_flush();
        pending_prompt = 0;
        flight_exit = 0;
        self_destruct_ms = 0;
        contact_list = saved_contacts;
        contact_count = -1;
        contact_region = nullptr;
        view_object = nullptr;
        CraftWorld::TearDown();
    }
    CraftRecord& ship() { return craft_table[CRAFT_CAPITAL_SHIP]; }
    // The key codes queued so far, taken from the queue.
    static std::vector<int32_t> queued_keys() {
        std::vector<int32_t> out;
        for (int32_t c; (c = key_queue_pop()) != 0;) out.push_back(c);
        return out;
    }
    // Lists the object as contact i at its position, the list valid for the
    // commanded craft's region.
    void list_contact(int i, WorldObject* o, int16_t colour = 15) {
        contacts[i] = ContactEntry{o, nullptr, colour, o->position};
        contact_count = std::max(contact_count, int32_t(i + 1));
        contact_region = commanded_craft->region;
    }
    ContactEntry contacts[CONTACT_CAPACITY]{};
    ContactEntry* saved_contacts = nullptr;
    // Posts a prompt and lets the message line open it; what was said is
    // forgotten.
    void prompt(int32_t kind, const char* text = "Q?") {
        crew_message_post(0, text, nullptr, nullptr, 0, 15, kind);
        state_current = SCREEN_FLIGHT;
        for (int i = 0; i < 8 && pending_prompt != kind; ++i) message_line_draw(0, 319, 190, 199);
        state_current = 0;
        ASSERT_EQ(pending_prompt, kind);
        crew_messages_posted.clear();
    }
};
