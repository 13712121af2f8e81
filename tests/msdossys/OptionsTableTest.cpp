#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "msdossys/OptionsTable.h"

namespace {

using msdossys::FindOption;
using msdossys::kOptions;
using msdossys::kPathKeys;
using msdossys::kWriterOrder;
using msdossys::OptionForm;

struct Row {
    std::string key;
    OptionForm form;
    std::string defaultValue;
};

TEST(OptionsTable, ReaderOrderFormsAndDefaults) {
    const Row expected[] = {
        {"BootDelay", OptionForm::Delay, "2"},          {"BootWarn", OptionForm::CheckBox, "1"},
        {"BootSafe", OptionForm::CheckBox, "0"},        {"BootWin", OptionForm::CheckBox, "1"},
        {"BootGUI", OptionForm::CheckBox, "1"},         {"DoubleBuffer", OptionForm::CheckBox, "0"},
        {"BootKeys", OptionForm::CheckBox, "1"},        {"DBLSpace", OptionForm::CheckBox, "1"},
        {"BootMenu", OptionForm::CheckBox, "0"},        {"DRVSpace", OptionForm::CheckBox, "1"},
        {"BootMenuDefault", OptionForm::MenuNumber, "1"}, {"LoadTop", OptionForm::CheckBox, "1"},
        {"BootMenuDelay", OptionForm::Delay, "30"},     {"Logo", OptionForm::CheckBox, "1"},
        {"BootMulti", OptionForm::CheckBox, "0"},       {"Network", OptionForm::CheckBox, "0"},
    };
    ASSERT_EQ(std::size(expected), kOptions.size());
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(expected[i].key, kOptions[i].key);
        EXPECT_EQ(expected[i].form, kOptions[i].form);
        EXPECT_EQ(expected[i].defaultValue, kOptions[i].defaultValue);
    }
}

TEST(OptionsTable, WriterOrderHoldsTheSameSixteenKeys) {
    const char* expected[] = {"BootDelay",     "BootGUI",         "BootSafe", "BootWarn",
                              "BootWin",       "BootKeys",        "BootMenu", "BootMulti",
                              "BootMenuDelay", "BootMenuDefault", "DBLSpace", "DRVSpace",
                              "DoubleBuffer",  "LoadTop",         "Logo",     "Network"};
    ASSERT_EQ(std::size(expected), kWriterOrder.size());
    std::set<std::string> written;
    for (std::size_t i = 0; i < kWriterOrder.size(); ++i) {
        EXPECT_STREQ(expected[i], kWriterOrder[i]);
        EXPECT_NE(nullptr, FindOption(kWriterOrder[i])) << kWriterOrder[i];
        written.insert(kWriterOrder[i]);
    }
    EXPECT_EQ(16u, written.size());
}

TEST(OptionsTable, PathKeys) {
    ASSERT_EQ(3u, kPathKeys.size());
    EXPECT_STREQ("WinDir", kPathKeys[0]);
    EXPECT_STREQ("WinBootDir", kPathKeys[1]);
    EXPECT_STREQ("HostWinBootDrv", kPathKeys[2]);
}

TEST(OptionsTable, FindOptionMatchesTheTableSpellingOnly) {
    for (const auto& option : kOptions) EXPECT_EQ(&option, FindOption(option.key));
    for (const char* other : {"bootdelay", "BOOTGUI", "WinDir", "BootFailSafe", "", "BootDelay "}) {
        EXPECT_EQ(nullptr, FindOption(other)) << '"' << other << '"';
    }
}

}  // namespace
