#pragma once
// Points the engine's writable directory and resource root at fresh
// temporary folders for one test (also used by the framework tests).

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "platform/FileUtils.h"

class WritableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        files()->setWritablePath(writable.path());
        files()->setResourceRoots({resources.path()});
        files()->setSearchPaths({""});
    }
    void TearDown() override {
        files()->setResourceRoots({""});
        files()->setSearchPaths({""});
    }
    static eng::FileUtils* files() { return eng::FileUtils::getInstance(); }

    ScratchDir writable;
    ScratchDir resources;
};
