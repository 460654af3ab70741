#pragma once
// Helpers of the GUI tests: a scripted user that fails the test on anything
// unexpected, and where screenshots go.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/scripted_user.h"

// A ScriptedUser whose unexpected interactions fail the running test.
class TestUser : public ScriptedUser {
public:
    TestUser()
    {
        onUnexpected([](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; });
    }
    ~TestUser() { EXPECT_TRUE(allStepsTaken()) << "the script has steps the program never reached"; }
};

// The folder for screenshots a person can look at (created on demand).
std::string screenshotPath(const std::string& name);
