// Worlds of regions joined by gateways, for the route tests: each region
// gets its statics (jump points and wormholes leading to one region each,
// or to none) and a scenery model whose instance nodes bind every static.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/world_writer.h"

struct Gate {
    Gate(int16_t k, int t, int16_t e = 0, std::vector<int> m = {})
        : kind(k), to(t), extra(e), more(std::move(m)) {}
    int16_t kind;           // 3 jump point, 4 flux field, 5 wormhole, anything else a plain static
    int to;                 // the region it leads to; -1 none
    int16_t extra;          // pairs it with the static of the same extra value
    std::vector<int> more;  // further links (a flux field's other ways)
};

// Region i is named names[i], or "R<i>Z" (display name "REGION <i>",
// quadrant "Q<i>"); its statics are numbered from 16 x i in the order given,
// static k at (1000 k, 0, 0). A region with no gates has no statics.
inline std::vector<databuild::LibraryEntry> region_graph(
    const std::vector<std::vector<Gate>>& gates, const std::vector<std::string>& names = {}) {
    using namespace databuild;
    std::vector<RegionSpec> regions;
    std::vector<LibraryEntry> entries;
    for (size_t i = 0; i < gates.size(); ++i) {
        RegionSpec r;
        r.name = i < names.size() ? names[i] : "R" + std::to_string(i) + "Z";
        r.display_name = "REGION " + std::to_string(i);
        r.fourth_name = "Q" + std::to_string(i);
        r.first_static = static_cast<int16_t>(16 * i);
        GroupSpec model;
        model.size_value = 64000;
        GroupSpec gate_model;
        gate_model.size_value = 3200;
        model.children.push_back({"GATE", {gate_model}});
        for (size_t k = 0; k < gates[i].size(); ++k) {
            StaticSpec s;
            s.number = static_cast<int16_t>(r.first_static + k);
            s.kind = gates[i][k].kind;
            s.position = {int32_t(k) * 1000, 0, 0};
            if (gates[i][k].to >= 0) s.links = {static_cast<int16_t>(gates[i][k].to)};
            for (int m : gates[i][k].more) s.links.push_back(static_cast<int16_t>(m));
            s.extra = gates[i][k].extra;
            s.name = "GATE" + std::to_string(k);
            r.statics.push_back(s);
            model.nodes.push_back(node_instance(0, s.position, 3200, 0, uint16_t(s.number)));
        }
        entries.push_back({r.name + ".3DC", model_build(model)});
        regions.push_back(r);
    }
    entries.push_back({"connect.dat", connect_build(regions)});
    GroupSpec empty;
    entries.push_back({"NULL.3DC", model_build(empty)});
    entries.push_back(empty_mission_entry(gates.size()));
    return entries;
}

// n regions in a row, region i leading to i + 1 (jump points and wormholes
// in turn).
inline std::vector<std::vector<Gate>> region_chain(int n) {
    std::vector<std::vector<Gate>> gates(static_cast<size_t>(n));
    for (int i = 0; i + 1 < n; ++i)
        gates[size_t(i)].push_back({static_cast<int16_t>(i % 2 ? 5 : 3), i + 1});
    return gates;
}
