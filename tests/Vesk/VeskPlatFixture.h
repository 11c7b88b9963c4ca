#pragma once
// The framework's platform facades under test: a fresh framework (resource
// and writable folders) and the in-process Java side recording what is
// sent.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameworkHarness.h"
#include "net/FakeJavaSide.h"

using SentMessages = std::vector<std::pair<std::string, std::string>>;

class VeskPlatTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FakeJavaSide::instance().reset(); }
    void TearDown() override { eng::FakeJavaSide::instance().reset(); }

    // What reached the platform side, as (id, payload), then forgets it.
    static SentMessages takeSent() { return eng::FakeJavaSide::instance().takeSent(); }

    FrameworkHarness harness;
};
