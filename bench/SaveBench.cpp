// One write of a full player record on one core: 300 level records, every
// achievement of the sample table, every tool, six pets and the purchase
// marks of 500 handled orders, into a scratch writable folder. Each write
// builds the record, scrambles it and replaces the file (temporary file,
// sync, rename). The goal is 1 ms or less.
//
// Beside it, a whole purchase step on the same player: the record, the
// payment records and the handled orders written through the journal; and
// the parse of a "userPay" reply as long as the backend clients accept
// (it runs in a frame of the main thread).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "GameData/AchieveComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/ToolComponent.h"
#include "Platform/BackendClient.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// The sample tables on the resource roots, a scratch writable folder and a
// player with the full record.
bool preparePlayer(benchmark::State& state, const fs::path& folder) {
    eng::Log::setQuiet(true);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoots({std::string(ORBIS_SOURCE_DIR) + "/Resources/"});
    files->setSearchPaths({""});
    files->setWritablePath(folder.string());
    Vesk_ConfigSeeder::seedMissing({"achieve.txt"});
    AchieveComponent::getInstance()->loadAchieveConfig("achieve.txt");
    PetComponent::getInstance()->loadPetConfig("pet.txt");
    ToolComponent::getInstance()->loadToolConfig("tool.txt");

    GameData* game = GameData::getInstance();
    game->loadLocalUserData();
    std::vector<CheckPoint> levels;
    for (int id = 1; id <= 300; ++id) {
        levels.emplace_back(id, 1000 * id, 1 + id % 3, false, id % 7 == 0);
    }
    LevelComponent::getInstance()->setCheckpointList(levels);
    std::vector<PetData> pets;
    for (int id = 1; id <= 6; ++id) {
        pets.emplace_back(id, 1 + id % 4);
    }
    PetComponent::getInstance()->setOwnPetList(pets);
    std::vector<std::string> orders;
    for (int n = 0; n < static_cast<int>(ResComponent::kHandledOrders); ++n) {
        orders.push_back("GPA.3312-5418-7023-" + std::to_string(10000 + n));
    }
    ResComponent::getInstance()->takeRecordMarks(orders, true);
    // Payment reports go nowhere.
    DataComponent::setCustomNetSender(
        [](const std::string&, const std::string&, const DataComponent::BackendCallback&) {});
    std::vector<AchieveData*> achievements;
    game->getAchieveDataList(achievements);
    if (achievements.size() < 20 || ToolComponent::getInstance()->getUserToolList().size() < 4) {
        state.SkipWithError("the sample tables were not found");
        return false;
    }
    return true;
}

void BM_SaveFullRecord(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "orbis_bench_save";
    if (!preparePlayer(state, folder)) {
        return;
    }
    GameData* game = GameData::getInstance();
    for (auto _ : state) {
        ResComponent::getInstance()->AddCoin(1);
        if (!game->flushUserData()) {
            state.SkipWithError("the record could not be written");
            break;
        }
    }
    state.counters["record_bytes"] = static_cast<double>(game->getSaveStream().getLength());
    game->closeUserData();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

// A purchase of a new order credited and written as one step; its
// confirmation, which writes again, is outside the timing.
void BM_PurchaseStep(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "orbis_bench_purchase";
    if (!preparePlayer(state, folder)) {
        return;
    }
    ResComponent* res = ResComponent::getInstance();
    int n = 0;
    for (auto _ : state) {
        const std::string order = "bench-" + std::to_string(++n);
        res->APP_buyCoin(true, R"({"channel":"google","coins":60,"ex":"2","orderID":")" + order + "\"}");
        state.PauseTiming();
        res->NET_buyCoin(true, R"({"order":")" + order + "\"}");
        res->init(100, 500, 0, 0, 1000);
        state.ResumeTiming();
    }
    GameData::getInstance()->closeUserData();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_PurchaseStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaymentReplyAtTheCap(benchmark::State& state) {
    eng::Log::setQuiet(true);
    // Numbers and texts, as a reply of that length would hold them.
    std::string reply = R"({"rows":[)";
    for (int n = 0; reply.size() + 64 < BackendClient::kMaxReplyBytes; ++n) {
        reply += (n > 0 ? "," : "") + std::string(R"({"id":)") + std::to_string(n) + R"(,"name":"row-)" +
                 std::to_string(n * 7919) + "\"}";
    }
    reply += "]}";
    ResComponent* res = ResComponent::getInstance();
    for (auto _ : state) {
        res->NET_buyCoin(true, reply);
    }
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_PaymentReplyAtTheCap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
