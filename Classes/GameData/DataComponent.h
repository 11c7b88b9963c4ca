#pragma once
// Base of the state components behind the game-state facade: each has a
// JSON document for its backend request bodies and a buffer that turns a
// document into text, reads the player's user name from the facade and
// draws random integers from the process-wide 48-bit generator.
//
// The components post their notifications through one installed poster
// (the application delegate points it at the framework's bus; tests
// install a recorder). Without one the posts are dropped. Components that
// listen for the rest of the run subscribe here; the installed listener
// adder (the delegate's registers on the bus) receives every subscription,
// those made before it was installed included.
//
// The backend calls and the game model's language go the same way: the
// delegate installs a sender that hands each call to the backend client
// NetManager and a source that reads the model's language code.

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "object/Ref.h"

class DataComponent : public eng::Ref {
public:
    using NotifyPoster = std::function<void(const std::string& name, const std::string& payload, bool immediate)>;
    using NotifyHandler = void (DataComponent::*)(const std::string& payload);
    using ListenerAdder = std::function<void(const std::string& name, DataComponent* target, NotifyHandler handler)>;

    DataComponent();
    ~DataComponent() override;
    DataComponent(const DataComponent&) = delete;
    DataComponent& operator=(const DataComponent&) = delete;

    // The player's user name, as the facade holds it.
    std::string getUserName() const;
    // The document written as compact JSON into this component's buffer.
    std::string JsonGetString(const rapidjson::Document& document);
    // Clears the buffer, writes the document into it as compact JSON and
    // returns the text (the facade's JsonGetString too).
    static std::string writeCompact(const rapidjson::Document& document, rapidjson::StringBuffer& buffer);
    // A whole number from lo to hi, both included: r / 2^31 x (hi - lo + 1)
    // + lo in single precision, truncated, with r from the game state's
    // 48-bit stream (Vesk_Rand48Stream::gameState(), never the board's).
    // Kept within [lo, hi] (r close to 2^31 would give hi + 1); lo for an
    // empty range.
    static int getRandomInt(int lo, int hi);
    // Logs "add"; always true.
    bool addComponent();
    // The modal waiting dialog of the facade, for at least 10 s, and its
    // removal (before a backend request and when its reply arrives).
    void showWaitDlg(float seconds);
    void removeWaitDlg();

    // Where every component posts (replacing the previous poster); an empty
    // function drops the posts.
    static void setNotifyPoster(NotifyPoster poster);
    static void postNotify(const std::string& name, const std::string& payload, bool immediate);

    // Subscribes the target's handler to a notification for the rest of
    // the run (the target is never released).
    static void addNotifyListener(const std::string& name, DataComponent* target, NotifyHandler handler);
    // Replaces the listener adder and hands it every subscription made so
    // far; install one per bus. An empty function keeps the subscriptions
    // for the next adder.
    static void setNotifyListenerAdder(ListenerAdder adder);

    // ---- backend calls and the language, as the delegate installs them ----
    using BackendCallback = std::function<void(bool ok, const std::string& body)>;
    using BackendSender =
        std::function<void(const std::string& function, const std::string& body, const BackendCallback& callback)>;
    using LanguageSource = std::function<std::string()>;
    // Where every component's backend calls go (replacing the previous
    // sender); an empty function leaves them without a backend.
    static void setBackendSender(BackendSender sender);
    // One call of a backend function with a JSON body. Without a sender the
    // callback runs at once, before this returns, with false and the empty
    // text, as a client without a backend answers.
    static void httpSend(const std::string& function, const std::string& body, const BackendCallback& callback);
    // The game model's language code ("en", "zh-Hans", ...); empty without
    // a source.
    static void setLanguageSource(LanguageSource source);
    static std::string getLocalLang();
    // A text of the language strings by section and key, as the model
    // gives it (the key when it has none); the empty text without a source.
    using LanguageStringSource = std::function<std::string(const std::string& section, const std::string& key)>;
    static void setLanguageStringSource(LanguageStringSource source);
    static std::string getLanguageString(const std::string& section, const std::string& key);

    // ---- the second backend client ----
    // Calls of the backend client with its own HTTP worker (CustomNet):
    // the payment reports and the friends' records, so that they never
    // wait behind pictures and the other calls; the delegate installs
    // where. Without a sender the callback runs at once with false and the
    // empty text.
    static void setCustomNetSender(BackendSender sender);
    static void customNetHttpSend(const std::string& function, const std::string& body,
                                  const BackendCallback& callback);

protected:
    // The request document emptied for a new body, its pool released (the
    // earlier bodies' memory goes back).
    rapidjson::Document& newRequest();
    // A text value copied into the document's pool (embedded NULs kept).
    static rapidjson::Value textValue(const std::string& text, rapidjson::Document::AllocatorType& allocator);
    // A member of a parsed reply object; null when the reply is not an
    // object or lacks it.
    static const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name);

    std::string m_sText;
    rapidjson::Document m_document;
    rapidjson::StringBuffer m_buffer;
};
