#include "game/state/SaveDataCodec.h"
#include "game/state/SaveDataJson.h"
#include "tests/game/state/StateTest.h"

namespace {

const char* const kFixtures[] = {"first-run", "mid-game", "old-16-skins", "legacy-lists"};

class SaveFixture : public ::testing::TestWithParam<const char*> {
  protected:
    std::string Name() const { return GetParam(); }
    std::string Obi() const { return StateTest::Fixture("save/" + Name() + ".obi"); }
    std::string Json() const { return StateTest::Fixture("save/" + Name() + ".json"); }
};

// Reading a reference file gives exactly the values its .json holds (the JSON writer uses
// the same layout, so the texts compare whole).
TEST_P(SaveFixture, ReadsTheValuesOfItsJson) {
    auto decoded = SaveDataCodec::Decode(StateTest::Bytes(Obi()), SaveDataCodec::Legacy::Read);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(SaveDataJson::Write(decoded->data), Json());
}

// Writing the values of a reference file gives back its bytes, both with the layout found in
// the file and with lists filled as Add fills them.
TEST_P(SaveFixture, WritesItsBytes) {
    const auto bytes = StateTest::Bytes(Obi());
    auto fromJson = SaveDataJson::Read(Json());
    ASSERT_TRUE(fromJson) << fromJson.error;
    EXPECT_EQ(SaveDataCodec::Encode(*fromJson), bytes);

    auto decoded = SaveDataCodec::Decode(bytes, SaveDataCodec::Legacy::Read);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded->layout.library, SaveFileLayout::kDefaultLibrary);
    EXPECT_EQ(SaveDataCodec::Encode(decoded->data, decoded->layout), bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveFixture, ::testing::ValuesIn(kFixtures));

TEST(SaveFileFormat, LayoutAndLibraryNameAreHonoured) {
    auto data = SaveDataJson::Read(StateTest::Fixture("save/mid-game.json"));
    ASSERT_TRUE(data);
    SaveFileLayout layout;
    layout.library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    layout.dailyLoginCapacity = 40;
    layout.questVersion = 99;
    const auto bytes = SaveDataCodec::Encode(*data, layout);
    auto back = SaveDataCodec::Decode(bytes, SaveDataCodec::Legacy::Read);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back->layout.library, layout.library);
    EXPECT_EQ(back->layout.dailyLoginCapacity, 40);
    EXPECT_EQ(back->layout.questCapacity, 32);
    EXPECT_EQ(back->layout.questVersion, 99);
    EXPECT_EQ(SaveDataJson::Write(back->data), StateTest::Fixture("save/mid-game.json"));
}

TEST(SaveFileFormat, ListCapacityFollowsAdd) {
    const std::pair<size_t, int32_t> cases[] = {{0, 0},   {1, 4},   {4, 4},  {5, 8},
                                                {23, 32}, {30, 32}, {33, 64}};
    for (auto [count, capacity] : cases)
        EXPECT_EQ(SaveDataCodec::AddCapacity(count), capacity) << count;
}

TEST(SaveFileFormat, SixteenSkinsStaySixteen) {
    auto d = SaveDataCodec::Decode(StateTest::Bytes(StateTest::Fixture("save/old-16-skins.obi")),
                                   SaveDataCodec::Legacy::Skip);
    ASSERT_TRUE(d) << d.error;
    ASSERT_EQ(d->data.BallSkinOwnedList->size(), 16u);
    EXPECT_TRUE(d->data.BallSkinOwnedList->at(0));
    EXPECT_TRUE(d->data.BallSkinOwnedList->at(15));
}

// The game does not read the legacy members: a file with filled ones loads like one with
// none, and the codec does not even look at them.
TEST(SaveFileFormat, LegacyListsAreIgnoredWhenLoading) {
    auto legacy = SaveDataCodec::Decode(
        StateTest::Bytes(StateTest::Fixture("save/legacy-lists.obi")), SaveDataCodec::Legacy::Skip);
    ASSERT_TRUE(legacy) << legacy.error;
    EXPECT_FALSE(legacy->data.LevelList);
    EXPECT_FALSE(legacy->data.LevelBallCount);
    EXPECT_EQ(SaveDataJson::Write(legacy->data), StateTest::Fixture("save/first-run.json"));
}

// A record shared by two list entries stays one object after reading.
TEST(SaveFileFormat, SharedRecordsStayShared) {
    auto data = SaveDataJson::Read(StateTest::Fixture("save/first-run.json"));
    ASSERT_TRUE(data);
    (*data->QuestList)[5] = (*data->QuestList)[4];
    auto back = SaveDataCodec::Decode(SaveDataCodec::Encode(*data), SaveDataCodec::Legacy::Skip);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ((*back->data.QuestList)[5].get(), (*back->data.QuestList)[4].get());
}

TEST(SaveFileFormat, EveryTruncationIsAClearError) {
    const auto full = StateTest::Bytes(StateTest::Fixture("save/mid-game.obi"));
    for (size_t n = 0; n < full.size(); ++n) {
        auto d = SaveDataCodec::Decode(std::span(full.data(), n), SaveDataCodec::Legacy::Skip);
        ASSERT_FALSE(d) << "cut at " << n;
        ASSERT_NE(d.error.find("offset"), std::string::npos) << d.error;
    }
}

}  // namespace
