/*
 * Builds DOS-style INI text purely by joining strings, with CR LF after each line, and returns it
 * for the caller to store.
 */
#include "tools/databuild/ini_writer.h"

namespace databuild {

std::string ini_text(const std::string& home, char cdrom_letter, const std::string& cd_dir) {
    std::string letter(1, cdrom_letter);
    return "[ORBITANE]\r\nhome=" + home + "\r\ncdrom=" + letter +
           "\r\nptefiles=PTEDATA.RES\r\n[DRIVES]\r\n" + letter + "=" + cd_dir + "\r\n";
}

std::string profile_text(const std::vector<ProfileSection>& sections) {
    std::string out;
    for (size_t i = 0; i < sections.size(); ++i) {
        // Put before each section but the first, so no blank line opens or ends the text.
        if (i) out += "\r\n";
        out += "[" + sections[i].name + "]\r\n";
        for (const auto& kv : sections[i].keys) out += kv.first + "=" + kv.second + "\r\n";
    }
    return out;
}

}  // namespace databuild
