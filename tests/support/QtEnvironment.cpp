/*
 * Puts one QApplication around the test run through a googletest global environment that registers
 * itself at static start-up, and connects CapturedErrors to skin's error handler.
 */
#include "tests/support/QtEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Widgets need one QApplication for the whole test program.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps references to argc and argv, so both must outlive it; hence the
        // statics.
        static int argc = 1;
        static char name[] = "skin_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

CapturedErrors::CapturedErrors() {
    skin::setErrorHandler([this](const std::exception& e) { messages.emplace_back(e.what()); });
}

CapturedErrors::~CapturedErrors() {
    skin::setErrorHandler({});
}
