#include "GameData/SaveStep.h"

#include "GameData/GameData.h"
#include "platform/FileBatch.h"

SaveStep::SaveStep() { eng::FileBatch::begin(); }

SaveStep::~SaveStep() { commit(); }

bool SaveStep::isOpen() { return eng::FileBatch::depth() > 0; }

bool SaveStep::commit() {
    if (!m_bOpen) {
        return true;
    }
    m_bOpen = false;
    bool kept = true;
    if (eng::FileBatch::depth() == 1 && GameData::hasInstance()) {
        // What the step changed of the record and the settings is written
        // now, into the batch, rather than at the end of the frame.
        kept = GameData::getInstance()->flushUserData();
    }
    return eng::FileBatch::end() && kept;
}
