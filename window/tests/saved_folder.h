// A fresh folder per test for the saving tests, and what lies in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace saved_folder {

class SavedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Named by the test and a random part, so that two runs of the
        // same test at once (two build trees) never share it.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / (std::string("kb-saved-") + test->test_suite_name() + "-" +
                                                            test->name() + "-" + std::to_string(random()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // name within the folder as the UTF-8 path the saving functions take.
    std::string Path(std::u8string_view name) const {
        const std::u8string path = (folder_ / name).u8string();
        return std::string(path.begin(), path.end());
    }
    static std::filesystem::path Native(const std::string& utf8) {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    }
    static std::string Read(const std::string& utf8) {
        std::ifstream in(Native(utf8), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Put(const std::string& utf8, const std::string& contents) {
        std::ofstream(Native(utf8), std::ios::binary) << contents;
    }
    // The names in the folder, UTF-8.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace(name.begin(), name.end());
        }
        return names;
    }

    std::filesystem::path folder_;
};

}  // namespace saved_folder
