// For the tests of stores kept in files (prefs, leaderboards, the save, the statistics): a
// base that starts each with a quiet, empty log and puts the file hooks back after, and a
// disk that fails to read. Each store keeps its own notices (or the engine's).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"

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
