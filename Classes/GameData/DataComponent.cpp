#include "GameData/DataComponent.h"

#include <rapidjson/writer.h>

#include "GameData/GameData.h"
#include "Vesk/Vesk_Rand48.h"
#include "base/Log.h"

namespace {

DataComponent::NotifyPoster& poster() {
    static DataComponent::NotifyPoster s_poster;
    return s_poster;
}

}  // namespace

DataComponent::DataComponent() = default;

DataComponent::~DataComponent() = default;

std::string DataComponent::getUserName() const { return GameData::getInstance()->getUserName(); }

std::string DataComponent::JsonGetString(const rapidjson::Document& document) {
    return writeCompact(document, m_buffer);
}

std::string DataComponent::writeCompact(const rapidjson::Document& document, rapidjson::StringBuffer& buffer) {
    buffer.Clear();
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

int DataComponent::getRandomInt(int lo, int hi) {
    if (hi < lo) {
        return lo;
    }
    const float r = static_cast<float>(Vesk_Rand48::lrand48());
    const float span = static_cast<float>(hi) - static_cast<float>(lo) + 1.0f;
    const double value = static_cast<double>(r / 2147483648.0f * span + static_cast<float>(lo));
    // In single precision a draw within 64 of 2^31 gives a quotient of
    // exactly 1, and so hi + 1.
    if (value >= static_cast<double>(hi)) {
        return hi;
    }
    if (value <= static_cast<double>(lo)) {
        return lo;
    }
    return static_cast<int>(value);
}

bool DataComponent::addComponent() {
    ENG_LOG("add");
    return true;
}

void DataComponent::setNotifyPoster(NotifyPoster newPoster) { poster() = std::move(newPoster); }

void DataComponent::postNotify(const std::string& name, const std::string& payload, bool immediate) {
    if (poster()) {
        poster()(name, payload, immediate);
    }
}
