// A fresh, empty folder under the build folder for one test, removed again afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

class ScratchDir {
  public:
    // Needs a running test, since current_test_info is null outside one. The path depends only on
    // test name and process id, so a second ScratchDir in the same test would empty and share the
    // first one's folder.
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            // Parameterized tests have slashes in their names, which would otherwise make nested
            // folders.
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::path(KEYSTRIKE_BUILD_DIR) / "test-scratch" /
                (name + "." + std::to_string(::getpid()));
        std::error_code ec;
        // Leftovers of an earlier run are cleared with errors ignored; creating the folder throws
        // if it fails, which fails the test.
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // A test may have made a folder read-only; give write access back to remove it.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
            // The entry gets its access back before the iterator steps on and opens it, so a
            // locked folder can be entered.
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, so check existence separately where that
// matters.
inline std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file, creating missing parent folders first; binary mode keeps the bytes
// exactly as given.
inline void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}
