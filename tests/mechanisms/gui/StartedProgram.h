#pragma once

// The whole program started once per test suite, as start-up starts it: every
// window created from the build folder's generated parts and the main window
// shown; errors are captured instead of shown in the modal box.

#include "app/Application.h"
#include "app/Forms.h"
#include "app/UnitGlavn.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace window_tests {

class StartedProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(TM_MODELS_PARENT);
        app::prepareApplication();
        s_errors = new CapturedErrors;
        app::createWindows();
        app::FormGlavn->show();
    }
    static void TearDownTestSuite() {
        delete s_errors;
        std::filesystem::current_path(s_oldDir);
    }
    static inline CapturedErrors* s_errors = nullptr;
    static inline std::filesystem::path s_oldDir;
};

} // namespace window_tests
