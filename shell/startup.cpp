/*
 * Takes the program from its first call to its exit. game_main starts the platform and the traps,
 * init reads the switches and then loads data and opens devices in a fixed order, and either a
 * test object is flown or main_loop runs. Clean-up functions are registered with the shutdown
 * before the libraries and data are loaded, so a failure on the way can give back what exists so
 * far. Failures do not return to the caller: they shut down, print a message and leave with an
 * exit code.
 */
#include "shell/startup.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/interrupts.h"
#include "core/joystick.h"
#include "core/keyboard.h"
#include "core/mfs.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/profiler.h"
#include "core/random.h"
#include "core/switches.h"
#include "flight/cockpit.h"
#include "flight/commlink.h"
#include "flight/contact_list.h"
#include "flight/flight_loop.h"
#include "flight/joystick_controls.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "pte/pte_lifecycle.h"
#include "scene/anim_entries.h"
#include "scene/sky.h"
#include "shell/gfx2d_hooks.h"
#include "shell/handover.h"
#include "shell/main_loop.h"
#include "sound/sound.h"
#include "world/alliance.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/spawn.h"
#include "world/world_data.h"

// Stays 0 without the V switch; init passes it to gk_svga_init.
int32_t svga_chip_requested = 0;

const char* const svga_chip_names[SVGA_CHIP_COUNT] = {
    "UNKNOWN",
    "VESA",
    "AHEAD A",
    "AHEAD B",
    "ATI 18800",
    "ATI 18800-1",
    "ATI 28800/38800",
    "C&T 82C451/455/456/457",
    "C&T 82C452",
    "C&T 82C450/453",
    "GENOA 6000 SERIES",
    "OAK OTI-067",
    "PARADISE PVGA1A",
    "PARADISE WD90C00/WD90C10",
    "PARADISE WD90C11/30/31/33",
    "TRIDENT 8800",
    "TRIDENT 8900/9000",
    "TSENG ET3000",
    "TSENG ET4000",
    "VIDEO7",
    "CIRRUS LOGIC 5400/6200/7540",
    "S3 SERIES",
    "NCR 77C22/77C32",
    "OAK OTI-077",
    "OAK OTI-087",
    "OAK OTI-087 (DIAMOND VIPER BIOS)",
    "CIRRUS LOGIC 6400 SERIES",
    "AVANCE LOGIC 2000 SERIES",
    "ARK LOGIC 1000/2000",
    "ATI 68800 (MACH32)",
    "ATI 88800 (MACH64)",
    "C&T 64000/65500 SERIES",
    "REALTEK 3100 SERIES",
    "MATROX MGA-2064W (Millennium)",
    "SiS",
};

// Numbers outside the table, negative ones included, give the name of entry 0.
const char* svga_chip_name(int32_t chip) {
    if (chip < 0 || chip >= SVGA_CHIP_COUNT) return svga_chip_names[0];
    return svga_chip_names[chip];
}

namespace {

constexpr const char* MODULE = "diruruvi";
constexpr int32_t PLANET_RADIUS = 0x8000000;
constexpr int CHIP_LIST_PAGE = 23;
constexpr int ESCAPE_CHAR = 27;

// A signed decimal number from p on (p moves past it); no digits read as 0.
// Values beyond 32 bits stop growing rather than overflow.
int32_t read_number(const char*& p) {
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // The last step starts below 2^31, so the value stays far inside 64 bits. 99999999999
        // stops growing at 9999999999 and is then cut to 2147483647; the remaining digits are
        // still passed over.
        if (value < INT64_C(0x80000000)) value = value * 10 + (*p - '0');
        ++p;
    }
    // The sign is applied before the limits, so -2147483648 comes through exact.
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}

// The sign picks the place: 3 logs at level 3 to debug.txt, -3 at level 3 to standard output.
// Level 0 opens nothing.
void open_log(int32_t level) {
    if (level == 0) return;
    if (level < 0) {
        log_file = stdout;
        // The lowest 32-bit number has no positive counterpart, so it becomes the highest.
        log_level = level == INT32_MIN ? INT32_MAX : -level;
    } else {
        log_file = plat_fopen("debug.txt", "w+");
        // Unbuffered, so lines already logged are in the file even if the program dies.
        if (log_file) std::setvbuf(log_file, nullptr, _IONBF, 0);
        log_level = level;
    }
    // With no file the level returns to 0, which is how the other code sees that there is no log.
    if (!log_file) log_level = 0;
}

// The chip table a page at a time; a key goes on, Escape (or no terminal to
// ask) ends the program, as does the end of the list.
[[noreturn]] void list_video_chips() {
    std::printf("List of supported video chips:\n");
    int lines = 1;
    for (int chip = 1; chip < SVGA_CHIP_COUNT; ++chip) {
        if (svga_chip_names[chip][0] == ' ') continue;
        // The heading counts as the first line, so chips 1 to 21 fill the first page and the pause
        // comes before chip 22.
        if (++lines == CHIP_LIST_PAGE) {
            std::printf("Press a key for more.\n");
            std::fflush(stdout);
            if (plat_console_key() == ESCAPE_CHAR) plat_exit(10);
            lines = 0;
        }
        std::printf("%2d.  %s\n", chip, svga_chip_names[chip]);
    }
    std::fflush(stdout);
    plat_exit(10);
}

// A start-up failure: the window and sound are released first, then the
// message and the code.
[[noreturn]] void startup_failed(int code, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void startup_failed(int code, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    // Formatted before the shutdown, which may free what the arguments point to. Text beyond 511
    // characters is cut off.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    game_shutdown();
    std::fputs(message, stderr);
    plat_exit(code);
}

void free_player() {
    if (!gamer) return;
    idx_tables_free();
    player_delete(gamer);
    gamer = nullptr;
}

void close_log() {
    // Standard output stays open, because messages and the memory report are still printed after
    // the shutdown.
    if (log_file && log_file != stdout) std::fclose(log_file);
    log_file = nullptr;
}

// These may run after a start-up that failed halfway, so each function must cope with data that
// was not loaded yet.
void register_shutdown_steps() {
    shutdown_register(SHUTDOWN_PLAYER_FREE, free_player);
    shutdown_register(SHUTDOWN_PTE, pteGameShutdown);
    shutdown_register(SHUTDOWN_WORLD_RESET, world_reset);
    shutdown_register(SHUTDOWN_FREE_GAME_DATA, free_game_data);
    shutdown_register(SHUTDOWN_CLASS_FREE_ALL, class_free_all);
    shutdown_register(SHUTDOWN_LOG_CLOSE, close_log);
}

// SETUP.CFG: opened for update up to twice; a missing one is written from the
// defaults in between. A disk that takes no file leaves the defaults to the
// reads that follow.
void settings_file_check() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        FILE* f = plat_fopen("SETUP.CFG", "r+b");
        if (f) {
            std::fclose(f);
            break;
        }
        // The defaults are written after the first miss only; the second pass merely tries to open
        // the result, and start-up goes on whether or not it can.
        if (attempt == 0) {
            std::memcpy(setup_options, setup_default_options, sizeof setup_options);
            setup_write();
        }
    }
    game_srand(static_cast<uint32_t>(std::time(nullptr)));
    setup_read();
    // Taken after setup_read, so the file decides and not the value game_main set.
    hires = setup_options[SETUP_HIRES] != 0;
}

void open_libraries() {
    for (int i = 0; i < LIB_SLOT_COUNT; ++i) {
        const char* path = file_path(DIR_CURRENT, library_file_names[i]);
        lib_ids[i] = MFS_INIT(0, path);
        // Library number 0 means the file could not be opened. No library is optional: the first
        // one missing ends the program.
        if (lib_ids[i] == 0) {
            // Copied first: the path lives in the one path buffer, which the
            // shutdown's own file steps may fill again.
            const std::string missing = path;
            game_shutdown();
            std::fprintf(stderr, "MFS_INIT failed to obtain %s\n", missing.c_str());
            plat_exit(1);
        }
    }
    // Three names for one library, so each group of screens can refer to its own.
    lib_frontend = lib_headquarters = lib_tables = lib_ids[LIB_SLOT_FRONTEND];
    mfs_ready = 1;
}

void load_sintab() {
    MfsEntry* entry = MfsFindEntry(lib_ids[LIB_SLOT_WORLD], "sintab");
    const uint8_t* data =
        entry ? static_cast<const uint8_t*>(DerefLink(lib_ids[LIB_SLOT_WORLD], entry)) : nullptr;
    // With no entry data is null too, and the test stops there before entry->size is read.
    if (!data || !sintab_load(data, size_t(entry->size)))
        startup_failed(1, "error reading sintab\n");
}

void misc_allocations() {
    // The nothrow form returns null instead of throwing, so a shortage goes through alloc_failed.
    // The braces clear the entries.
    contact_list = new (std::nothrow) ContactEntry[CONTACT_CAPACITY]{};
    if (!contact_list) alloc_failed(MODULE, __LINE__);
    // The edge tables and the shading table are fixed arrays of the polygon
    // filler; the one block left to allocate is the work picture.
    scratch_bitmap_alloc();
}

}  // namespace

// Takes arguments that begin with / or - and reads switch letters from them one after another, so
// /RD3K is R, D with 3, and K. Letters count in either case, and unknown characters are passed
// over singly.
void parse_switches(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* p = argv[i];
        if (!p || (*p != '/' && *p != '-')) continue;
        ++p;
        while (*p) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p++)));
            switch (c) {
                case 'C':
                    // Multiplied unsigned, because a large number would overflow a signed product,
                    // which is undefined.
                    draw_distance = static_cast<int32_t>(uint32_t(read_number(p)) * 9u);
                    break;
                case 'D': {
                    // Read even when a log is already open, so that the digits are consumed. The
                    // first D that opens a log wins.
                    const int32_t level = read_number(p);
                    if (!log_file) open_log(level);
                    break;
                }
                case 'F':
                    defer_anim_frames = 1;
                    break;
                case 'I':
                    craft_no_hull_damage = 1;
                    break;
                case 'J':
                    joystick_print_settings();
                    std::fflush(stdout);
                    // Does not return, so the K case below is not run.
                    plat_exit(0);
                case 'K':
                    keyhandler_enabled = 0;
                    break;
                case 'O':
                    defer_anim_frames = 1;
                    // The rest of the argument is the path, so O must be the last switch in it.
                    // The pointer goes into argv, which lasts as long as the program.
                    test_object = p;
                    if (!plat_file_exists(p)) {
                        std::fprintf(stderr, "Test object %s not found\n", p);
                        plat_exit(1);
                    }
                    // Moves to the end, or the letters of the path would be read as switches.
                    p += std::strlen(p);
                    break;
                case 'Q':
                    local_regions_only = 1;
                    break;
                case 'R':
                    skip_title = 1;
                    break;
                case 'V':
                    // The list ends the program, so the number is read only when no question mark
                    // follows.
                    if (*p == '?') list_video_chips();
                    svga_chip_requested = read_number(p);
                    break;
                default:
                    break;
            }
        }
    }
}

// Returns 1 on success; the failures it detects end the program instead. The order matters:
// switches open the log the later steps write to, libraries come before the tables read from them,
// and objects come before the class step that follows them.
int32_t init(int argc, char** argv) {
    register_2d_hooks();
    parse_switches(argc, argv);
    register_shutdown_steps();

    critical_error_install();
    file_init();
    ini_read_paths();
    // The graphics kit needs no protected-mode start of its own here.
    log_printf(1, "fg_initpm()\n");
    lock_interrupt_memory(1);

    log_printf(1, "fg_svgainit()\n");
    const int chip = gk_svga_init(svga_chip_requested);
    std::fprintf(stderr, "Chipset detected: %s\n", svga_chip_name(chip));
    // Chip 0 is the entry UNKNOWN, and start-up does not go on without a known one.
    if (chip == 0) startup_failed(1, "Unknown SVGA Chipset\n");

    // The current mode again, with the mouse.
    gk_mode_set(gk_mode_get());
    if (!gk_mouse_init()) startup_failed(255, "\nYou need a mouse to run this program.\n");
    std::fprintf(stderr, "Mouse driver activated.\n");
    // The host's mouse has no event handler to switch off.

    settings_file_check();

    log_printf(1, "MfsSetLimits(128,0)\n");
    MfsSetLimits(128, 0);
    open_libraries();

    log_printf(1, "Loading anim entries...\n");
    anim_load_entries();
    log_printf(1, "done loading.\n");

    class_load("objclass.dat");

    log_printf(1, "Loading Objects data\n");
    if (!objects_load()) startup_failed(1, "Error loading %s\n", "objects.dat");
    class_after_objects_load();

    log_printf(1, "Loading CONNECT.DAT\n");
    if (!connect_load()) startup_failed(1, "Error loading %s\n", "connect.dat");

    log_printf(1, "Loading STATIONS.DAT\n");
    stations_load();

    log_printf(1, "randomising\n");
    int32_t seed_a = 0, seed_b = 0;
    random_seeds_pick(seed_a, seed_b);
    random_init(seed_a, seed_b);
    // Filled after random_init, so the table comes from the seeds picked just above.
    for (int16_t& value : noise_table) value = static_cast<int16_t>(game_rand());

    log_printf(1, "init_graph_mode()\n");
    init_graph_mode();

    log_printf(1, "Misc allocations\n");
    misc_allocations();

    log_printf(1, "init_gmap()\n");
    init_gmap();

    log_printf(1, "Loading trigtable\n");
    load_sintab();

    log_printf(1, "iam_init()\n");
    iam_init();

    log_printf(1, "alloc mtds\n");
    craft_table_setup();

    log_printf(1, "new PLAYER\n");
    gamer = player_construct();
    // Marks the player as blank: save_player_after_run writes no profile for identity 0.
    gamer->identity = 0;
    setup_read();

    log_printf(1, "alliance_init()\n");
    alliance_init();

    log_printf(1, "palette_load()\n");
    palette_load(nullptr, 0);

    log_printf(1, "set graphics mode\n");
    enter_graph_mode();

    log_printf(1, "Initialise Commlink\n");
    commlink_init();

    log_printf(1, "Initialise pte\n");
    pteGameInit();

    log_printf(1, "sound_init()\n");
    sound_init();

    log_printf(1, "keyboard_open()\n");
    keyboard_open();

    log_printf(1, "control_open()\n");
    control_open();

    log_printf(1, "profile_open()\n");
    profile_open();

    log_printf(1, "Initialise clouds\n");
    clouds_init();

    log_printf(1, "Initialise stars\n");
    stars_init();

    log_printf(1, "Initialise planet\n");
    planet_init(Vec3{0, 0, 0}, PLANET_RADIUS);

    log_printf(1, "init() completed\n");
    return 1;
}

void print_dpmi_memory(FILE* stream) {
    PlatMemoryInfo m{};
    plat_memory_info(&m);
    // Page counts become kilobytes at 4 K a page: 1000 pages print as 4000K.
    auto kb = [](int32_t pages) { return long(pages) * 4; };
    std::fprintf(stream, "\nDpmi memory:\nlinear addr space %5ldK\ntotal physical    %5ldK\n",
                 kb(m.linear_space_pages), kb(m.total_physical_pages));
    // A negative paging file size is printed as 0.
    if (m.virtual_memory)
        std::fprintf(stream, "paging file size  %5ldK\n",
                     m.paging_file_pages < 0 ? 0L : kb(m.paging_file_pages));
    else
        std::fprintf(stream, "Virtual memory NOT active\n");
    std::fprintf(stream, "\nMax un/locked       %5ldK, %5ldK\n", kb(m.max_unlocked_pages),
                 kb(m.max_locked_pages));
    std::fprintf(stream, "Total unlocked/free %5ldK, %5ldK\n", kb(m.total_unlocked_pages),
                 kb(m.total_free_pages));
    std::fprintf(stream, "Free addr space     %5ldK\n", kb(m.free_linear_space_pages));
    std::fprintf(stream, "Largest free block: %5ld bytes\n", long(m.largest_free_block));
}

void free_game_data() {
    planet_free();
    clouds_free();
    gl_free();  // the screen block, the overlay runs and the work picture
    bridge_picture_free();
    delete[] contact_list;
    // Set to null so that a second call deletes nothing.
    contact_list = nullptr;
    world_data_free();  // object types with their names, regions, stations
    craft_table_free_pods();
    name_tree_free_all();
    anim_free_all();
    pteGameFree();
}

void game_main(int argc, char** argv) {
    if (!plat_init()) {
        std::fprintf(stderr, "The platform could not start.\n");
        plat_exit(1);
    }
    // Closing the window thus goes through the same shutdown as a normal end, with exit code 0.
    plat_set_close_handler(shutdown_on_close);
    stack_lock();
    exception_traps_install(-2);
    divide_trap_install();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::fprintf(stderr, "DIRURUVI Release %3.2f, Version %s of %s\n", 1.01, "199z.7",
                 "Oct 24 1996");
    std::fprintf(stderr, "orbitane, rebuilt for today's machines\n");
    print_dpmi_memory(stderr);
    // A second copy goes to standard output only when that is redirected, so a console does not
    // show the report twice.
    if (!plat_stdout_is_console()) print_dpmi_memory(stdout);
    // A starting value; init replaces it with the one from the settings.
    hires = 0;
    commanded_craft = nullptr;
    init(argc, argv);
    // A test object is flown once with a new player, without title, computers or saving, and the
    // program then ends.
    if (test_object) {
        player_new_game(gamer, 0);
        restart_in_nulspace();
        state_current = SCREEN_FLIGHT;
        flight_loop();
        sound_stop_all();
    } else {
        main_loop();
    }
    // With a null module this only runs the shutdown. It comes before the last report, so those
    // figures show the memory after everything was given back.
    alloc_failed(nullptr, 0);
    print_dpmi_memory(stdout);
    plat_exit(0);
}
