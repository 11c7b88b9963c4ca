/*
 * Exercises sprites, sheet frames, textures, nine-slice panels and frame animation against real
 * files written to the scratch folder. The set-up loads one sheet, so a test begins with four
 * named frames and a single user of that sheet. Drawing is checked from outside: a node is added
 * to the scene, a step runs a frame, and the renderer's records are read back by draw kind. The
 * frame cache and the texture cache are shared singletons, so load counts, reference counts and
 * decode counts depend on the order of calls within a test. Asynchronous loads deliver their
 * callbacks during a step, which is why those tests keep stepping until nothing is pending.
 */
#include "core/ComposedActions.h"
#include "render/Animate.h"
#include "render/Animation.h"
#include "render/ArmatureDataManager.h"
#include "render/Image.h"
#include "render/Label.h"
#include "render/MenuItemImage.h"
#include "render/ParticleSystemQuad.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

#include "RenderTestSupport.h"
#include "base/MainThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace eng {
namespace {

// A 128 x 64 sheet: a plain frame, a name with an inner blank, a ".jpg"
// frame name, a rotated frame and one trimmed frame in format 3.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>mkl_1.png</key><dict><key>frame</key><string>{{0,0},{40,30}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{40,30}</string></dict>
  <key>panel_djs11 .png</key><dict><key>frame</key><string>{{40,0},{20,20}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string></dict>
  <key>panel_dream_di.jpg</key><dict><key>frame</key><string>{{60,0},{30,10}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><true/><key>sourceSize</key><string>{30,10}</string></dict>
  <key>trimmed.png</key><dict><key>textureRect</key><string>{{90,0},{10,12}}</string>
    <key>spriteOffset</key><string>{2,-1}</string><key>textureRotated</key><false/>
    <key>spriteSourceSize</key><string>{16,16}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

class SpriteTest : public test::RenderNodeTest {
protected:
    // The base set-up comes first because it creates the scratch folder and makes it a resource
    // root. The picture and the list must both be on disk before the load, which finds sheet.png
    // beside the list. A failed assertion here also keeps the test body from running.
    void SetUp() override {
        test::RenderNodeTest::SetUp();
        writePng("sheets/sheet.png", 128, 64);
        writeScratch("sheets/sheet.plist", std::string(kSheet));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/sheet.plist"));
    }
    // Asks for the instance on each call instead of storing it, since one test destroys the cache
    // and goes on with a new one.
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

// The rotated frame reports the rect as the list writes it, 30 x 10, with no swap of width and
// height. The trimmed frame uses the format 3 keys although the metadata says 2, so its values
// show that the keys are read per frame. Its rect is 10 x 12 while its original size stays 16 x
// 16.
TEST_F(SpriteTest, FramesKeepTheirFullNamesRectsAndOriginalSizes) {
    struct Case {
        const char* name;
        Rect rect;
        Size original;
        bool rotated;
    } cases[] = {
        {"mkl_1.png", Rect(0, 0, 40, 30), Size(40, 30), false},
        {"panel_djs11 .png", Rect(40, 0, 20, 20), Size(20, 20), false},
        {"panel_dream_di.jpg", Rect(60, 0, 30, 10), Size(30, 10), true},
        {"trimmed.png", Rect(90, 0, 10, 12), Size(16, 16), false},
    };
    for (const Case& c : cases) {
        SpriteFrame* f = frames()->getSpriteFrameByName(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->getRect(), c.rect) << c.name;
        EXPECT_EQ(f->getOriginalSize(), c.original) << c.name;
        EXPECT_EQ(f->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 128);
    }
    // Lookup needs the exact name: neither the inner blank nor the extension may be left out.
    EXPECT_EQ(frames()->getSpriteFrameByName("panel_djs11.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("mkl_1"), nullptr);
}

TEST_F(SpriteTest, MissingFramesAndFilesGiveNullAndOneLogLine) {
    // Drops what the set-up logged, so that the comparison of the whole text below sees this one
    // failure alone.
    m_log.clear();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(m_log.text(), "Invalid spriteFrameName: nope.png\n");
    struct Case {
        const char* what;
        // The call is deferred in a function so that it runs inside the loop, after the log has
        // been cleared for that case.
        std::function<bool()> isNull;
        const char* logged;
    };
    // This file exists but is no picture, so it takes the decoding failure path and not the file
    // lookup one.
    writeScratch("bad.png", std::string("<html>404</html>"));
    std::vector<Case> cases = {
        {"file", [] { return Sprite::create("missing.png") == nullptr; }, "missing.png"},
        {"scale9", [] { return Scale9Sprite::createWithSpriteFrameName("no9.png") == nullptr; }, "no9.png"},
        {"sheet", [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("none.plist"); }, "none.plist"},
        {"texture", [] { return TextureCache::getInstance()->addImage("none.png") == nullptr; }, "none.png"},
        {"damaged", [] { return Sprite::create("bad.png") == nullptr; }, "bad.png"},
        {"font", [] { return Label::createWithBMFont("fonts/none.fnt", "1") == nullptr; }, "none.fnt"},
        {"item", [] { return MenuItemImage::create("gone.png", "", [](Ref*) {}) == nullptr; }, "gone.png"},
    };
    // Absolute names are found or not found like relative ones.
    const std::string gone = (m_scratch / "gone").string();
    // These lambdas refer to the local path string, also after being copied into the other list,
    // so the string has to outlive the loop below.
    const std::vector<Case> absolute = {
        {"absolute file", [&] { return Sprite::create(gone + ".png") == nullptr; }, "not found"},
        {"absolute image", [&] { return !Image().initWithImageFile(gone + ".jpg"); }, "not found"},
        {"absolute sheet", [&] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gone + ".plist"); },
         "not found"},
        {"absolute font", [&] { return Label::createWithBMFont(gone + ".fnt", "1") == nullptr; }, "not found"},
        {"absolute particles", [&] { return ParticleSystemQuad::create(gone + ".plist") == nullptr; }, "not found"},
        {"absolute armature",
         [&] { return !ArmatureDataManager::getInstance()->addArmatureFileInfo(gone + ".ExportJson"); }, "not found"},
    };
    cases.insert(cases.end(), absolute.begin(), absolute.end());
    // Well-formed property lists that hold nothing usable.
    writeScratch("empty.plist", std::string("<plist><dict/></plist>"));
    // The file is found and parsed here, so the message must name the missing content and not a
    // missing file.
    cases.push_back({"empty sheet",
                     [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("empty.plist"); },
                     "no frames in [empty.plist]"});
    cases.push_back({"empty particles", [] { return ParticleSystemQuad::create("empty.plist") == nullptr; },
                     "not a particle file [empty.plist]"});
    for (const Case& c : cases) {
        m_log.clear();
        EXPECT_TRUE(c.isNull()) << c.what;
        // Exactly one line: if a loader and its caller both reported the same failure, the count
        // would be 2.
        EXPECT_EQ(m_log.lineCount(), 1) << c.what << ": " << m_log.text();
        EXPECT_TRUE(m_log.contains(c.logged)) << c.what << ": " << m_log.text();
    }
}

TEST_F(SpriteTest, ASpriteRecordsWhichFrameAndTextureItShows) {
    Sprite* s = Sprite::createWithSpriteFrameName("panel_djs11 .png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    // With the anchor in the middle, a 20 x 20 sprite at (100, 50) starts at (100 - 10, 50 - 10),
    // which is the world rect (90, 40, 20, 20) expected below.
    s->setPosition(100, 50);
    scene->addChild(s);
    step();
    auto records = renderer()->findRecords(Sprite::kDrawKind);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, "panel_djs11 .png");
    EXPECT_EQ(records[0].worldRect, Rect(90, 40, 20, 20));
    // The static cast does no check at run time; it holds because the records were selected by the
    // sprite's own draw kind.
    auto info = std::static_pointer_cast<const SpriteDrawInfo>(records[0].payload);
    // The texture key is the full path, although the sheet was loaded by a relative name.
    EXPECT_EQ(info->textureKey, (m_scratch / "sheets/sheet.png").string());

    s->setSpriteFrame("trimmed.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 16));  // the untrimmed size
    EXPECT_TRUE(s->isFrameDisplayed(frames()->getSpriteFrameByName("trimmed.png")));
    EXPECT_FALSE(s->isFrameDisplayed(frames()->getSpriteFrameByName("mkl_1.png")));
    m_log.clear();
    s->setSpriteFrame("gone.png");  // kept, logged
    EXPECT_EQ(s->getFrameName(), "trimmed.png");
    EXPECT_TRUE(m_log.contains("Invalid spriteFrameName: gone.png"));

    writePng("photo.png", 50, 70);
    // Showing a whole picture replaces the frame: the size becomes that of the file and the
    // record's key changes from a frame name to the texture's path.
    s->setTexture("photo.png");
    EXPECT_EQ(s->getContentSize(), Size(50, 70));
    step();
    records = renderer()->findRecords(Sprite::kDrawKind);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, (m_scratch / "photo.png").string());
    // An empty sprite is a container and draws nothing itself.
    Sprite* empty = Sprite::create();
    scene->addChild(empty);
    step();
    // The count is still 1, which is the first sprite's record.
    EXPECT_EQ(renderer()->findRecords(Sprite::kDrawKind).size(), 1u);
}

// A sprite drawn again as it was gives the same payload; each change of
// what it shows is in the next frame's.
TEST_F(SpriteTest, ASpritesPayloadFollowsEachChangeOfWhatItShows) {
    Sprite* s = Sprite::createWithSpriteFrameName("panel_djs11 .png");
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    // Gives null unless exactly one sprite was drawn, so a missing or doubled record stops the
    // test at the next assertion.
    auto drawn = [this]() -> std::shared_ptr<const SpriteDrawInfo> {
        const auto records = renderer()->findRecords(Sprite::kDrawKind);
        if (records.size() != 1u) return nullptr;
        return std::static_pointer_cast<const SpriteDrawInfo>(records[0].payload);
    };
    step();
    auto last = drawn();
    ASSERT_NE(last, nullptr);
    step();
    // Comparing shared pointers compares addresses, so this demands the very same payload object
    // and not merely equal contents.
    EXPECT_EQ(drawn(), last);
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<bool(const SpriteDrawInfo&)> shown;
        const char* key;  // null: the texture's key
    };
    // The changes build on each other and their order matters. The second flip expects the first
    // to be still set, and the unnamed region clears the frame name before the last case gives it
    // one. That last case changes the frame and not the sprite, so the payload must also notice a
    // change made behind the sprite's back.
    const Change changes[] = {
        {"another frame", [s] { s->setSpriteFrame("trimmed.png"); },
         [](const SpriteDrawInfo& i) { return i.frameName == "trimmed.png"; }, "trimmed.png"},
        {"flipped across", [s] { s->setFlippedX(true); }, [](const SpriteDrawInfo& i) { return i.flippedX; },
         "trimmed.png"},
        {"flipped upside down", [s] { s->setFlippedY(true); },
         [](const SpriteDrawInfo& i) { return i.flippedX && i.flippedY; }, "trimmed.png"},
        {"an unnamed region", [s] { s->setTextureRect(Rect(1, 2, 3, 4)); },
         [](const SpriteDrawInfo& i) { return i.textureRect == Rect(1, 2, 3, 4) && i.frameName.empty(); }, nullptr},
        {"its frame renamed", [s] { s->getSpriteFrame()->setName("renamed.png"); },
         [](const SpriteDrawInfo& i) { return i.frameName == "renamed.png"; }, "renamed.png"},
    };
    for (const Change& c : changes) {
        c.apply();
        step();
        const auto info = drawn();
        ASSERT_NE(info, nullptr) << c.what;
        // The previous payload is still held at this point, so a new one cannot reuse its address
        // and look unchanged.
        EXPECT_NE(info, last) << c.what;
        EXPECT_TRUE(c.shown(*info)) << c.what;
        const auto records = renderer()->findRecords(Sprite::kDrawKind);
        EXPECT_EQ(records[0].key, c.key ? std::string(c.key) : info->textureKey) << c.what;
        last = info;
    }
    // None of the changes touched the texture, so its key is still the sheet's picture.
    EXPECT_EQ(last->textureKey, (m_scratch / "sheets/sheet.png").string());
}

TEST_F(SpriteTest, FramesRetainTheirTextureAndSheetsCanBeRemoved) {
    Texture2D* tex = frames()->getSpriteFrameByName("mkl_1.png")->getTexture();
    // The texture cache and the four frames hold the texture.
    EXPECT_EQ(tex->getReferenceCount(), 5u);
    // The sprite adds a sixth reference to the texture. Removing the sheet then frees the three
    // frames nobody shows, and 6 - 3 leaves the 3 checked below.
    Sprite* s = Sprite::createWithSpriteFrameName("mkl_1.png");
    scene->addChild(s);
    frames()->removeSpriteFramesFromFile("sheets/sheet.plist");
    step();  // drains the autorelease pool
    EXPECT_EQ(frames()->getSpriteFrameByName("mkl_1.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    // The sprite still shows its frame.
    EXPECT_EQ(s->getFrameName(), "mkl_1.png");
    EXPECT_EQ(tex->getReferenceCount(), 3u);  // cache, the sprite's frame, the sprite
    // A frame name shared by two sheets belongs to the one that loaded last.
    writeScratch("sheets/other.plist", std::string(kSheet));
    // The width tells the two sheets apart, 64 against 128. This list also names sheet.png in its
    // metadata, so the picture passed with the load has to win over it.
    writePng("sheets/other_tex.png", 64, 64);
    frames()->addSpriteFramesWithFile("sheets/sheet.plist");
    frames()->addSpriteFramesWithFile("sheets/other.plist", "sheets/other_tex.png");
    // The names now belong to the second sheet, so removing the first must leave them in place.
    frames()->removeSpriteFramesFromFile("sheets/sheet.plist");
    ASSERT_NE(frames()->getSpriteFrameByName("mkl_1.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("mkl_1.png")->getTexture()->getPixelsWide(), 64);
    frames()->removeSpriteFramesFromFile("sheets/other.plist");
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    // A programmatic frame under any name.
    frames()->addSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 8, 8)), "fixture.png");
    ASSERT_NE(frames()->getSpriteFrameByName("fixture.png"), nullptr);
    // The next request for the instance builds a new cache, which must not know the frame added to
    // the old one.
    SpriteFrameCache::destroyInstance();
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("fixture.png"), nullptr);
}

// Each load of a sheet is one user of it: its frames stay until the last
// user has removed it, so one screen closing cannot take the frames of a
// screen that still shows them.
TEST_F(SpriteTest, ASheetLoadedByTwoUsersKeepsItsFramesUntilBothRemoveIt) {
    // The set-up's load is the first user.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/sheet.plist"));
    // Two loads less one removal leave one user, so the frames stay; the second removal brings the
    // count to 0 and takes them.
    frames()->removeSpriteFramesFromFile("sheets/sheet.plist");
    EXPECT_NE(frames()->getSpriteFrameByName("mkl_1.png"), nullptr);
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("sheets/sheet.plist"));
    frames()->removeSpriteFramesFromFile("sheets/sheet.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("mkl_1.png"), nullptr);
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("sheets/sheet.plist"));
    // One removal too many changes nothing; a new load starts anew.
    frames()->removeSpriteFramesFromFile("sheets/sheet.plist");
    // If the surplus removal had been counted as -1, this load would only bring the count back to
    // 0. One load must give one user, which the single removal below then ends.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_NE(frames()->getSpriteFrameByName("mkl_1.png"), nullptr);
    frames()->removeSpriteFramesFromFile("sheets/sheet.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("mkl_1.png"), nullptr);
    // Dropping every frame forgets every user.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/sheet.plist"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/sheet.plist"));
    // Two users are dropped at once. Had their count survived, the next load would make 3 and one
    // removal would leave the frames in place; the last check shows that one removal is enough.
    frames()->removeSpriteFrames();
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/sheet.plist"));
    frames()->removeSpriteFramesFromFile("sheets/sheet.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("mkl_1.png"), nullptr);
}

TEST_F(SpriteTest, TextureCacheFindsByNameOrPathAndAsyncCallsBackOnTheMainThread) {
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(director->getTextureCache(), cache);
    writePng("icon.png", 12, 34);
    Texture2D* a = cache->addImage("icon.png");
    ASSERT_NE(a, nullptr);
    // The same pointer comes back, so a repeated request shares the texture; the full path below
    // leads to that same entry.
    EXPECT_EQ(cache->addImage("icon.png"), a);
    EXPECT_EQ(cache->getTextureForKey("icon.png"), a);
    EXPECT_EQ(cache->getTextureForKey((m_scratch / "icon.png").string()), a);
    EXPECT_EQ(a->getContentSize(), Size(12, 34));

    // Marks the test's thread as the main one, which gives the thread check in the callback
    // something to compare with.
    MainThreadQueue::instance().setMainThread();
    writePng("async.png", 9, 9);
    std::vector<std::pair<bool, bool>> results;  // (texture?, on main thread)
    auto record = [&results](Texture2D* t) {
        results.emplace_back(t != nullptr, MainThreadQueue::instance().isMainThread());
    };
    // The three requests cover a new picture, a missing file and a texture already cached. The
    // callback is due for all of them, with null for the missing file, so 3 results hold 2
    // textures.
    cache->addImageAsync("async.png", record);
    cache->addImageAsync("absent.png", record);
    cache->addImageAsync("icon.png", record);
    // Sleeping lets the background work advance and the step delivers finished loads. The bound of
    // 10000 rounds makes a lost callback fail the count below instead of hanging the run.
    for (int i = 0; i < 10000 && TextureCache::pendingAsyncLoads() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step();
    }
    ASSERT_EQ(results.size(), 3u);
    int loaded = 0;
    for (const auto& [ok, main] : results) {
        loaded += ok;
        EXPECT_TRUE(main);
    }
    EXPECT_EQ(loaded, 2);
    EXPECT_NE(cache->getTextureForKey("async.png"), nullptr);
    cache->removeTextureForKey("async.png");
    EXPECT_EQ(cache->getTextureForKey("async.png"), nullptr);
}

// Armatures sharing an atlas ask for it many times at once: it is read and
// decoded once, and a picture already cached is not read again.
TEST_F(SpriteTest, AsyncLoadsOfOnePictureDecodeItOnce) {
    MainThreadQueue::instance().setMainThread();
    TextureCache* cache = TextureCache::getInstance();
    writePng("shared.png", 16, 8);
    writePng("other.png", 4, 4);
    // The counter belongs to the class and may already include loads from earlier tests, so only
    // the difference is compared.
    const int decodesBefore = TextureCache::asyncDecodeCount();
    std::vector<std::string> calls;
    std::vector<Texture2D*> textures;
    for (const char* who : {"a", "b", "c"}) {
        // The name is captured by value because the loop variable changes, while the two lists are
        // captured by reference to collect the results.
        cache->addImageAsync("shared.png", [&, who](Texture2D* t) {
            calls.push_back(who);
            textures.push_back(t);
        });
    }
    cache->addImageAsync("other.png", [&](Texture2D* t) {
        calls.push_back("other");
        textures.push_back(t);
    });
    // Pending loads count requests and not decodes: three for the shared picture and one for the
    // other make 4, against 2 decodes later.
    EXPECT_EQ(TextureCache::pendingAsyncLoads(), 4);
    for (int i = 0; i < 10000 && TextureCache::pendingAsyncLoads() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step();
    }
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(TextureCache::asyncDecodeCount() - decodesBefore, 2);
    std::vector<std::string> shared;
    // The other picture may finish before or after the shared one, so it is left out before the
    // order is compared.
    for (const std::string& who : calls) {
        if (who != "other") shared.push_back(who);
    }
    EXPECT_EQ(shared, (std::vector<std::string>{"a", "b", "c"})) << "in the order asked";
    Texture2D* texture = cache->getTextureForKey("shared.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(std::count(textures.begin(), textures.end(), texture), 3);

    // Cached already: no read, and the callback still comes later.
    calls.clear();
    cache->addImageAsync("shared.png", [&](Texture2D* t) { calls.push_back(t == texture ? "cached" : "other"); });
    // The callback must not run inside the call itself, even when the texture is at hand, so
    // callers meet the same order of events in both cases.
    EXPECT_TRUE(calls.empty());
    // One step without any sleep is enough, since no background work is needed.
    step();
    EXPECT_EQ(calls, std::vector<std::string>{"cached"});
    EXPECT_EQ(TextureCache::asyncDecodeCount() - decodesBefore, 2);
    EXPECT_EQ(TextureCache::pendingAsyncLoads(), 0);
}

TEST_F(SpriteTest, DestroyingTheTextureCacheLeavesTheDirectorNoDanglingPointer) {
    TextureCache* cache = TextureCache::getInstance();
    ASSERT_EQ(director->getTextureCache(), cache);
    TextureCache::destroyInstance();
    // Reading the director's pointer does not create a new cache; it stays null until the instance
    // is requested again, which also registers the new one.
    EXPECT_EQ(director->getTextureCache(), nullptr);
    TextureCache* again = TextureCache::getInstance();
    EXPECT_EQ(director->getTextureCache(), again);
}

TEST_F(SpriteTest, NineSliceKeepsInsetsAndStretchesToItsContentSize) {
    // The rect is the stretchable middle: 12 + 16 + 12 = 40 across and 12 + 6 + 12 = 30 down, so a
    // border of 12 is left on all four sides.
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("mkl_1.png", Rect(12, 12, 16, 6));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(40, 30));
    panel->setContentSize(Size(500, 200));
    EXPECT_EQ(panel->getOriginalSize(), Size(40, 30));
    EXPECT_EQ(panel->getResolvedCapInsets(), Rect(12, 12, 16, 6));
    Scale9Sprite* plain = Scale9Sprite::createWithSpriteFrameName("mkl_1.png");
    // Without given insets the frame is cut into thirds, 40 / 3 wide and 30 / 3 = 10 high, and the
    // middle third stretches.
    EXPECT_EQ(plain->getResolvedCapInsets(), Rect(40.0f / 3, 10, 40.0f / 3, 10));
    // Puts the panel's corner at the origin; with a centred anchor the world rect would start at
    // (-250, -100).
    panel->setAnchorPoint(Vec2::ZERO);
    scene->addChild(panel);
    step();
    auto records = renderer()->findRecords(Scale9Sprite::kDrawKind);
    // The whole panel is one record with the stretched size, not one for each slice.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].worldRect, Rect(0, 0, 500, 200));
    EXPECT_EQ(records[0].key, "mkl_1.png");
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsDelay) {
    Vector<SpriteFrame*> list;
    for (const char* n : {"mkl_1.png", "panel_djs11 .png", "trimmed.png"})
        list.pushBack(frames()->getSpriteFrameByName(n));
    Animation* animation = Animation::createWithSpriteFrames(list, 0.05f);
    animation->retain();  // used by two actions, across frames
    // Three frames of 0.05 s each.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.15f);
    Sprite* s = Sprite::createWithSpriteFrameName("mkl_1.png");
    scene->addChild(s);
    s->runAction(Animate::create(animation));
    std::vector<std::string> shown;
    // The times after the steps are 0.03, 0.06, 0.09, 0.12, 0.15 and 0.18 s. Frames change at 0.05
    // and 0.10, which gives one, two and three entries. The sixth step lies clearly past the end,
    // so the action has been removed and the last frame stays on show.
    for (int i = 0; i < 6; ++i) {
        step(0.03f);
        shown.push_back(s->getFrameName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"mkl_1.png", "panel_djs11 .png", "panel_djs11 .png", "trimmed.png",
                                               "trimmed.png", "trimmed.png"}));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);

    // Repeated forever, the frames cycle: 0.05 s each, back to the first
    // (the second run starts with the 0.03 s left over from the first).
    s->runAction(RepeatForever::create(Animate::create(animation)));
    shown.clear();
    // The sixth step reaches 0.18 s, which is 0.03 s into the second run, and the seventh reaches
    // 0.06 s, the second frame. If the remainder were lost, the seventh would still show the first
    // frame.
    for (int i = 0; i < 7; ++i) {
        step(0.03f);
        shown.push_back(s->getFrameName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"mkl_1.png", "panel_djs11 .png", "panel_djs11 .png", "trimmed.png",
                                               "trimmed.png", "mkl_1.png", "panel_djs11 .png"}));
    // Pairs with the retain above; without it the animation and the frames it lists would outlive
    // the test.
    animation->release();
}

}  // namespace
}  // namespace eng
