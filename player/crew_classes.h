// The classes of the roster places: where each goes for a duty, where it
// rests, what extra state it keeps and saves. Officers are cloned after
// death, pilots keep skills and tallies, system engineers repair components
// and clean radiation, marines equip for combat, guests carry a name.
//
// Constructors only install the class; set-up is `init` (officers, marines,
// guests) or crew_init_fields.
#pragma once
#include <cstdint>

#include "player/crew_member.h"

// Stream form sizes of the classes.
constexpr uint32_t CREW_OFFICER_FORM_SIZE = 31;
constexpr uint32_t CREW_PILOT_FORM_SIZE = 40;
constexpr uint32_t CREW_MARINE_FORM_SIZE = 35;
constexpr uint32_t CREW_GUEST_FORM_SIZE = 49;
constexpr int GUEST_NAME_SIZE = 20;

struct OfficerFields {
    uint8_t officer_byte = 0;
    uint8_t hire_experience = 0;
};
struct PilotFields {
    uint8_t skill_1 = 0, skill_2 = 0;
    int16_t sorties = 0;
    int16_t kills = 0;
    uint8_t hire_skill_1 = 0, hire_skill_2 = 0;
    uint8_t pilot_byte = 0;
};
struct MarineFields {
    uint8_t gear_1 = 0, gear_2 = 0, gear_3 = 0;
    uint8_t charges = 0;
    int8_t countdown = 0;  // -1: counting starts at the equipment store
    uint8_t supplies = 0;
};
struct GuestFields {
    char guest_name[GUEST_NAME_SIZE] = {};  // no terminator when full
};

// The tables of the extra fields, written in front of the base form.
extern const ImageRecord crew_officer_form;  // 2 bytes
extern const ImageRecord crew_pilot_form;    // 9 bytes
extern const ImageRecord crew_marine_form;   // 6 bytes
extern const ImageRecord crew_guest_form;    // 20 bytes

class Officer : public CrewMember, public OfficerFields {
   public:
    void set_duty(int16_t code) override;
    void update() override;
    bool write(FILE* stream) const override;
    bool read(FILE* stream) override;
    // Cloning: 2 starts, 3 suspends, 4 resumes, 5 is one step (answers 1
    // when the clone is finished).
    int32_t signal(int16_t code) override;
    int16_t rest_location(int32_t i) const override;

    virtual void init(int16_t index);
    virtual void make_vacant();
    virtual void restore();
    // The text shown for the place; null for the commander (its name is the
    // record's).
    virtual const char* name() const = 0;
    virtual void end_cloning();
};

class Commander : public Officer {
   public:
    void set_duty(int16_t code) override;
    void update() override;
    const char* name() const override { return nullptr; }
};

// The eight officers keep their station and a fixed name each.
class StationOfficer : public Officer {
   public:
    StationOfficer(int16_t station, const char* fixed_name)
        : station_(station), name_(fixed_name) {}
    void set_duty(int16_t code) override;
    const char* name() const override { return name_; }

   private:
    int16_t station_;
    const char* name_;
};

class ChiefEngineer : public StationOfficer {
   public:
    ChiefEngineer();
};
class FlightOfficer : public StationOfficer {
   public:
    FlightOfficer();
};
class CommsOfficer : public StationOfficer {
   public:
    CommsOfficer();
};
class NavigationsOfficer : public StationOfficer {
   public:
    NavigationsOfficer();
};
class CombatOfficer : public StationOfficer {
   public:
    CombatOfficer();
};
class MedicalOfficer : public StationOfficer {
   public:
    MedicalOfficer();
};
class ResearchEngineer : public StationOfficer {
   public:
    ResearchEngineer();
};
class TacticalOfficer : public StationOfficer {
   public:
    TacticalOfficer();
};

class Pilot : public Officer, public PilotFields {
   public:
    void set_duty(int16_t code) override;
    bool write(FILE* stream) const override;
    bool read(FILE* stream) override;
    int16_t rest_location(int32_t i) const override;
    void init(int16_t index) override;
    void restore() override;
    void end_cloning() override;
};

// The eight pilots differ only in their call sign.
class CallSignPilot : public Pilot {
   public:
    explicit CallSignPilot(const char* call_sign) : call_sign_(call_sign) {}
    const char* name() const override { return call_sign_; }

   private:
    const char* call_sign_;
};
class PilotScorpion : public CallSignPilot {
   public:
    PilotScorpion() : CallSignPilot("SCORPION") {}
};
class PilotNightwing : public CallSignPilot {
   public:
    PilotNightwing() : CallSignPilot("NIGHTWING") {}
};
class PilotHellraiser : public CallSignPilot {
   public:
    PilotHellraiser() : CallSignPilot("HELLRAISER") {}
};
class PilotRoamer : public CallSignPilot {
   public:
    PilotRoamer() : CallSignPilot("ROAMER") {}
};
class PilotLace : public CallSignPilot {
   public:
    PilotLace() : CallSignPilot("LACE") {}
};
class PilotRogue : public CallSignPilot {
   public:
    PilotRogue() : CallSignPilot("ROGUE") {}
};
class PilotShadow : public CallSignPilot {
   public:
    PilotShadow() : CallSignPilot("SHADOW") {}
};
class PilotStarfire : public CallSignPilot {
   public:
    PilotStarfire() : CallSignPilot("STARFIRE") {}
};

class SystemEngineer : public CrewMember {
   public:
    void set_duty(int16_t code) override;
    void update() override;
    int16_t rest_location(int32_t i) const override;
    bool accepts_location(Location* location) override;
    // A request for exactly RADIATED is ignored: the engineers clean it.
    void set_flags(uint16_t bits) override;
};

class FlightEngineer : public CrewMember {
   public:
    void set_duty(int16_t code) override;
    void update() override;
    int16_t rest_location(int32_t i) const override;
};

class Medic : public CrewMember {
   public:
    void set_duty(int16_t code) override;
    void update() override;
    int16_t rest_location(int32_t i) const override;
};

class Marine : public CrewMember, public MarineFields {
   public:
    void set_duty(int16_t code) override;
    void update() override;
    bool write(FILE* stream) const override;
    bool read(FILE* stream) override;
    // 1 answers the countdown; 7 hurries the equipping.
    int32_t signal(int16_t code) override;
    void injure(int32_t amount) override;
    virtual void init(int16_t index);
};

class MarineTroop1 : public Marine {
   public:
    void set_duty(int16_t code) override;
    int16_t rest_location(int32_t i) const override;
};

class MarineTroop2 : public Marine {
   public:
    void set_duty(int16_t code) override;
    int16_t rest_location(int32_t i) const override;
};

class Guest : public CrewMember, public GuestFields {
   public:
    void set_duty(int16_t code) override;
    bool write(FILE* stream) const override;
    bool read(FILE* stream) override;
    int16_t rest_location(int32_t i) const override;
    virtual void init(int16_t index, const char* name);
    virtual void make_vacant();
};

class Prisoner : public CrewMember {
   public:
    void set_duty(int16_t code) override;
    void update() override;
    int16_t rest_location(int32_t i) const override;
};

class Intruder : public CrewMember {
   public:
    void update() override;
    int16_t rest_location(int32_t i) const override;
};
