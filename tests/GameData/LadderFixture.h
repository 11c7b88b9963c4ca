#pragma once
// Set-up of the ladder tests: the player-state fixture (scratch folders,
// manual clock, recording bus, a new player) with a backend stand-in over
// HTTPS on 127.0.0.1 behind the components' backend sender, a small
// rank table and name lists, and the ladder component made anew on them.

#include <memory>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/LadderComponent.h"
#include "PlayerStateFixture.h"
#include "StandInLink.h"
#include "base/MainThreadQueue.h"

// Place 1: a wheel of weights 30, 30, 40; place 2: a wheel of weights 20,
// 20 (a roll above 40 draws the first sector); places 3 and 4: macarons.
inline const char* const kLadderTable = R"(<?xml version="1.0"?>
<ladder>
  <rank rank="1" wheel="1" m1="0" m2="0">
    <s size="30" weight="30" m1="10" m2="1"/>
    <s size="30" weight="30" m1="20" m2="2"/>
    <s size="40" weight="40" m1="30" m2="3"/>
  </rank>
  <rank rank="2" wheel="yes" m1="0" m2="0">
    <s size="50" weight="20" m1="7" m2="0"/>
    <s size="50" weight="20" m1="0" m2="7"/>
  </rank>
  <rank rank="3" wheel="false" m1="10" m2="4"/>
  <rank rank="4" wheel="0" m1="5" m2="2"/>
</ladder>
)";

class LadderFixture : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        eng::MainThreadQueue::instance().setMainThread();
        m_link = std::make_unique<StandInLink>(
            [this](const std::string& name, const std::string& text) { writeResource(name, text); });
        DataComponent::setLanguageSource([this] { return m_sLanguage; });
        writeResource("ladder.xml", kLadderTable);
        writeResource("nameList_en.txt", "Ann\nBo\nCy\n");
        writeResource("nameList_cn.txt", "An\nBai\nChen\nDing\n");
        ladder()->reload();
        state()->setUserName("ann");
        bus().clear();
        log().clear();
    }

    void TearDown() override {
        ladder()->reload();
        DataComponent::setLanguageSource(nullptr);
        m_link.reset();
        eng::MainThreadQueue::instance().clear();
        PlayerStateFixture::TearDown();
    }

    // The reply the stand-in gives to every later call of the function.
    void script(const std::string& function, const std::string& body, int status = 200) {
        BackendStandIn::Step step;
        step.status = status;
        step.body = body;
        backend().script(function, step);
    }
    // Waits until `count` replies have reached the component in all.
    void waitForReplies(int count) {
        EXPECT_TRUE(m_link->waitForReplies(static_cast<size_t>(count))) << replies() << " replies";
    }
    int replies() const { return static_cast<int>(m_link->replies()); }
    BackendStandIn& backend() { return m_link->backend(); }
    // The day's data fetched with the given reply.
    void fetchData(const std::string& reply, int status = 200) {
        script("getLadderData", reply, status);
        const int before = replies();
        ladder()->getLadderData();
        waitForReplies(before + 1);
    }
    // The bodies the stand-in received for one function, in order.
    std::vector<std::string> bodiesOf(const std::string& function) const { return m_link->bodiesOf(function); }
    // The payloads of one notification, each with "!" when it was
    // delivered at once.
    std::vector<std::string> posted(const std::string& name) {
        std::vector<std::string> payloads;
        for (const RecordingBus::Post& post : bus().postsOf(name)) {
            payloads.push_back(post.payload + (post.immediate ? "!" : ""));
        }
        return payloads;
    }
    // The names and scores of the ranking, as "name:score".
    static std::vector<std::string> ranking() {
        std::vector<std::string> rows;
        for (const RankData* row : state()->getLadderRankData()) {
            rows.push_back(row->m_sName + ":" + std::to_string(row->m_nScore));
        }
        return rows;
    }
    // The lines of the captured log that contain the text.
    size_t logLinesWith(const std::string& text) {
        size_t n = 0;
        for (const auto& entry : log().entries()) {
            n += entry.line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    static LadderComponent* ladder() { return LadderComponent::getInstance(); }
    static eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }

    std::string m_sLanguage = "en";

private:
    std::unique_ptr<StandInLink> m_link;
};
