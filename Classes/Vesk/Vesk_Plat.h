#pragma once
// The general platform services on the message channel: web pages, the
// device id, event logging and named system services whose answer comes
// back to one registered callback (the title screen's host lookup). All on
// the main thread.

#include <functional>
#include <map>
#include <string>

class Vesk_Plat {
public:
    // (answering function's name, the whole answer text)
    using SystemServiceCallback = std::function<void(const std::string& func, const std::string& answer)>;

    Vesk_Plat() = delete;

    // Message 2 with the address (an empty or null address sends "").
    static void showUrl(const char* url);
    // The device id; empty until the platform sent it.
    static std::string getUUID();
    // Message 8 with the text unchanged.
    static void logEvent(const std::string& text);

    // Replaces the callback of the next system-service answer.
    static void setCallback_system_service(SystemServiceCallback callback);
    // Message 90: {"func":func,"info":{the entries as texts, keys ascending}}.
    static void os_system_service(const std::string& func, const std::map<std::string, std::string>& info);
    // os_system_service("getIpByHostname", {"hostname": host}). The title
    // screen passes the backend's whole base URL; the platform side takes
    // the host out of it.
    static void os_system_service_getIpByHostname(const std::string& host);
    // Nothing.
    static void setGameUserInfo(const std::string& info);

    // The answer of message 90 (the native entry's dispatch). The stored
    // callback answers once: it is cleared, then called. Without one the
    // answer is dropped with one log line.
    static void callback_system_service(const std::string& func, const std::string& answer);
};
