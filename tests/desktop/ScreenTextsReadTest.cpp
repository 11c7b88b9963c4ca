// Texts a player must read on the shop, task, ladder, invite and title
// screens, opened by name in the real host: no picture lies across a
// text's box, touches it or lies over it (only a backing that holds the
// whole text lies under it), a text on a coloured backing stands out from it, and the
// lines of the title's quit box are drawn at one size (the desktop painter
// squeezes a line its font draws wider than the text model measured: a
// short last line of wide letters reads as a smaller font).

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "DrawnBoxes.h"
#include "InProcessHost.h"
#include "GameData/FriendComponent.h"
#include "GameData/LadderComponent.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "backend_sdl/SdlTextPainter.h"
#include "core/Director.h"
#include "core/Renderer.h"
#include "core/Scene.h"
#include "render/Label.h"
#include "support/GameTestSupport.h"

namespace orbis {
namespace {

struct Case {
    const char* view;
    int frames;
    std::vector<std::string> texts;  // node names
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.view; }

class ScreenTextsReadTest : public InProcessHostTest {
protected:
    // Steps until the view is open, then `frames` more; false when the run
    // ends first or the view does not open.
    static bool openFor(DesktopHost& host, const std::string& view, int frames) {
        const auto open = [&view] { return Vesk_Mgr_DynamicView::getViewWithViewType(view) != nullptr; };
        if (!stepUntil(host, open, 1800)) {
            return false;
        }
        for (int i = 0; i < frames; ++i) {
            if (!host.step()) {
                return false;
            }
        }
        return open();
    }

    static void named(const eng::Node* node, const std::string& name, std::vector<const eng::Node*>& out) {
        if (node->getName() == name) out.push_back(node);
        for (const eng::Node* child : node->getChildren()) named(child, name, out);
    }
};

// Relative luminance of an sRGB colour.
double luminance(int r, int g, int b) {
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Points a picture keeps off a text it does not stand behind.
constexpr float kClearance = 3.0f;

class ScreenTextsStandClearTest : public ScreenTextsReadTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreenTextsStandClearTest, NoPictureLiesAcrossOrOverATextAndATextStandsOutFromItsBacking) {
    const Case& c = GetParam();
    m_options.viewName = c.view;
    DesktopHost host(m_options);
    ASSERT_EQ(host.start(), 0);
    // The test support read the invite tiers and the ladder's tables before
    // the host set the resource folders; they are read again as a start
    // of the game reads them.
    FriendComponent::getInstance()->reload();
    LadderComponent::getInstance()->reload();
    ASSERT_TRUE(openFor(host, c.view, c.frames)) << c.view << " did not open";
    const std::vector<eng::DrawRecord>& records = eng::Director::getInstance()->getRenderer()->getDrawRecords();
    const eng::Node* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    for (const std::string& name : c.texts) {
        std::vector<const eng::Node*> texts;
        named(scene, name, texts);
        int drawnTexts = 0;
        for (const eng::Node* text : texts) {
            if (!drawn::shows(text)) continue;
            std::set<const void*> own;
            drawn::subtree(text, own);
            for (size_t i = 0; i < records.size(); ++i) {
                const eng::DrawRecord& mine = records[i];
                if (own.count(mine.source) == 0 || drawn::drawsNothing(mine)) continue;
                ++drawnTexts;
                const eng::Rect box = drawn::box(mine);
                // A picture beside a text keeps a few points off it.
                const eng::Rect clearance(box.origin.x - kClearance, box.origin.y - kClearance,
                                          box.size.width + 2 * kClearance, box.size.height + 2 * kClearance);
                const eng::DrawRecord* backing = nullptr;
                for (size_t j = 0; j < records.size(); ++j) {
                    const eng::DrawRecord& other = records[j];
                    if (j == i || own.count(other.source) > 0 || drawn::drawsNothing(other) ||
                        !drawn::overlaps(clearance, drawn::box(other))) {
                        continue;
                    }
                    if (!drawn::holds(drawn::box(other), box)) {
                        ADD_FAILURE() << name << " " << drawn::describe(mine) << " lies across "
                                      << drawn::describe(other);
                    } else if (j > i) {
                        ADD_FAILURE() << name << " " << drawn::describe(mine) << " lies under "
                                      << drawn::describe(other);
                    } else {
                        backing = &other;
                    }
                }
                // A system-font text over a colour rectangle: their
                // luminances stand apart as large text needs (3 : 1).
                const auto* label = dynamic_cast<const eng::LabelDrawInfo*>(mine.payload.get());
                if (label == nullptr || label->labelType == static_cast<int>(eng::Label::LabelType::BMFONT) ||
                    backing == nullptr || backing->kind != eng::DrawRecord::kColorRect) {
                    continue;
                }
                const double ink =
                    luminance(mine.color.r * label->textColor.r / 255, mine.color.g * label->textColor.g / 255,
                              mine.color.b * label->textColor.b / 255);
                const double paper = luminance(backing->color.r, backing->color.g, backing->color.b);
                EXPECT_GE(contrast(ink, paper), 3.0)
                    << name << " " << drawn::describe(mine) << " on " << drawn::describe(*backing);
            }
        }
        EXPECT_GT(drawnTexts, 0) << "no " << name << " is drawn";
    }
    EXPECT_EQ(host.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTextsStandClearTest,
                         ::testing::Values(
                             // The change button's word, its coin and its price side by side.
                             Case{"TaskLayer", 120, {"UpdateTaskLabel", "UpdateValue"}},
                             // The rank number with the crown of the first places above it.
                             Case{"RankingListScene", 200, {"RankingLabel"}},
                             // The invite tiers' amounts by their coins.
                             Case{"InviteFriendsLayer", 120, {"AmountLabel"}},
                             // The first-purchase offer's white texts.
                             Case{"GameView_FirstBuy", 120, {"OffLabel", "OriginalValue", "CurrentValue"}}),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.view); });

TEST_F(ScreenTextsReadTest, EveryLineOfTheQuitBoxIsDrawnAtOneSize) {
    std::ofstream(m_dir / "back.txt") << "1.0 back\n";
    m_options.viewName = "GameView_MainMenu";
    m_options.inputFile = (m_dir / "back.txt").string();
    DesktopHost host(m_options);
    ASSERT_EQ(host.start(), 0);
    ASSERT_TRUE(openFor(host, "CustomAlert", 60)) << "the back key opened no quit box";
    const eng::Node* scene = eng::Director::getInstance()->getRunningScene();
    std::vector<const eng::Node*> messages;
    named(scene, "Message", messages);
    ASSERT_EQ(messages.size(), 1u);
    std::set<const void*> own;
    drawn::subtree(messages[0], own);
    const eng::LabelDrawInfo* message = nullptr;
    for (const eng::DrawRecord& record : eng::Director::getInstance()->getRenderer()->getDrawRecords()) {
        if (own.count(record.source) > 0 && record.payload != nullptr) {
            message = dynamic_cast<const eng::LabelDrawInfo*>(record.payload.get());
        }
    }
    ASSERT_NE(message, nullptr) << "the message is not drawn";
    EXPECT_GE(message->layout.lines.size(), 1u);
    // The painter's own font, at the text's size in points: a line it draws
    // wider than measured is squeezed by measured / drawn. The lines must
    // come out at one size.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        eng::SdlTextPainter painter(renderer);
        const int size = static_cast<int>(std::lround(message->fontSize));
        float least = 1.0f;
        float most = 0.0f;
        std::string lines;
        for (const eng::TextLine& line : message->layout.lines) {
            int width = 0;
            int height = 0;
            ASSERT_NE(painter.lineTexture(line.text, size, false, &width, &height), nullptr) << line.text;
            const float squeeze = std::min(1.0f, line.width / static_cast<float>(std::max(width, 1)));
            least = std::min(least, squeeze);
            most = std::max(most, squeeze);
            lines += "\n\"" + line.text + "\": drawn " + std::to_string(width) + " wide, measured " +
                     std::to_string(line.width) + ", squeezed to " + std::to_string(squeeze);
        }
        EXPECT_LT(most - least, 0.04f) << lines;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace orbis
