// The sample tables of the game's resources and their language keys: pets,
// achievements, tools, the sale shop, tasks, dream levels, gift packs and
// mall items. Every row reads, every event-driven achievement and every task
// type of the game has a row, every pack a dialog sells has a price, the sale
// shop's groups fit the sample levels, every dream key has its moves, and
// every key has a text in each language.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <rapidjson/document.h>

#include "GameData/AchieveComponent.h"
#include "GameData/DreamComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/AwardGranter.h"
#include "GameData/GameData_Codes.h"
#include "GameData/GiftComponet.h"
#include "GameData/LevelPointTable.h"
#include "GameData/MallComponet.h"
#include "GameData/PetComponent.h"
#include "GameData/ShopComponent.h"
#include "GameData/TaskComponent.h"
#include "GameData/ToolComponent.h"
#include "GameStateFixture.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_IO.h"

namespace {

// Checks the shipped data rather than the code: each test reads a table with the game's own reader
// and then looks for what the screens and counters rely on. The two helpers serve the language
// checks.
class SampleTablesTest : public GameStateFixture {
protected:
    SampleTablesTest() : GameStateFixture(true) {}

    // The three language files, each a document of sections.
    static std::map<std::string, rapidjson::Document> languages() {
        // rapidjson documents cannot be copied, so they are parsed in place inside the map, and
        // the map is handed back whole.
        std::map<std::string, rapidjson::Document> files;
        for (const char* lang : {"en", "zh-Hans", "zh-Hant"}) {
            std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/lng_" + lang + "_or_str.json");
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that could not be opened gives an empty text, which rapidjson reports as a
            // parse error, so a missing language fails here as well.
            files[lang].Parse(text.c_str());
            EXPECT_FALSE(files[lang].HasParseError()) << lang;
        }
        return files;
    }
    static bool hasText(const rapidjson::Document& file, const char* section, const std::string& key) {
        // Looking up a member that does not exist is an assertion failure in rapidjson, so each
        // level is tested before it is entered. This also covers a language file that failed to
        // parse, whose document is null. An empty text counts as no text.
        if (!file.IsObject() || !file.HasMember(section) || !file[section].IsObject()) {
            return false;
        }
        const rapidjson::Value& texts = file[section];
        return texts.HasMember(key.c_str()) && texts[key.c_str()].IsString() &&
               texts[key.c_str()].GetStringLength() > 0;
    }
};

TEST_F(SampleTablesTest, SixPetsOfEveryPriceKindWithTheirTexts) {
    std::map<int, PetConfigData> table;
    PetComponent::ReadPetConfigFile(table, "pet.txt");
    // The reader's complaint goes to the log, so the log is what tells a table read without error
    // from a broken one.
    EXPECT_FALSE(log().contains("pet.txt read error!"));
    ASSERT_EQ(table.size(), 6u);
    std::set<int> kinds;
    std::set<std::string> priceForms;
    const auto files = languages();
    for (const auto& entry : table) {
        const PetConfigData& pet = entry.second;
        kinds.insert(pet.m_nKind);
        SCOPED_TRACE(pet.m_nId);
        EXPECT_EQ(pet.m_vFeedCost.size(), 4u) << "a cost for levels 1 to 3";
        EXPECT_EQ(pet.m_vSkills.size(), 4u) << "a skill list per level";
        for (const auto& skill : pet.m_vSkills) {
            EXPECT_TRUE(!skill.empty() && skill.size() % 2 == 0) << "shot kind and count pairs";
        }
        EXPECT_EQ(pet.m_vMaxSp.size(), 4u);
        EXPECT_EQ(pet.m_vBattleScores.size(), 4u);
        EXPECT_EQ(pet.m_vTalentPrices.size(), 3u);
        // Only pets that are bought have a price form. The order of the branches matters: gold
        // decides first, so a pet with both prices is "gold over silver", and one with gold 0 and
        // silver -200 would be "silver stored negative".
        if (pet.m_nKind == PetConfigData::kKindBuyable) {
            // The details dialog's price forms: gold first, then silver,
            // then macarons (0 and 0 included).
            if (pet.m_nGoldPrice != 0) {
                priceForms.insert(pet.m_nSilverPrice != 0 ? "gold over silver" : "gold");
            } else if (pet.m_nSilverPrice != 0) {
                priceForms.insert(pet.m_nSilverPrice < 0 ? "silver stored negative" : "silver");
            } else {
                const bool free = pet.m_price.m_nMacaron1 == 0 && pet.m_price.m_nMacaron2 == 0;
                priceForms.insert(free ? "macarons 0 and 0" : "macarons");
            }
        }
        for (const auto& file : files) {
            for (const std::string& key : {pet.m_sBubbleKey, pet.m_sOwnedBubbleKey1, pet.m_sOwnedBubbleKey2}) {
                EXPECT_TRUE(hasText(file.second, "pet_scene", key)) << file.first << " " << key;
            }
            EXPECT_TRUE(hasText(file.second, "pet_show", pet.m_sNameKey)) << file.first;
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
    // The set must match exactly: a pet priced in gold alone, or in silver stored as a positive
    // number, would add "gold" or "silver" and fail.
    EXPECT_EQ(priceForms,
              (std::set<std::string>{"gold over silver", "silver stored negative", "macarons", "macarons 0 and 0"}));
    // Stops the test when pet 6 has no row, because at() on the next line would throw.
    ASSERT_TRUE(table.count(6));
    EXPECT_NE(table.at(6).m_nKind, PetConfigData::kKindFree) << "pet 6 comes with level 31";
}

TEST_F(SampleTablesTest, EveryAchievementTheGameCountsHasARowAndTexts) {
    // On a first start the table is copied into the configuration folder.
    ASSERT_EQ(Vesk_ConfigSeeder::seedMissing({"achieve.txt"}), 1);
    std::map<int, AchieveConfig> table;
    AchieveComponent::ReadAchieveConfigFile(table, "achieve.txt");
    EXPECT_FALSE(log().contains("achieve.txt read error!"));
    // Together with the two loops below this makes 25 ids; 4 to 10 and 17 to 19 are left out on
    // purpose, since the final comparison also fails for a row nobody counts. A new achievement
    // has to be added both here and in the table.
    std::set<int> counted = {1, 2, 3, 20, 21, 22, 23, 24, 25, 26, 27, 28, 35};
    for (int id = 11; id <= 16; ++id) {
        counted.insert(id);
    }
    for (int id = 29; id <= 34; ++id) {
        counted.insert(id);
    }
    std::set<int> ids;
    const auto files = languages();
    for (const auto& entry : table) {
        const AchieveConfig& row = entry.second;
        ids.insert(row.m_nId);
        SCOPED_TRACE(row.m_nId);
        ASSERT_FALSE(row.m_vTargets.empty());
        // Stage targets have to rise through the row, and each one needs a reward at the same
        // position: three targets ask for at least three rewards, while spare rewards do no harm.
        EXPECT_TRUE(std::is_sorted(row.m_vTargets.begin(), row.m_vTargets.end()));
        EXPECT_GE(row.m_vRewards.size(), row.m_vTargets.size());
        for (const auto& file : files) {
            EXPECT_TRUE(hasText(file.second, "achieve", row.m_sTitleKey)) << file.first;
            // This has to stop the test, unlike the title check, because the next line reads the
            // text by its key.
            ASSERT_TRUE(hasText(file.second, "achieve", row.m_sTipsKey)) << file.first;
            const std::string tips = file.second["achieve"][row.m_sTipsKey.c_str()].GetString();
            EXPECT_NE(tips.find("%d"), std::string::npos) << "the stage target goes into the text";
        }
    }
    EXPECT_EQ(ids, counted);
}

TEST_F(SampleTablesTest, TheTasksCoverEveryTypeWithTheirTexts) {
    ASSERT_EQ(Vesk_ConfigSeeder::seedMissing({"task.txt"}), 1);
    std::map<int, TaskConfig> table;
    TaskComponent::ReadTaskConfigFile(table, "task.txt");
    EXPECT_FALSE(log().contains("task.txt read error!"));
    // The count and the highest key work together: 30 different ids ending at 30 leave no gap as
    // long as none is below 1.
    ASSERT_EQ(table.size(), 30u);
    EXPECT_EQ(table.rbegin()->first, 30) << "ids 1 to N without gaps, or some are never drawn";
    EXPECT_EQ(table.at(1).m_nType, 1) << "the header";
    std::set<int> types;
    std::set<std::string> rewards;
    bool levelBound = false;
    const auto files = languages();
    for (const char* key : {"title_0", "title_1", "get_button", "change_button"}) {
        for (const auto& file : files) {
            EXPECT_TRUE(hasText(file.second, "task", key)) << file.first << " " << key;
        }
    }
    for (const auto& entry : table) {
        const TaskConfig& row = entry.second;
        SCOPED_TRACE(row.m_nId);
        types.insert(row.m_nType);
        rewards.insert(row.m_sRewardKind);
        levelBound = levelBound || row.m_nMinLevel > 0;
        EXPECT_GT(row.m_nTarget, 0);
        EXPECT_GT(row.m_nRewardNum, 0);
        // Comparing the two conditions checks both directions at once: row 1 must be of type 1,
        // and no other row may be.
        EXPECT_EQ(row.m_nType == 1, row.m_nId == 1) << "only the header counts collected tasks";
        EXPECT_FALSE(row.m_nType == 10 && row.m_nParam == 0) << "a pet task of parameter 0 never advances";
        for (const auto& file : files) {
            ASSERT_TRUE(hasText(file.second, "task", row.m_sTextKey)) << file.first;
            // Again a two-way check: each row but the first needs "%d" for its target, and the
            // header must not have one, because the player would see the characters themselves.
            const std::string text = file.second["task"][row.m_sTextKey.c_str()].GetString();
            EXPECT_EQ(text.find("%d") != std::string::npos, row.m_nId != 1)
                << file.first << ": rows show their target, the header line is shown as it is";
        }
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Exactly these two reward kinds may occur, so a misspelt kind in a row fails here.
    EXPECT_EQ(rewards, (std::set<std::string>{"j_coin", "y_coin"}));
    EXPECT_TRUE(levelBound);
}

TEST_F(SampleTablesTest, EveryDreamKeyHasItsMovesAndBlockTriples) {
    // Unlike the other tables, this one is read into the shared component, and its rows are
    // reached only through the component's current scene and level.
    DreamComponent* dream = DreamComponent::getInstance();
    dream->readDreamConfig();
    bool shortValues = false;
    bool longValues = false;
    for (int scene = 1; scene <= 7; ++scene) {
        for (int level = 1; level <= 3; ++level) {
            // The lookup takes its key from these two fields, so both are set before every query:
            // 7 scenes of 3 levels make 21 keys, and a missing one stops the test at the null
            // check.
            dream->m_nSceneId = scene;
            dream->m_nSceneLevel = level;
            SCOPED_TRACE(dream->getSceneLevelId());
            const DreamConfigData* row = dream->getCurDreamConfigData();
            ASSERT_NE(row, nullptr);
            EXPECT_GT(row->m_nSteps, 0);
            // These two flags gather over all rows that the samples hold both shapes: a row whose
            // value list came out empty and one with three values.
            shortValues = shortValues || row->m_vValues.empty();
            longValues = longValues || row->m_vValues.size() == 3;
            for (const std::vector<int>& blocks : row->m_vBlockLists) {
                // An incomplete triple has to stop the test, since the loop below reads blocks[i +
                // 2]. An empty list passes, as a level may have no blocks.
                ASSERT_EQ(blocks.size() % 3, 0u) << "(type, level, count) triples";
                for (size_t i = 0; i < blocks.size(); i += 3) {
                    EXPECT_TRUE(blocks[i] == 8 || blocks[i] == 10 || blocks[i] == 11 || blocks[i] == 13) << blocks[i];
                    EXPECT_GT(blocks[i + 2], 0);
                }
            }
        }
    }
    EXPECT_TRUE(shortValues) << "a row with a value list of two";
    EXPECT_TRUE(longValues);
    dream->initDreamBattleData();
}

// The buy-tool-packs dialog sells packs 1 to 3 of purchase kind 2, the
// out-of-moves offer packs 1 and 2 of tool 3 with kind 3.
TEST_F(SampleTablesTest, EveryToolPackTheDialogsSellHasAPriceAndTexts) {
    std::map<int, ToolConfigData> table;
    ToolComponent::ReadToolConfigFile(table, "tool.txt");
    EXPECT_FALSE(log().contains("tool.txt read error!"));
    ASSERT_TRUE(table.count(3));
    const ToolConfigData& moves = table.at(3);
    // Tool 3 is sold through its third price list, so it is checked here and exempted from the
    // second-list check in the loop below. The size checks come first because the entries are then
    // read by index.
    ASSERT_GE(moves.m_vPrice3.size(), 2u);
    ASSERT_GE(moves.m_vPackCount.size(), 2u);
    EXPECT_TRUE(moves.m_vPrice3[0] != 0 && moves.m_vPrice3[1] != 0);

    bool selfRecovering = false;
    bool silver = false;
    const auto files = languages();
    for (const auto& entry : table) {
        const ToolConfigData& row = entry.second;
        SCOPED_TRACE(row.m_nId);
        selfRecovering = selfRecovering || (row.m_nSelfRecovery == 1 && row.m_nRecoveryHours > 0);
        for (const auto* prices : {&row.m_vPrice1, &row.m_vPrice2, &row.m_vPrice3}) {
            // A negative price stands for silver, so one such entry in any of the three lists is
            // enough to show that the samples cover it.
            silver = silver || std::any_of(prices->begin(), prices->end(), [](int price) { return price < 0; });
        }
        if (row.m_nId != 3) {
            ASSERT_GE(row.m_vPrice2.size(), 3u);
            ASSERT_GE(row.m_vPackCount.size(), 3u);
            for (size_t pack = 0; pack < 3; ++pack) {
                // Compared with 0 instead of asking for more than 0, because a silver price is
                // negative and still valid; 0 would mean that the pack has no price. Packs count
                // from 1 in the messages and from 0 in the lists.
                EXPECT_NE(row.m_vPrice2[pack], 0) << "pack " << pack + 1;
                EXPECT_GT(row.m_vPackCount[pack], 0) << "pack " << pack + 1;
            }
        }
        if (row.hasDiscountValue()) {
            // A shorter list would leave the last packs without a discount price at their index.
            EXPECT_GE(row.m_vDiscountPrice.size(), row.m_vPrice2.size()) << "a discount price for every pack";
        }
        for (const auto& file : files) {
            EXPECT_TRUE(hasText(file.second, "buy_tool", row.m_sName)) << file.first;
            EXPECT_TRUE(hasText(file.second, "buy_tool", row.m_sDesc)) << file.first;
        }
    }
    EXPECT_TRUE(selfRecovering);
    EXPECT_TRUE(silver);
    EXPECT_TRUE(table.at(2).hasDiscountValue()) << "the discounted tool";
}

// Groups start inside the sample levels, one above them; there are groups
// of two and of five; every tool sold is in the tool table.
TEST_F(SampleTablesTest, TheSaleShopGroupsFitTheSampleLevels) {
    LevelPointTable points;
    points.loadFile("pet_map.xml");
    // back() on an empty list is undefined, so a map that did not load has to stop the test here.
    ASSERT_FALSE(points.points().empty());
    const int lastLevel = points.points().back()->m_nLevelId;
    std::map<int, ToolConfigData> tools;
    ToolComponent::ReadToolConfigFile(tools, "tool.txt");

    ShopComponent::GoodsTable table;
    ShopComponent::ReadShopXml(table, "sale_shop.xml");
    // Stricter than looking for one message: neither the level map, the tool table nor the shop
    // file may have logged anything at all.
    EXPECT_EQ(log().lineCount(), 0) << log().text();
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(table.begin()->first, 1);
    // The keys are the levels at which the groups start. The last must lie beyond the map and the
    // one before it inside, so exactly one group is out of reach: with a last level of 40, the
    // keys 1, 20 and 41 pass, while 1, 41 and 60 fail. std::next() needs a second group, which the
    // size check above guarantees.
    EXPECT_GT(table.rbegin()->first, lastLevel);
    EXPECT_LE(std::next(table.rbegin())->first, lastLevel);
    std::set<size_t> sizes;
    std::set<std::string> kinds;
    for (const auto& group : table) {
        sizes.insert(group.second.size());
        std::set<int> ids;
        for (const ShopGoodsConfig& item : group.second) {
            SCOPED_TRACE(std::to_string(group.first) + "/" + std::to_string(item.m_nId));
            kinds.insert(item.m_sType);
            // insert() reports false for an id that the group already has, so a duplicate shows at
            // the row that repeats it.
            EXPECT_TRUE(ids.insert(item.m_nId).second) << "ids are unique in a group";
            EXPECT_GT(item.m_nPrice, 0);
            // Only "item" rows name a tool and a count worth checking; "life" rows are held to the
            // price and the unique id alone.
            if (item.m_sType == "item") {
                EXPECT_TRUE(tools.count(item.m_nToolId));
                EXPECT_GT(item.m_nCount, 0);
            }
        }
    }
    EXPECT_TRUE(sizes.count(2) && sizes.count(5));
    EXPECT_EQ(kinds, (std::set<std::string>{"item", "life"}));
}

// The packs the offer after a level names (1, 2 and 3), each with at most
// the four rewards a gift-pack row shows, one with lives and one with a pet
// of the pet table; mall items for gold, for silver and free, lives among
// them.
TEST_F(SampleTablesTest, TheGiftPacksTheOfferNamesAndMallItemsOfEveryPrice) {
    std::vector<std::string> lines;
    ASSERT_TRUE(Vesk_IO::file_get_lines("giftreward.txt", lines));
    std::map<int, GiftConfigData> packs;
    GiftComponet::ReadGiftConfigLines(packs, lines);
    EXPECT_FALSE(log().contains("only the whole pairs"));
    std::map<int, PetConfigData> pets;
    PetComponent::ReadPetConfigFile(pets, "pet.txt");
    // Ties each award kind that gives a pet to that pet's id in pet.txt, so a pack cannot promise
    // a pet without a row. Kinds not listed here are not looked up; a new pet award needs an
    // entry.
    const std::map<int, int> petOfKind{
        {AwardType_Pet1, 1}, {AwardType_Pet3, 3}, {AwardType_Pet4, 4}, {AwardType_Pet6, 6}};
    std::set<int> kinds;
    for (int id : {1, 2, 3}) {
        ASSERT_EQ(packs.count(id), 1u) << id;
        // operator[] would quietly create an empty pack for an unknown id; the check just before
        // rules that out.
        const GiftConfigData& pack = packs[id];
        EXPECT_GE(pack.m_vAwardTypes.size(), 1u) << id;
        EXPECT_LE(pack.m_vAwardTypes.size(), 4u) << id;
        EXPECT_GT(pack.m_nPrice, 0) << id;
        // The old price is shown against the real one, so it has to be the higher of the two for
        // the pack to look reduced.
        EXPECT_GT(pack.m_nOldPrice, pack.m_nPrice) << id;
        for (size_t i = 0; i < pack.m_vAwardTypes.size(); ++i) {
            const int kind = pack.m_vAwardTypes[i];
            EXPECT_TRUE(AwardGranter::isKnown(kind)) << id << " " << kind;
            // Kinds and counts are parallel lists: the count at a position belongs to the kind at
            // the same position.
            EXPECT_GT(pack.m_vAwardCounts[i], 0) << id << " " << kind;
            if (petOfKind.count(kind)) {
                EXPECT_EQ(pets.count(petOfKind.at(kind)), 1u) << "pet of kind " << kind;
            }
            kinds.insert(kind);
        }
    }
    EXPECT_EQ(kinds.count(AwardType_Lives), 1u);
    EXPECT_TRUE(kinds.count(AwardType_Pet1) || kinds.count(AwardType_Pet3) || kinds.count(AwardType_Pet4) ||
                kinds.count(AwardType_Pet6));

    // The vector is used again, and its size is compared with the number of items below, so it may
    // hold nothing of the gift file.
    lines.clear();
    ASSERT_TRUE(Vesk_IO::file_get_lines("shop.txt", lines));
    std::map<int, MallConfigData> items;
    MallComponet::ReadMallConfigLines(items, lines);
    // One line is not an item; every other line must give an entry of its own. A row that was
    // skipped, or two rows sharing an id and so one map entry, makes the numbers differ.
    ASSERT_EQ(items.size(), lines.size() - 1);
    std::set<std::string> prices;
    std::set<int> itemKinds;
    for (const auto& entry : items) {
        const MallConfigData& item = entry.second;
        EXPECT_TRUE(AwardGranter::isKnown(item.m_nAwardType)) << entry.first;
        EXPECT_GT(item.m_nCount, 0) << entry.first;
        // The sign of the price picks the currency: 1 or more is gold, 0 is free and anything
        // below is silver, so -500 would be sold for silver.
        prices.insert(item.m_nPrice >= 1 ? "gold" : item.m_nPrice == 0 ? "free" : "silver");
        itemKinds.insert(item.m_nAwardType);
    }
    EXPECT_EQ(prices, (std::set<std::string>{"gold", "silver", "free"}));
    EXPECT_EQ(itemKinds.count(AwardType_Lives), 1u);
    // Both are copied into the configuration folder on a first start.
    const auto& seeded = Vesk_ConfigSeeder::defaultFiles();
    EXPECT_NE(std::find(seeded.begin(), seeded.end(), "giftreward.txt"), seeded.end());
    EXPECT_NE(std::find(seeded.begin(), seeded.end(), "shop.txt"), seeded.end());
}

}  // namespace

namespace {

// The invite screen and its badge ask for tiers 1 to 6; the stored claims
// hold one digit per tier. A tier shows its silver, or its gold when it has
// no silver, and a claim pays its gold, or its silver when it has no gold:
// so each sample tier pays exactly one currency (what it shows is what it
// pays, never "x0"), each asks for a friend more than the one before (none
// pays for nothing), and both currencies are paid.
TEST_F(SampleTablesTest, TheInviteTiersEachAskForMoreFriendsAndPayWhatTheyShowAndTheInviteTextNamesTheGame) {
    std::map<int32_t, ShareRewardConfig> tiers;
    FriendComponent::ReadShareRewardConfigFile(tiers, FriendComponent::kShareRewardFile);
    EXPECT_FALSE(log().contains("share_reward.txt read error!"));
    ASSERT_GE(tiers.size(), 6u);
    EXPECT_LE(tiers.size(), 9u);
    bool gold = false, silver = false;
    int friendsBefore = 0;
    for (int tier = 1; tier <= static_cast<int>(tiers.size()); ++tier) {
        // Walking by number instead of over the map finds gaps: nine rows that skip tier 4 stop
        // here.
        ASSERT_TRUE(tiers.count(tier)) << tier;
        const ShareRewardConfig& row = tiers.at(tier);
        // Starting from 0 makes the first tier ask for at least one friend, and each later one
        // must ask for more than its predecessor; an equal number fails too.
        EXPECT_GT(row.m_nFriendsNeeded, friendsBefore) << "tier " << tier;
        friendsBefore = row.m_nFriendsNeeded;
        // Comparing two conditions with != demands that exactly one holds: silver 500 with gold 0
        // passes, while 0 with 0, or 500 with 10, fails.
        EXPECT_TRUE((row.m_nSilver > 0) != (row.m_nGold > 0))
            << "tier " << tier << " pays silver " << row.m_nSilver << " and gold " << row.m_nGold;
        // Catches what the check above lets through: silver 500 with gold -10 has only one
        // positive amount, but the smaller one is below 0.
        EXPECT_GE(std::min(row.m_nSilver, row.m_nGold), 0) << "tier " << tier;
        gold = gold || row.m_nGold > 0;
        silver = silver || row.m_nSilver > 0;
    }
    EXPECT_TRUE(gold && silver);
    for (const auto& file : languages()) {
        ASSERT_TRUE(hasText(file.second, "fb_share", "tips")) << file.first;
        // The placeholder has to survive translation letter for letter, or the invite text would
        // lack the game's name in that language.
        EXPECT_NE(std::string(file.second["fb_share"]["tips"].GetString()).find("%gameName%"), std::string::npos)
            << file.first;
    }
}

}  // namespace
