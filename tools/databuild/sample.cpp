#include "tools/databuild/sample.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/mfs.h"
#include "tools/databuild/library_writer.h"

namespace databuild {
namespace {

struct Registered {
    const char* name;
    int order;
    Contributor fn;
};

std::vector<Registered>& registry() {
    static std::vector<Registered> all;
    return all;
}

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string host_relative(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (!path.empty() && path[0] == '/') path.erase(0, 1);
    return path;
}

}  // namespace

ContributorRegistration::ContributorRegistration(const char* name, int order, Contributor fn) {
    registry().push_back({name, order, fn});
}

void SampleData::add(int library, const std::string& name, std::vector<uint8_t> data) {
    if (library < 1 || library > 6) {
        fprintf(stderr, "mkdata: no library %d for %s\n", library, name.c_str());
        ok = false;
        return;
    }
    auto& entries = libraries[library - 1];
    for (auto& e : entries)
        if (same_name(e.name, name)) {
            e.data = std::move(data);
            return;
        }
    entries.push_back({name, std::move(data)});
}

std::string SampleData::host_path(const std::string& relative_path) const {
    return (std::filesystem::path(root) / host_relative(relative_path)).string();
}

void SampleData::make_dir(const std::string& relative_path) {
    std::error_code ec;
    std::filesystem::create_directories(host_path(relative_path), ec);
    if (ec) {
        fprintf(stderr, "mkdata: cannot make %s: %s\n", host_path(relative_path).c_str(),
                ec.message().c_str());
        ok = false;
    }
}

void SampleData::write_file(const std::string& relative_path, const std::vector<uint8_t>& data) {
    std::filesystem::path path = host_path(relative_path);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    out.close();
    if (!out) {
        fprintf(stderr, "mkdata: cannot write %s\n", path.string().c_str());
        ok = false;
    }
}

void SampleData::write_text(const std::string& relative_path, const std::string& text) {
    write_file(relative_path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool write_sample_data(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        fprintf(stderr, "mkdata: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    SampleData data;
    data.root = std::filesystem::absolute(dir).string();
    std::vector<Registered> order = registry();
    std::stable_sort(order.begin(), order.end(), [](const Registered& a, const Registered& b) {
        if (a.order != b.order) return a.order < b.order;
        return std::string(a.name) < std::string(b.name);
    });
    for (const auto& r : order) r.fn(data);
    for (int i = 0; i < LIB_SLOT_COUNT; ++i)
        data.write_file(library_file_names[i], library_build(data.libraries[i], data.dated[i]));
    return data.ok;
}

}  // namespace databuild
