// The base of the tests of stores kept in files (prefs, leaderboards): each starts with a
// quiet, empty log and no notices, and puts the file hooks and the notices back after.
#pragma once

#include <gtest/gtest.h>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"

class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        platform::Notices::Reset();
    }
    void TearDown() override {
        platform::SetFileReadForTesting(nullptr, nullptr);
        platform::SetFileFsyncForTesting(nullptr);
        platform::Notices::Reset();
        platform::Log::SetEcho(true);
    }
};
