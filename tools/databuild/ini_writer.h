// Text files in the DOS INI style: orbitane.ini and profiles such as
// hmiset.cfg. Lines end in CR LF.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace databuild {

// orbitane.ini: an [ORBITANE] section with home= and cdrom= (relative
// values: the ini reader keeps at most 127 characters a line) and the
// terrain resource library's ptefiles=PTEDATA.RES, then a
// [DRIVES] section mapping the cdrom letter to cd_dir, relative to the
// directory holding the ini. No blank lines: one ends the CD path reader.
std::string ini_text(const std::string& home, char cdrom_letter, const std::string& cd_dir);

struct ProfileSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;  // written "key=value"
};
// "[name]" lines, each followed by its key lines; a blank line between
// sections.
std::string profile_text(const std::vector<ProfileSection>& sections);

}  // namespace databuild
