#pragma once
// Points the engine's writable directory and resource root at fresh
// temporary folders for one test (also used by the framework tests).

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "platform/FileUtils.h"
#include "support/TestSupport.h"

class WritableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        files()->setWritablePath(writable.path());
        files()->setResourceRoots({resources.path()});
        files()->setSearchPaths({""});
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
    static eng::FileUtils* files() { return eng::FileUtils::getInstance(); }

    ScratchDir writable;
    ScratchDir resources;
};
