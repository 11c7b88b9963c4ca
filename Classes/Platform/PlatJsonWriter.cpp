/*
 * Wraps a rapidjson writer over a memory buffer, so that calls can be chained and str() copies out
 * the result. Every call appends at once, so the text is complete JSON only after the outermost
 * end call. The caller keeps the nesting right: inside an object, a key comes before each value.
 */
#include "Platform/PlatJsonWriter.h"

// The writer keeps a pointer to m_buffer, so the two must live and stay together in one object.
PlatJsonWriter::PlatJsonWriter() : m_writer(m_buffer) {}

PlatJsonWriter& PlatJsonWriter::beginObject() {
    m_writer.StartObject();
    return *this;
}

PlatJsonWriter& PlatJsonWriter::endObject() {
    m_writer.EndObject();
    return *this;
}

PlatJsonWriter& PlatJsonWriter::beginArray() {
    m_writer.StartArray();
    return *this;
}

PlatJsonWriter& PlatJsonWriter::endArray() {
    m_writer.EndArray();
    return *this;
}

PlatJsonWriter& PlatJsonWriter::key(const std::string& name) {
    // With the length given, a NUL inside the text is escaped instead of ending it.
    m_writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    return *this;
}

PlatJsonWriter& PlatJsonWriter::text(const std::string& value) {
    m_writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
}

PlatJsonWriter& PlatJsonWriter::integer(int64_t value) {
    m_writer.Int64(value);
    return *this;
}

PlatJsonWriter& PlatJsonWriter::number(double value) {
    // Must be finite: by default rapidjson refuses NaN and infinity, which would leave a key
    // without its value.
    m_writer.Double(value);
    return *this;
}

PlatJsonWriter& PlatJsonWriter::boolean(bool value) {
    m_writer.Bool(value);
    return *this;
}

PlatJsonWriter& PlatJsonWriter::textMember(const std::string& name, const std::string& value) {
    return key(name).text(value);
}

PlatJsonWriter& PlatJsonWriter::intMember(const std::string& name, int64_t value) { return key(name).integer(value); }

PlatJsonWriter& PlatJsonWriter::numberMember(const std::string& name, double value) { return key(name).number(value); }

std::string PlatJsonWriter::str() const { return std::string(m_buffer.GetString(), m_buffer.GetSize()); }
