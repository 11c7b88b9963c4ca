// Web pages, the device id, events and the system services.

#include <rapidjson/document.h>

#include "Platform/PlatMsg.h"
#include "VeskPlatFixture.h"
#include "Vesk/Vesk_Plat.h"

namespace {

class Vesk_PlatTest : public VeskPlatTest {};

// The four messages come from three page requests and one event; setGameUserInfo adds none. A null
// address goes out as empty text, just like "". The quotes in the event text stay as they are,
// because this payload is plain text and not JSON.
TEST_F(Vesk_PlatTest, WebPagesAndEventsGoOutUnchanged) {
    Vesk_Plat::showUrl("https://example.invalid/app?x=1");
    Vesk_Plat::showUrl("");
    Vesk_Plat::showUrl(nullptr);
    Vesk_Plat::logEvent("level \"3\"");
    Vesk_Plat::setGameUserInfo("nothing is sent");
    EXPECT_EQ(takeSent(),
              (SentMessages{{"2", "https://example.invalid/app?x=1"}, {"2", ""}, {"2", ""}, {"8", "level \"3\""}}));
}

TEST_F(Vesk_PlatTest, DeviceIdIsTheBridgeOne) {
    plat_setUUID("device-1");
    EXPECT_EQ(Vesk_Plat::getUUID(), "device-1");
    plat_setUUID("");
    EXPECT_EQ(Vesk_Plat::getUUID(), "");
}

TEST_F(Vesk_PlatTest, SystemServiceRequestHasItsEntriesInKeyOrder) {
    // The entries are given out of order on purpose. Keys sort by character code, so "B" comes
    // before "a" and "b".
    Vesk_Plat::os_system_service("probe", {{"b", "2"}, {"a", "1"}, {"B", "0"}});
    // An empty map still gives an "info" object, so the key is present in both requests.
    Vesk_Plat::os_system_service("none", {});
    EXPECT_EQ(takeSent(), (SentMessages{{"90", R"({"func":"probe","info":{"B":"0","a":"1","b":"2"}})"},
                                        {"90", R"({"func":"none","info":{}})"}}));
}

TEST_F(Vesk_PlatTest, HostLookupOfAHostWithAQuoteIsValidJson) {
    const std::string host = "https://a\"b:1/2.0/functions/";
    Vesk_Plat::os_system_service_getIpByHostname(host);
    const SentMessages sent = takeSent();
    // This must stop the test on failure, since the next lines read sent[0].
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "90");
    EXPECT_EQ(sent[0].second, R"({"func":"getIpByHostname","info":{"hostname":"https://a\"b:1/2.0/functions/"}})");
    // Parsing the text back shows that the quote in the host neither ended the string early nor
    // added members.
    rapidjson::Document document;
    document.Parse(sent[0].second.c_str());
    ASSERT_FALSE(document.HasParseError());
    EXPECT_EQ(document.MemberCount(), 2u);
    EXPECT_EQ(document["info"].MemberCount(), 1u);
    EXPECT_EQ(std::string(document["info"]["hostname"].GetString()), host);
}

}  // namespace
