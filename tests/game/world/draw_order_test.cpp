// Every picture a shipped world template draws sits on the one draw-order scale (DrawOrder.h), so
// a new building or effect cannot slip between two layers by a stray number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/world/DrawOrder.h"

namespace {

// Walks the JSON tree depth first and appends one (file, order) pair for each integer
// "sortingOrder", at whatever depth it sits. A value stored as a fraction or as text is passed
// over, not reported.
void CollectOrders(const nlohmann::json& node, const std::string& file, std::vector<std::pair<std::string, int>>& out) {
    if (node.is_object()) {
        if (auto it = node.find("sortingOrder"); it != node.end() && it->is_number_integer())
            out.push_back({file, it->get<int>()});
        for (auto& [key, value] : node.items()) CollectOrders(value, file, out);
    } else if (node.is_array()) {
        for (auto& value : node) CollectOrders(value, file, out);
    }
}

}  // namespace

TEST(DrawOrder, EveryShippedWorldTemplateDrawsOnTheScale) {
    const std::set<int> scale(std::begin(draw_order::kAll), std::end(draw_order::kAll));
    std::vector<std::pair<std::string, int>> found;
    for (const char* folder : {"Prefab", "Role"}) {
        const std::filesystem::path dir = std::filesystem::path(SNOOZE_TEST_ASSETS) / folder;
        // Stops here because the directory_iterator below throws on a folder that does not exist.
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With exceptions off, broken JSON comes back as a discarded value, so the next line
            // can name the file.
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            CollectOrders(doc, std::string(folder) + "/" + entry.path().filename().string(), found);
        }
    }
    // Guards against an empty pass: if the key were renamed or the folders emptied, the loop below
    // would have nothing to check.
    EXPECT_GT(found.size(), 10u);
    for (const auto& [file, order] : found) EXPECT_TRUE(scale.count(order)) << file << " draws at " << order;
}
