// hmiset.cfg at the root of the data directory: the sound-card settings
// naming the platform's digital output and its General MIDI synthesiser.
#include <string>

#include "platform/audio_mixer.h"
#include "tools/databuild/ini_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {
namespace {

std::string hex(int32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return "0x" + s;
}

void add_hmiset(SampleData& data) {
    data.write_text(
        "hmiset.cfg",
        profile_text({
            {"DIGITAL",
             {{"DeviceID", hex(AUDIO_DEVICE_DIGITAL)},
              {"DevicePort", "0x220"},
              {"DeviceDMA", "1"},
              {"DeviceIRQ", "7"}}},
            {"MIDI", {{"DeviceID", hex(AUDIO_DEVICE_GM_SYNTH)}, {"DevicePort", "0x330"}}},
        }));
}

}  // namespace

DATABUILD_CONTRIBUTOR(hmiset, 50, add_hmiset);

}  // namespace databuild
