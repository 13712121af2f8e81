// profile list|save|load|show|delete: the Profiles page and its dialogs.
#include <sys/stat.h>

#include "CliRun.h"
#include "support/OrdinaryUser.h"

namespace clitest {
namespace {

// Takes boot profiles through saving, listing, showing, loading and deleting, one run of the tool
// per command. Every test starts with the sample MSDOS.SYS on the drive, and what a run saves
// reaches the next one through the registry file. Success is judged by the list, the report and
// the boot file; the refused commands have to leave both the list and the boot file as they were.
class ProfileTest : public CliTest {
protected:
    void SetUp() override { PutMsdosSys(SampleMsdosSys()); }
    std::string Listed() const { return Cli({"profile", "list"}).out; }
};

TEST_F(ProfileTest, SavedListedShownAndLoadedBack) {
    ASSERT_EQ(Cli({"set", "BootMenu=1", "BootMenuDelay=5", "Network=0"}).status, 0);
    // The settings as shown serve as the reference for the load, which is compared with this text
    // further down.
    const std::string saved = Cli({"show"}).out;
    const CliOutcome save = Cli({"profile", "save", "  Menu first "});
    ASSERT_EQ(save.status, 0) << save.err;
    ASSERT_EQ(Cli({"profile", "save", "Plain"}).status, 0);
    EXPECT_EQ(Listed(), "Menu first\nPlain\n") << "sorted, without the spaces around the name";

    const CliOutcome report = Cli({"profile", "show", "Menu first"});
    EXPECT_EQ(report.status, 0) << report.err;
    // rfind with position 0 tests the start of the text only: the report has to begin with these
    // lines.
    EXPECT_EQ(report.out.rfind("Boot Options:\n  The startup menu will be displayed\n", 0), 0u) << report.out;
    EXPECT_NE(report.out.find("\n  The boot menu times out after 5 seconds\n"), std::string::npos);
    EXPECT_NE(report.out.find("\n\nAdvanced Options:\n  Network support will not be loaded\n"), std::string::npos);

    // Moves the settings away from the saved ones, so that the load has something to bring back.
    ASSERT_EQ(Cli({"defaults"}).status, 0);
    const std::string beforeLoad = FileBytes("MSDOS.SYS").value_or("");
    // Another spelling on purpose: names match without regard to case, and the message gives the
    // name as it was stored.
    const CliOutcome load = Cli({"profile", "load", "menu FIRST"});
    EXPECT_EQ(load.status, 0) << load.err;
    EXPECT_EQ(load.err, "Profile Loaded: Profile \"Menu first\" has been loaded\n");
    EXPECT_EQ(Cli({"show"}).out, saved);
    // The load goes the way of a normal write, so the file it replaced is now MSDOS.OLD.
    EXPECT_EQ(FileBytes("MSDOS.OLD"), beforeLoad) << "applied as Apply writes";
    EXPECT_EQ(Attributes("MSDOS.SYS"), kSystemAttributes);
}

TEST_F(ProfileTest, SavingUnderAStoredNameReplacesIt) {
    ASSERT_EQ(Cli({"profile", "save", "One"}).status, 0);
    ASSERT_EQ(Cli({"set", "Logo=0"}).status, 0);
    // "one" finds the stored "One": the first spelling stays in the list, while the report shows
    // the logo setting of the second save.
    ASSERT_EQ(Cli({"profile", "save", "one"}).status, 0);
    EXPECT_EQ(Listed(), "One\n");
    EXPECT_NE(Cli({"profile", "show", "One"}).out.find("  No startup logo will be shown\n"), std::string::npos);
}

TEST_F(ProfileTest, DeletingAsksFirst) {
    ASSERT_EQ(Cli({"profile", "save", "Gone"}).status, 0);
    const CliOutcome refused = Cli({"profile", "delete", "Gone"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("[answered No: without --yes nothing is changed]"), std::string::npos) << refused.err;
    // Listed between the two deletes, to show that the refused one left the profile there for the
    // second.
    EXPECT_EQ(Listed(), "Gone\n");
    const CliOutcome deleted = Cli({"profile", "delete", "Gone", "--yes"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(Listed(), "");
}

// Root writes a read-only file all the same; the ordinary user's run shows it.
TEST_F(ProfileTest, ARegistryThatKeepsNothingRefusesTheSave) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root may write a read-only registry file";
    // This run leaves a registry file behind; chmod needs one to work on.
    ASSERT_EQ(Cli({"profile", "list"}).status, 0);
    ASSERT_EQ(chmod(temp.RegistryFile().c_str(), 0444), 0);
    const CliOutcome save = Cli({"profile", "save", "Lost"});
    EXPECT_EQ(save.status, 1);
    EXPECT_NE(save.err.find("the registry keeps nothing of this run"), std::string::npos) << save.err;
    // Reading the read-only registry still works, and the failed save has left no name in it.
    EXPECT_EQ(Listed(), "");
}

// Holds no status, as all of these cases end with 1.
struct RefusedCase {
    const char* name;
    std::vector<std::string> words;
    const char* said;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Built on ProfileTest for its SetUp, so the boot file is there to be compared at the end.
class ProfileRefused : public ProfileTest, public ::testing::WithParamInterface<RefusedCase> {};

// A name the list does not show would load or report as all defaults.
TEST_P(ProfileRefused, ChangesNothing) {
    const RefusedCase& c = GetParam();
    // A stored profile gives the refused command something it could harm, and gives the message
    // for a missing name a list to show.
    ASSERT_EQ(Cli({"profile", "save", "Kept"}).status, 0);
    const CliOutcome outcome = Cli(c.words);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
    EXPECT_EQ(Listed(), "Kept\n");
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
}

// The long name has 37 characters against the 30 allowed. "a\\b" is the three characters a,
// backslash, b. The single space is left empty once the spaces around a name are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRefused,
    ::testing::Values(
        RefusedCase{"LoadOfAMissingName",
                    {"profile", "load", "Other"},
                    "there is no profile \"Other\"; the profiles are \"Kept\""},
        RefusedCase{"ShowOfAMissingName", {"profile", "show", "Other"}, "there is no profile \"Other\""},
        RefusedCase{"DeleteOfAMissingName", {"profile", "delete", "Other", "--yes"}, "there is no profile \"Other\""},
        RefusedCase{"NameLongerThanTheDialogTakes",
                    {"profile", "save", "A name of more than thirty characters"},
                    "longer than the 30 characters the dialog takes; nothing was stored"},
        RefusedCase{"NameWithABackslash", {"profile", "save", "a\\b"}, "Save Profile: A profile name cannot contain"},
        RefusedCase{"EmptyName", {"profile", "save", " "}, "a profile needs a name"}));

}  // namespace
}  // namespace clitest
