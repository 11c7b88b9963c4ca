#pragma once
// Compact JSON for the payloads sent to the platform side and the backend:
// members in the order they are written, texts escaped by the writer, so a
// quote or a separator inside a text can never add a member.
//
//   PlatJsonWriter json;
//   json.beginObject().textMember("id", id).intMember("time", 60).endObject();
//   plat_msg_to_plat(12, json.str());

#include <cstdint>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

class PlatJsonWriter {
public:
    PlatJsonWriter();
    PlatJsonWriter(const PlatJsonWriter&) = delete;
    PlatJsonWriter& operator=(const PlatJsonWriter&) = delete;

    PlatJsonWriter& beginObject();
    PlatJsonWriter& endObject();
    PlatJsonWriter& beginArray();
    PlatJsonWriter& endArray();

    PlatJsonWriter& key(const std::string& name);
    PlatJsonWriter& text(const std::string& value);
    PlatJsonWriter& integer(int64_t value);
    PlatJsonWriter& number(double value);
    PlatJsonWriter& boolean(bool value);

    PlatJsonWriter& textMember(const std::string& name, const std::string& value);
    PlatJsonWriter& intMember(const std::string& name, int64_t value);
    PlatJsonWriter& numberMember(const std::string& name, double value);

    // The text written so far.
    std::string str() const;

private:
    rapidjson::StringBuffer m_buffer;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
};
