/*
 * Holds the hooks through which the state components reach the rest of the program: notifications,
 * two backend clients and the language texts. Each hook is a function-local static shared by all
 * components and created on first use, so installing one replaces it for everybody and works at
 * any point of start-up. A call uses whatever is installed at that moment. The remaining methods
 * build JSON bodies, look up reply members and draw random integers.
 */
#include "GameData/DataComponent.h"

#include <rapidjson/writer.h>

#include "GameData/GameData.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "base/Log.h"

namespace {

DataComponent::NotifyPoster& poster() {
    static DataComponent::NotifyPoster s_poster;
    return s_poster;
}

// One subscription, kept for the whole run so that an adder installed later still receives it. The
// target is a plain pointer and has to stay alive.
struct Subscription {
    std::string name;
    DataComponent* target;
    DataComponent::NotifyHandler handler;
};

std::vector<Subscription>& subscriptions() {
    static std::vector<Subscription> s_subscriptions;
    return s_subscriptions;
}

DataComponent::ListenerAdder& listenerAdder() {
    static DataComponent::ListenerAdder s_adder;
    return s_adder;
}

DataComponent::BackendSender& backendSender() {
    static DataComponent::BackendSender s_sender;
    return s_sender;
}

DataComponent::LanguageSource& languageSource() {
    static DataComponent::LanguageSource s_source;
    return s_source;
}

DataComponent::BackendSender& customNetSender() {
    static DataComponent::BackendSender s_sender;
    return s_sender;
}

DataComponent::LanguageStringSource& languageStringSource() {
    static DataComponent::LanguageStringSource s_source;
    return s_source;
}

// Shared by both backend clients. The failure callback can run before this returns, so a caller
// must have its own state ready before it sends.
void sendThrough(const DataComponent::BackendSender& sender, const std::string& function, const std::string& body,
                 const DataComponent::BackendCallback& callback) {
    if (sender) {
        sender(function, body, callback);
    } else if (callback) {
        callback(false, std::string());
    }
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
    // A copy, so the text stays valid when the buffer is cleared for the next document.
    return std::string(buffer.GetString(), buffer.GetSize());
}

int DataComponent::getRandomInt(int lo, int hi) {
    // Tested before the draw, so an empty range does not advance the stream.
    if (hi < lo) {
        return lo;
    }
    const float r = static_cast<float>(Vesk_Rand48Stream::gameState().next());
    const float span = static_cast<float>(hi) - static_cast<float>(lo) + 1.0f;
    // For lo 1 and hi 6 the span is 6, and r = 2^30 gives 0.5 x 6 + 1 = 4.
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

void DataComponent::showWaitDlg(float seconds) { GameData::getInstance()->showWaitDlg(seconds); }

void DataComponent::removeWaitDlg() { GameData::getInstance()->removeWaitDlg(); }

void DataComponent::setNotifyPoster(NotifyPoster newPoster) { poster() = std::move(newPoster); }

void DataComponent::postNotify(const std::string& name, const std::string& payload, bool immediate) {
    if (poster()) {
        poster()(name, payload, immediate);
    }
}

void DataComponent::addNotifyListener(const std::string& name, DataComponent* target, NotifyHandler handler) {
    if (target == nullptr || handler == nullptr) {
        return;
    }
    // Stored even when an adder is installed, because the next adder needs it too. Duplicates are
    // not filtered: subscribing twice registers twice.
    subscriptions().push_back({name, target, handler});
    if (listenerAdder()) {
        listenerAdder()(name, target, handler);
    }
}

void DataComponent::setNotifyListenerAdder(ListenerAdder adder) {
    listenerAdder() = std::move(adder);
    if (!listenerAdder()) {
        return;
    }
    // A copy: an adder may subscribe again while it is handed the list.
    const std::vector<Subscription> existing = subscriptions();
    // A subscription made during this loop reaches the adder directly from addNotifyListener and
    // is not in the copy, so it is not registered twice.
    for (const Subscription& subscription : existing) {
        listenerAdder()(subscription.name, subscription.target, subscription.handler);
    }
}

void DataComponent::setBackendSender(BackendSender sender) { backendSender() = std::move(sender); }

void DataComponent::httpSend(const std::string& function, const std::string& body, const BackendCallback& callback) {
    sendThrough(backendSender(), function, body, callback);
}

void DataComponent::setCustomNetSender(BackendSender sender) { customNetSender() = std::move(sender); }

void DataComponent::customNetHttpSend(const std::string& function, const std::string& body,
                                      const BackendCallback& callback) {
    sendThrough(customNetSender(), function, body, callback);
}

void DataComponent::setLanguageSource(LanguageSource source) { languageSource() = std::move(source); }

std::string DataComponent::getLocalLang() { return languageSource() ? languageSource()() : std::string(); }

void DataComponent::setLanguageStringSource(LanguageStringSource source) { languageStringSource() = std::move(source); }

std::string DataComponent::getLanguageString(const std::string& section, const std::string& key) {
    return languageStringSource() ? languageStringSource()(section, key) : std::string();
}

rapidjson::Document& DataComponent::newRequest() {
    // SetObject drops the old members before Clear frees the pool they live in. Each component has
    // this one document, so starting a new body ends the previous one and every value taken from
    // it.
    m_document.SetObject();
    m_document.GetAllocator().Clear();
    return m_document;
}

rapidjson::Value DataComponent::textValue(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

const rapidjson::Value* DataComponent::findMember(const rapidjson::Value& object, const char* name) {
    // FindMember may only be called on an object, so other replies are turned away first. The
    // pointer returned below leads into the reply and lasts only as long as that document does.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}
