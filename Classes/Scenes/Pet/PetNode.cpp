#include "Scenes/Pet/PetNode.h"

#include <new>

namespace {

// A level of 0 (a pet never fed) is shown as level 1.
MyPetNodeData stored(const MyPetNodeData& data) {
    MyPetNodeData record = data;
    if (record.level == 0) {
        record.level = 1;
    }
    return record;
}

}  // namespace

PetNode* PetNode::create(const MyPetNodeData& data) {
    auto* node = new (std::nothrow) PetNode();
    if (node != nullptr && node->initWithData(data)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

PetNode::~PetNode() { m_callback = nullptr; }

bool PetNode::initWithData(const MyPetNodeData& data) {
    if (!init()) {
        return false;
    }
    setContentSize(eng::Size(90, 110));
    m_data = stored(data);
    m_bFrozen = !m_data.owned;
    return true;
}

void PetNode::updatePetAni(const MyPetNodeData& data) {
    m_data = stored(data);
    m_bFrozen = !m_data.owned;
}
