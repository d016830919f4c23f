// A scratch data directory for tests: made empty, entered as the current
// directory, and removed (with the state of the file layers) afterwards.
#pragma once
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempDir {
   public:
    TempDir() {
        old_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "orbitane-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        if (mkdtemp(buf.data())) path_ = std::filesystem::canonical(buf.data()).string();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
            chmod(e.path().c_str(), 0755);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string host(const std::string& relative) const { return path_ + "/" + relative; }

    void write(const std::string& relative, const std::string& text) const {
        write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        std::filesystem::path p = host(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void mkdir(const std::string& relative) const {
        std::filesystem::create_directories(host(relative));
    }
    // Sets the last write time to this local time.
    void set_time(const std::string& relative, time_t when) const {
        utimbuf times{when, when};
        utime(host(relative).c_str(), &times);
    }

   private:
    std::filesystem::path old_;
    std::string path_;
};

// A local time as the host counts it.
inline time_t local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm tmv{};
    tmv.tm_year = year - 1900;
    tmv.tm_mon = month - 1;
    tmv.tm_mday = day;
    tmv.tm_hour = hour;
    tmv.tm_min = minute;
    tmv.tm_sec = second;
    tmv.tm_isdst = -1;
    return std::mktime(&tmv);
}

// Sends standard output to the error stream, where death tests look.
inline void stdout_to_stderr() {
    fflush(stdout);
    dup2(2, 1);
}
