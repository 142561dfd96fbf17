// For the tests of stores kept in files (prefs, leaderboards, the save, the statistics): a
// base that starts each with a quiet, empty log and puts the file hooks back after, and a
// disk that fails to read. Each store keeps its own notices (or the engine's).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/set_aside.hpp"

/// The copies of `name` kept aside in `folder` (named by platform::AsideNameOf), as paths,
/// in name order.
inline std::vector<std::filesystem::path> AsideCopies(const std::filesystem::path& folder,
                                                      const std::string& name) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (platform::AsideBaseOf(entry.path().filename().string()) == name)
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

/// The one copy of `name` kept aside in `folder`; a test failure and an empty path when
/// there is none or more than one.
inline std::filesystem::path OnlyAsideCopy(const std::filesystem::path& folder,
                                           const std::string& name) {
    const auto copies = AsideCopies(folder, name);
    EXPECT_EQ(copies.size(), 1u) << "copies of " << name << " in " << folder;
    return copies.size() == 1 ? copies[0] : std::filesystem::path();
}

/// For `platform::SetFileReadForTesting`: every open fails as a failing disk's would.
inline int OpenFailingWithEio(const char*, int) {
    errno = EIO;
    return -1;
}

class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }
    void TearDown() override {
        platform::SetFileReadForTesting(nullptr, nullptr);
        platform::SetFileFsyncForTesting(nullptr);
        platform::Log::SetEcho(true);
    }
};
