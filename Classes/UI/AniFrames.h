#pragma once
// A layer that loops an animation cut from one image laid out as a grid of
// equal cells, top row first, 0.05 s per frame.

#include <string>

#include "core/Layer.h"

class AniFrames : public eng::Layer {
public:
    static constexpr float kDelayPerFrame = 0.05f;

    // Null when the image cannot be loaded or the grid has no cell.
    static AniFrames* create(const std::string& file, int columns, int rows);
    bool init() override;

protected:
    AniFrames(const std::string& file, int columns, int rows);
    ~AniFrames() override = default;

private:
    std::string m_sFile;
    int m_nColumns = 1;
    int m_nRows = 1;
};
