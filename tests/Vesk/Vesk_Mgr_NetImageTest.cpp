// Remote pictures against the backend stand-in's picture routes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "FrameworkHarness.h"
#include "NetTestSupport.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "base/Log.h"
#include "core/Node.h"
#include "net/HttpClient.h"
#include "object/PoolManager.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

// Tests the loading of remote pictures into sprites and image views, with a disk cache, looked up
// by file name, in front of the network. One backend serves the whole suite a PNG, a JPEG and a
// text file; a test starts requests and pumps the loop until the captured log shows enough
// replies. Results are read in three places: the texture width tells which picture is shown (1 for
// a placeholder, 4 for the PNG), the cache folder tells what was stored, and the backend's request
// list tells whether the network was used.
class NetImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_backend = new BackendStandIn();
        ASSERT_TRUE(s_backend->start());
        // A 4 x 2 PNG made here, and a JPEG of the sample art pack.
        std::vector<uint8_t> rgba(4 * 2 * 4, 200);
        auto* image = new eng::Image();
        // The buffer is 4 * 2 pixels at 4 bytes each, 32 bytes in all.
        ASSERT_TRUE(image->initWithRawData(rgba.data(), rgba.size(), 4, 2));
        nettest::TempDir dir;
        ASSERT_TRUE(image->saveToFile(dir.file("p.png")));
        image->release();
        // The encoded bytes are kept in memory because they serve twice: as the body the backend
        // sends and as the content expected in the cache file.
        s_png = new std::string(nettest::readFile(dir.file("p.png")));
        s_jpeg = new std::string(
            nettest::readFile(std::string(ORBIS_BINARY_DIR) + "/Resources/battle_bg.bundle/play_bg_1.jpg"));
        ASSERT_FALSE(s_jpeg->empty());
        s_backend->serve("p.png", *s_png);
        s_backend->serve("p.jpg", *s_jpeg);
        s_backend->serve("text.txt", "hello, not a picture");
    }
    static void TearDownTestSuite() {
        delete s_backend;
        delete s_png;
        delete s_jpeg;
    }

    // The backend lives as long as the suite, so its request list is emptied here to let each test
    // count from zero.
    void SetUp() override { s_backend->forget(); }
    // Runs before the fixture's members are destroyed, so objects left in the pool go while the
    // harness still exists.
    void TearDown() override { eng::PoolManager::getInstance()->drain(); }

    // A placeholder sprite the test holds (as a screen would).
    eng::Sprite* placeholder() {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture(1, 1));
        // Paired with the retain below: the sprite survives pool drains during the test and is
        // released in the fixture's destructor.
        m_held.push_back(sprite);
        sprite->retain();
        return sprite;
    }

    static eng::Texture2D* texture(int width, int height) {
        auto* t = new eng::Texture2D();
        t->initWithSize(width, height);
        t->autorelease();
        return t;
    }

    // Pumps until `count` picture replies have been handled.
    bool waitForReplies(int count) {
        // The count is a total since this test's log capture began, not the number of new replies,
        // so a test that waits repeatedly must raise it each time.
        return nettest::pumpUntil(
            [&] {
                int seen = 0;
                const std::string text = m_log.text();
                for (size_t at = text.find("GET IMAGE completed"); at != std::string::npos;
                     at = text.find("GET IMAGE completed", at + 1)) {
                    ++seen;
                }
                // At least, not exactly: replies beyond the wanted number also end the wait.
                return seen >= count;
            },
            20000);
    }

    int pictureRequests() const {
        int n = 0;
        for (const auto& request : s_backend->requests()) {
            n += request.method == "GET" ? 1 : 0;
        }
        return n;
    }

    std::string cacheFolder() const { return harness.writablePath() + "game_tmp"; }

    static int widthOf(const eng::Sprite* sprite) {
        // No texture gives -1, which cannot be mistaken for a real width.
        return sprite->getTexture() != nullptr ? sprite->getTexture()->getPixelsWide() : -1;
    }

    ~NetImageTest() override {
        // The destructor body runs before the members go, so the sprites are released while the
        // harness is still there.
        for (eng::Sprite* sprite : m_held) {
            sprite->release();
        }
    }

    FrameworkHarness harness;
    eng::LogCapture m_log;
    std::vector<eng::Sprite*> m_held;
    static BackendStandIn* s_backend;
    static std::string* s_png;
    static std::string* s_jpeg;
};

BackendStandIn* NetImageTest::s_backend = nullptr;
std::string* NetImageTest::s_png = nullptr;
std::string* NetImageTest::s_jpeg = nullptr;

TEST_F(NetImageTest, AnEmptyNameStartsNothing) {
    eng::Sprite* sprite = placeholder();
    EXPECT_EQ(Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.png"), "", sprite), sprite);
    EXPECT_EQ(Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.png"), "", nullptr), nullptr);
    // A condition that never holds turns the pump into a plain wait, giving a request that was
    // wrongly started the time to reach the backend.
    nettest::pumpUntil([] { return false; }, 200);
    EXPECT_EQ(pictureRequests(), 0);
    EXPECT_EQ(widthOf(sprite), 1);
}

TEST_F(NetImageTest, ADownloadedPictureIsShownCachedAndNeverFetchedAgain) {
    // Set to another value first, so that the 30 read below must come from the picture request
    // itself.
    eng::HttpClient::getInstance()->setTimeoutForConnect(10);
    eng::Sprite* sprite = placeholder();
    EXPECT_EQ(Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.png"), "1234567.jpg", sprite), sprite);
    EXPECT_EQ(eng::HttpClient::getInstance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(eng::HttpClient::getInstance()->getTimeoutForRead(), 30);
    EXPECT_EQ(widthOf(sprite), 1);  // the placeholder until the reply
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(widthOf(sprite), 4);
    // The file holds the PNG exactly as received although its name ends in .jpg; the name does not
    // have to match the picture's format.
    EXPECT_EQ(nettest::readFile(cacheFolder() + "/1234567.jpg"), *s_png);
    // The exact listing also shows that no temporary file stays behind.
    EXPECT_EQ(nettest::listFiles(cacheFolder()), std::vector<std::string>{"1234567.jpg"});

    // A cache hit shows the picture at once and sends nothing; the URL
    // plays no part.
    eng::Sprite* again = placeholder();
    // This URL leads to the JPEG, yet the width stays 4: the name alone selects the cached PNG.
    Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.jpg"), "1234567.jpg", again);
    EXPECT_EQ(widthOf(again), 4);
    EXPECT_EQ(Vesk_Mgr_NetImage::createNetImage("", "1234567.jpg", nullptr), nullptr);
    nettest::pumpUntil([] { return false; }, 200);
    // Still the one request of the first download; neither cache hit added another.
    EXPECT_EQ(pictureRequests(), 1);
}

TEST_F(NetImageTest, AJpegBehindARedirect) {
    eng::Sprite* sprite = placeholder();
    Vesk_Mgr_NetImage::createNetImage(s_backend->url("/goto/files/p.jpg"), "55.jpg", sprite);
    ASSERT_TRUE(waitForReplies(1));
    // Decoding the same bytes here gives the expected width, so the test does not depend on the
    // size of the art.
    eng::Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(reinterpret_cast<const uint8_t*>(s_jpeg->data()), s_jpeg->size()));
    EXPECT_EQ(widthOf(sprite), decoded.getWidth());
    EXPECT_EQ(nettest::readFile(cacheFolder() + "/55.jpg"), *s_jpeg);
}

TEST_F(NetImageTest, RepliesThatAreNoPictureLeaveNoFileAndAreFetchedAgain) {
    // These cover an error status, an empty body, text, a large body that is no picture, a reply
    // cut short and a connection that is refused.
    const std::vector<std::string> urls = {
        s_backend->url("/status/404"),    s_backend->url("/bytes/0"),   s_backend->url("/files/text.txt"),
        s_backend->url("/bytes/3000000"), s_backend->url("/truncated"), "https://127.0.0.1:1/refused.jpg",
    };
    int replies = 0;
    for (const std::string& url : urls) {
        eng::Sprite* sprite = placeholder();
        // The second attempt uses the same name, so it reaches the network only if the first left
        // nothing in the cache.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Vesk_Mgr_NetImage::createNetImage(url, "77.jpg", sprite);
            // The log is not cleared between rounds, so the awaited total climbs from 1 to 12 over
            // six URLs with two attempts each.
            ASSERT_TRUE(waitForReplies(++replies)) << url;
            EXPECT_FALSE(nettest::fileExists(cacheFolder() + "/77.jpg")) << url;
            EXPECT_EQ(widthOf(sprite), 1) << url;
        }
    }
    // Each name was asked for twice: nothing was cached in between.
    EXPECT_EQ(pictureRequests(), 2 * (static_cast<int>(urls.size()) - 1));
}

TEST_F(NetImageTest, AReplyAfterItsScreenIsGoneWritesTheFileAndShowsNothing) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture(1, 1));  // autoreleased, held by nobody
    Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.png"), "late.jpg", sprite);
    // After this the download's reference is the only one, so the test must not touch the sprite
    // again; only the file is checked.
    eng::PoolManager::getInstance()->drain();  // the screen is gone: only the download holds it
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(nettest::readFile(cacheFolder() + "/late.jpg"), *s_png);
}

TEST_F(NetImageTest, HostileNamesStayFlatInTheCacheFolder) {
    const std::vector<std::string> names = {"../../escape.jpg", "/etc/passwd", "a/b.jpg", ".hidden",
                                            "名字.jpg",         "x y.jpg",     "..",      "fb_1-2.jpg"};
    for (const std::string& name : names) {
        const std::string path = Vesk_Mgr_NetImage::cachePath(name);
        // The parent must be exactly the cache folder, so separators and dots in a name cannot
        // lead to another folder.
        EXPECT_EQ(std::filesystem::path(path).parent_path().string(), cacheFolder()) << name;
        Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.png"), name, placeholder());
    }
    ASSERT_TRUE(waitForReplies(static_cast<int>(names.size())));
    // Lists the whole writable folder, so a file that landed beside the cache would show up. Equal
    // counts also mean that no two names ended in the same file.
    const std::vector<std::string> files = nettest::listFiles(harness.writablePath());
    ASSERT_EQ(files.size(), names.size());
    for (const std::string& file : files) {
        EXPECT_EQ(file.rfind("game_tmp/", 0), 0u) << file;
        // The prefix "game_tmp/" is 9 characters long, so the search from 9 looks for a second
        // separator, which would mean a subfolder.
        EXPECT_EQ(file.find('/', 9), std::string::npos) << file;
        const std::string base = file.substr(9);
        // A name of plain characters is kept as it is; the others are replaced by one of fixed
        // length, 64 + 4 = 68 characters.
        EXPECT_TRUE(base == "fb_1-2.jpg" || base.size() == 64 + 4) << base;
    }
}

TEST_F(NetImageTest, ACacheFileThatIsNoPictureLeavesThePlaceholderAndIsNotFetched) {
    // No download has created the folder in this test, so the files can only be planted after
    // making it.
    std::filesystem::create_directories(cacheFolder());
    nettest::writeFile(cacheFolder() + "/broken.jpg", "garbage");
    nettest::writeFile(cacheFolder() + "/empty.jpg", "");
    for (const char* name : {"broken.jpg", "empty.jpg"}) {
        eng::Sprite* sprite = placeholder();
        // The file's presence alone counts as a cache hit. Its content cannot be decoded, so the
        // sprite keeps its texture and no request is sent.
        EXPECT_EQ(Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.png"), name, sprite), sprite);
        EXPECT_EQ(widthOf(sprite), 1) << name;
        EXPECT_EQ(Vesk_Mgr_NetImage::createLocalImage(cacheFolder() + "/" + name), nullptr) << name;
    }
    EXPECT_EQ(Vesk_Mgr_NetImage::createLocalImage(cacheFolder() + "/missing.jpg"), nullptr);
    nettest::pumpUntil([] { return false; }, 200);
    EXPECT_EQ(pictureRequests(), 0);
}

TEST_F(NetImageTest, ThePlaceholderFormMakesItsOwnSprite) {
    harness.writeResource("head.png", *s_png);
    // This overload takes a picture file in place of a sprite, builds the placeholder from it and
    // returns it for the caller to hold.
    eng::Sprite* sprite = Vesk_Mgr_NetImage::createNetImage(s_backend->url("/files/p.jpg"), "head-1.jpg", "head.png");
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    // head.png has the same bytes as the served PNG, hence 4; the later check needs the JPEG to
    // have a different width.
    EXPECT_EQ(widthOf(sprite), 4);
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_NE(widthOf(sprite), 4);  // the JPEG replaced the placeholder
    sprite->release();
}

TEST_F(NetImageTest, AnImageViewIsReplacedOnlyInsideALayout) {
    auto* layout = eng::ui::Layout::create();
    layout->retain();
    auto* inLayout = eng::ui::ImageView::create();
    // Turned off before the size is set, so that the view's 80 x 40 counts and not the size of its
    // picture.
    inLayout->ignoreContentAdaptWithSize(false);
    inLayout->setContentSize(eng::Size(80, 40));
    inLayout->setAnchorPoint(eng::Vec2(0.25f, 0.75f));
    inLayout->setPosition(eng::Vec2(12, 34));
    layout->addChild(inLayout, 7);
    auto* plain = eng::Node::create();
    plain->retain();
    auto* outside = eng::ui::ImageView::create();
    plain->addChild(outside);

    Vesk_Mgr_NetImage::upNetLayoutImage(s_backend->url("/files/p.png"), "view.jpg", inLayout);
    Vesk_Mgr_NetImage::upNetLayoutImage(s_backend->url("/files/p.png"), "view2.jpg", outside);
    Vesk_Mgr_NetImage::upNetLayoutImage(s_backend->url("/files/p.png"), "view3.jpg", nullptr);
    ASSERT_TRUE(waitForReplies(2));
    ASSERT_EQ(layout->getChildrenCount(), 1u);
    // The layout still has one child, but it is now a sprite that has taken over the order,
    // position and anchor of the view it replaced.
    auto* shown = dynamic_cast<eng::Sprite*>(layout->getChildren().at(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), 7);
    EXPECT_EQ(shown->getPosition(), eng::Vec2(12, 34));
    EXPECT_EQ(shown->getAnchorPoint(), eng::Vec2(0.25f, 0.75f));
    // Height gives the same factor, 40 points over 2 pixels, so one uniform scale fills the view
    // exactly.
    EXPECT_FLOAT_EQ(shown->getScale(), 20.0f);  // 80 points wide over 4 pixels
    ASSERT_EQ(plain->getChildrenCount(), 1u);
    EXPECT_EQ(plain->getChildren().at(0), outside);

    // From the cache, at once.
    auto* cachedView = eng::ui::ImageView::create();
    layout->addChild(cachedView, 2);
    // The name was cached by the first call, so an empty URL is enough and the swap is complete
    // when the call returns.
    Vesk_Mgr_NetImage::upNetLayoutImage("", "view.jpg", cachedView);
    EXPECT_EQ(layout->getChildrenCount(), 2u);
    // Nothing has been pumped since the view was created, so the pool's reference keeps it
    // readable after the layout has let it go.
    EXPECT_EQ(cachedView->getParent(), nullptr);
    layout->release();
    plain->release();
}

}  // namespace
