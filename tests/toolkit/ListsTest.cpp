#include <gtest/gtest.h>

#include "TestWindow.h"
#include "support/ScriptedDisplay.h"

namespace {

class Lists : public ::testing::Test {
protected:
    Lists() {
        w.EnsureLoaded();
        w.lst.Click = [this] { ++clicks; };
        for (const char* s : {"one", "two", "three"}) w.lst.AddItem(s);
    }
    testsupport::ScriptedDisplay display;
    TestWindow w{display};
    int clicks = 0;
};

TEST_F(Lists, PositionOutsideTheListIsRefused) {
    ASSERT_TRUE(w.lst.SetListIndex(1));
    for (int bad : {-2, 3, 99}) {
        SCOPED_TRACE(bad);
        const tk::Status s = w.lst.SetListIndex(bad);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find("lstPlain"), std::string::npos) << s.message();
        EXPECT_FALSE(w.lst.UserSelect(bad));
        EXPECT_EQ(w.lst.ListIndex(), 1);
    }
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(w.lst.SetListIndex(-1));  // clearing the selection is a change
    EXPECT_EQ(w.lst.Text(), "");
    EXPECT_EQ(clicks, 2);
}

TEST_F(Lists, ClearAndRemoveRunNoClick) {
    ASSERT_TRUE(w.lst.SetListIndex(2));
    w.lst.RemoveItem(0);
    EXPECT_EQ(w.lst.ListIndex(), 1);
    EXPECT_EQ(w.lst.Text(), "three");
    w.lst.RemoveItem(1);  // the selected one
    EXPECT_EQ(w.lst.ListIndex(), -1);
    ASSERT_TRUE(w.lst.SetListIndex(0));
    w.lst.Clear();
    EXPECT_EQ(w.lst.ListCount(), 0);
    EXPECT_EQ(w.lst.ListIndex(), -1);
    EXPECT_EQ(w.lst.Text(), "");
    EXPECT_EQ(clicks, 2);
}

TEST_F(Lists, SortedListPlacesItemsAsTheyArrive) {
    struct Step {
        std::string add;
        std::vector<std::string> after;
    };
    const std::vector<Step> steps = {
        {"beta", {"beta"}},
        {"Alpha", {"Alpha", "beta"}},
        {"gamma", {"Alpha", "beta", "gamma"}},
        {"alpha", {"Alpha", "alpha", "beta", "gamma"}},  // equal items keep their arrival order
        {"BETA", {"Alpha", "alpha", "beta", "BETA", "gamma"}},
        {"", {"", "Alpha", "alpha", "beta", "BETA", "gamma"}},
    };
    ASSERT_TRUE(w.lstSorted.Sorted());
    for (const auto& s : steps) {
        w.lstSorted.AddItem(s.add);
        EXPECT_EQ(w.lstSorted.Items(), s.after) << "after adding \"" << s.add << "\"";
    }
    // The selection stays on its item when one is put before it.
    ASSERT_TRUE(w.lstSorted.SetListIndex(5));
    w.lstSorted.AddItem("Delta");
    EXPECT_EQ(w.lstSorted.Text(), "gamma");
    w.lstSorted.AddItem("zeta");
    EXPECT_EQ(w.lstSorted.Text(), "gamma");
}

// A batch lands where adding its items one by one would put them, the
// selection staying on its item; an unsorted list takes it at the end.
TEST_F(Lists, ABatchIsAddedAsItsItemsOneByOne) {
    const std::vector<std::string> first = {"beta", "Alpha", "gamma"};
    const std::vector<std::string> batch = {"alpha", "BETA", "", "Delta", "beta"};
    TestWindow oneByOne(display, "frmOneByOne");
    for (const auto* items : {&first, &batch}) {
        for (const std::string& item : *items) oneByOne.lstSorted.AddItem(item);
    }
    w.lstSorted.AddItems(first);
    ASSERT_TRUE(w.lstSorted.SetListIndex(2));
    ASSERT_EQ(w.lstSorted.Text(), "gamma");
    w.lstSorted.AddItems(batch);
    EXPECT_EQ(w.lstSorted.Items(), oneByOne.lstSorted.Items());
    EXPECT_EQ(w.lstSorted.Text(), "gamma");
    w.lst.AddItems(batch);
    EXPECT_EQ(w.lst.Items(), (std::vector<std::string>{"one", "two", "three", "alpha", "BETA", "", "Delta", "beta"}));
}

TEST_F(Lists, DoubleClickSelectsFirst) {
    std::vector<std::string> seen;
    w.lst.DblClick = [&] { seen.push_back(w.lst.Text()); };
    EXPECT_TRUE(w.lst.UserDoubleClick(2));
    EXPECT_EQ(seen, std::vector<std::string>{"three"});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
