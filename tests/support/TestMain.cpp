// The main of the test programs: GoogleTest's, after the change of user that
// TARVIK_TEST_AS_USER asks for.
#include <gtest/gtest.h>

#include "support/OrdinaryUser.h"

int main(int argc, char** argv) {
    testsupport::BecomeOrdinaryUserIfAsked();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
