/*
 * Cuts one image into a grid of equal cells and plays them as an endless animation on a child
 * sprite. The constructor only stores the file and the grid; init does the loading and cutting,
 * and its result decides whether create hands out a layer or null.
 */
#include "UI/AniFrames.h"

#include "base/Log.h"
#include "core/ComposedActions.h"
#include "render/Animate.h"
#include "render/Animation.h"
#include "render/RenderCreate.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

AniFrames::AniFrames(const std::string& file, int columns, int rows)
    : m_sFile(file), m_nColumns(columns), m_nRows(rows) {}

AniFrames* AniFrames::create(const std::string& file, int columns, int rows) {
    auto* layer = new AniFrames(file, columns, rows);
    return eng::autoreleaseOrNull(layer, layer->init());
}

bool AniFrames::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    // Checked before the divisions below; it also guarantees at least one frame for frames.at(0).
    if (m_nColumns < 1 || m_nRows < 1) {
        ENG_LOG("AniFrames: no cell in a grid of %d x %d", m_nColumns, m_nRows);
        return false;
    }
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(m_sFile);
    if (texture == nullptr) {
        return false;
    }
    const eng::Size image = texture->getContentSize();
    const float cellWidth = image.width / static_cast<float>(m_nColumns);
    const float cellHeight = image.height / static_cast<float>(m_nRows);
    setContentSize(eng::Size(cellWidth, cellHeight));

    eng::Vector<eng::SpriteFrame*> frames;
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            // Frames run left to right, then down. A 400 x 200 image in 4 columns and 2 rows has
            // 100 x 100 cells, and frame 5 is row 1, column 1, cut at (100, 100).
            frames.pushBack(eng::SpriteFrame::create(
                texture, eng::Rect(static_cast<float>(c) * cellWidth, static_cast<float>(r) * cellHeight, cellWidth,
                                   cellHeight)));
        }
    }
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frames.at(0));
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, kDelayPerFrame);
    if (sprite == nullptr || animation == nullptr) {
        return false;
    }
    addChild(sprite);
    // One pass lasts the cell count times kDelayPerFrame: 8 cells take 0.4 s.
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
    return true;
}
