/*
 * Turns the text of an input script into a time-ordered list of events, which the headless backend
 * delivers against its virtual clock. Each line is split into a time, a command and arguments, and
 * small lambdas in the line loop expand the command into timed events. They keep last_ms, the
 * latest event time so far, which relative times and the end are measured from. Lines may overlap
 * in time, so events are sorted once the whole text is read. The first bad line empties the list.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/scancodes.h"

namespace {

// About eleven days: far beyond any run, and far from overflowing the clock.
constexpr long long MAX_TIME_MS = 1000000000;

// Times and coordinates are decimal ("010" is ten, not octal eight); scan
// codes may be written in hex, 0x1E (base 0).
bool parse_number(const std::string& word, long long* value, int base = 10) {
    // Requiring a leading digit shuts out the blanks and signs strtoll would accept. An overlong
    // number comes back as strtoll's limit, which the callers' range checks refuse.
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return false;
    char* end = nullptr;
    long long v = std::strtoll(word.c_str(), &end, base);
    if (*end != '\0') return false;
    *value = v;
    return true;
}

// A key name from the table, or a raw set-1 code: 0x1E, or E0:0x48 for a grey key.
bool parse_key(const std::string& word, uint8_t* scan, bool* extended) {
    // The table is asked first, so a word that is both a key name and a number means the named
    // key.
    if (const PlatKey* k = plat_key_by_name(word)) {
        *scan = k->scan;
        *extended = k->extended;
        return true;
    }
    std::string rest = word;
    bool ext = false;
    // A bare "E0:" is too short to count as a prefix and then fails as a number.
    if (rest.size() > 3 && (rest[0] == 'E' || rest[0] == 'e') && rest[1] == '0' && rest[2] == ':') {
        ext = true;
        rest = rest.substr(3);
    }
    long long v;
    // Base 0 makes 0x1E, 30 and 036 the same code. Codes stop at 0x7F because set 1 uses bit 7 to
    // mark a release.
    if (!parse_number(rest, &v, 0) || v <= 0 || v > 0x7F) return false;
    *scan = uint8_t(v);
    *extended = ext;
    return true;
}

// The results are bits of the button mask, which the backend sets and clears one at a time.
bool parse_button(const std::string& word, int* button) {
    std::string w;
    for (char c : word) w += char(std::tolower(static_cast<unsigned char>(c)));
    if (w == "left")
        *button = 1;
    else if (w == "right")
        *button = 2;
    else
        return false;
    return true;
}

}  // namespace

bool script_parse(const std::string& text, std::vector<ScriptEvent>* events, std::string* error) {
    events->clear();
    std::istringstream in(text);
    std::string line;
    int line_number = 0;
    uint64_t last_ms = 0;  // time of the latest event so far ("+N" counts from it)
    uint64_t line_ms = 0;  // time of the previous line
    bool ended = false;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(line_number) + ": " + why;
        events->clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++line_number;
        // The backend reads scripts in binary mode, so a CRLF file still has its carriage returns
        // here, and one would end up in typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Blank and comment lines were skipped above, so they may still follow the end.
        if (ended) return fail("nothing may follow \"end\"");
        std::istringstream words(line);
        std::string when, command;
        words >> when >> command;
        uint64_t at = 0;
        long long v;
        bool relative = !when.empty() && when[0] == '+';
        if (!parse_number(relative ? when.substr(1) : when, &v) || v < 0 || v > MAX_TIME_MS)
            return fail("bad time \"" + when + "\"");
        // After "100 key A", whose release is at 120, "+30" gives 150, not 130.
        at = relative ? last_ms + uint64_t(v) : uint64_t(v);
        if (at > uint64_t(MAX_TIME_MS)) return fail("bad time \"" + when + "\"");
        // A line may start while the previous one's keys are still held
        // ("100 key A" then "110 key B"), but never before that line.
        if (at < line_ms) return fail("time goes backwards");
        line_ms = at;
        for (char& c : command) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::vector<std::string> args;
        for (std::string a; words >> a;) args.push_back(a);

        auto add = [&](const ScriptEvent& e) {
            events->push_back(e);
            // An overlapping line can add an earlier event: with a release at 120 pending, a press
            // at 110 must leave last_ms at 120.
            last_ms = std::max(last_ms, e.at_ms);
        };
        auto key = [&](uint64_t t, uint8_t scan, bool ext, bool pressed) {
            ScriptEvent e{ScriptEvent::KEY, t};
            e.scan = scan;
            e.extended = ext;
            e.pressed = pressed;
            add(e);
        };
        auto move = [&](uint64_t t, int x, int y) {
            ScriptEvent e{ScriptEvent::MOUSE_MOVE, t};
            e.x = x;
            e.y = y;
            add(e);
        };
        auto button = [&](uint64_t t, int b, bool pressed) {
            ScriptEvent e{ScriptEvent::MOUSE_BUTTON, t};
            e.button = b;
            e.pressed = pressed;
            add(e);
        };
        auto point = [&](size_t i, int* x, int* y) {
            long long px, py;
            // The size test comes first so that neither argument is read past the end of the list.
            if (args.size() < i + 2 || !parse_number(args[i], &px) ||
                !parse_number(args[i + 1], &py) || px < 0 || py < 0 || px > 4095 || py > 4095)
                return false;
            *x = int(px);
            *y = int(py);
            return true;
        };

        if (command == "press" || command == "release" || command == "key") {
            uint8_t scan;
            bool ext;
            if (args.size() != 1 || !parse_key(args[0], &scan, &ext))
                return fail("unknown key \"" + (args.empty() ? std::string() : args[0]) + "\"");
            if (command != "release") key(at, scan, ext, true);
            if (command == "key") key(at + SCRIPT_KEY_HOLD_MS, scan, ext, false);
            if (command == "release") key(at, scan, ext, false);
        } else if (command == "type") {
            // The text is the rest of the line after one blank, as written.
            std::string rest;
            // Works on the raw line because the word stream drops runs of blanks: with two blanks
            // after the command, the second belongs to the text.
            size_t time_end = line.find_first_of(" \t", first);
            size_t word = line.find_first_not_of(" \t", time_end);
            size_t word_end = word == std::string::npos ? word : line.find_first_of(" \t", word);
            if (word_end != std::string::npos) rest = line.substr(word_end + 1);
            if (rest.empty()) return fail("\"type\" needs text");
            const PlatKey* shift = plat_key_by_name("LSHIFT");
            uint64_t t = at;
            for (char c : rest) {
                bool shifted = false;
                const PlatKey* k = plat_key_for_char(c, &shifted);
                if (!k) return fail(std::string("no key types '") + c + "'");
                // Shift goes down before its key and comes up after it, though the times are
                // equal. A character typed at 100 is released at 120, and the next one starts at
                // 140.
                if (shifted) key(t, shift->scan, false, true);
                key(t, k->scan, k->extended, true);
                key(t + SCRIPT_KEY_HOLD_MS, k->scan, k->extended, false);
                if (shifted) key(t + SCRIPT_KEY_HOLD_MS, shift->scan, false, false);
                t += 2 * SCRIPT_KEY_HOLD_MS;
            }
        } else if (command == "mouse") {
            int x, y;
            if (args.size() != 2 || !point(0, &x, &y)) return fail("\"mouse\" needs X Y");
            move(at, x, y);
        } else if (command == "down" || command == "up") {
            int b;
            if (args.size() != 1 || !parse_button(args[0], &b))
                return fail("button must be left or right");
            button(at, b, command == "down");
        } else if (command == "click") {
            int x, y, b = 1;
            if (args.size() < 2 || args.size() > 3 || !point(0, &x, &y) ||
                (args.size() == 3 && !parse_button(args[2], &b)))
                return fail("\"click\" needs X Y [left|right]");
            // The move is added first, so the button goes down with the mouse already at the
            // point.
            move(at, x, y);
            button(at, b, true);
            button(at + SCRIPT_KEY_HOLD_MS, b, false);
        } else if (command == "end") {
            if (!args.empty()) return fail("\"end\" takes nothing");
            // Nothing after the end is delivered: a key still held then would
            // never be released.
            if (at < last_ms) return fail("\"end\" comes before the last event");
            events->push_back(ScriptEvent{ScriptEvent::END, at});
            last_ms = at;
            ended = true;
        } else {
            return fail("unknown command \"" + command + "\"");
        }
    }
    if (!ended) {
        // A script without events ends at once; one whose last event is at 120 ends at 1120.
        uint64_t end_at = events->empty() ? 0 : last_ms + SCRIPT_IMPLICIT_END_MS;
        events->push_back(ScriptEvent{ScriptEvent::END, end_at});
    }
    // The sort must be stable: events with equal times keep the order they were added in, which
    // shifted keys, clicks and an END at the time of the last event rely on.
    std::stable_sort(events->begin(), events->end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.at_ms < b.at_ms; });
    error->clear();
    return true;
}
