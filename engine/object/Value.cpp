/*
 * Stores one value as a type tag plus storage: a union for the scalars, a string, and three owned
 * pointers for the containers. The tag decides which storage is read, and a container tag implies
 * that its pointer is set; comparison and the mutable accessors rely on this. Copies are deep,
 * moves hand over the storage and leave the source tagged as null. Scalar conversions switch on
 * the tag, with asByte going through asInt and asFloat through asDouble.
 */
#include "object/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace eng {

const Value Value::Null;

namespace {

// What the const container accessors refer to when the value holds no such container, so that they
// can return a reference in that case too.
const ValueVector s_emptyVector;
const ValueMap s_emptyMap;
const ValueMapIntKey s_emptyIntKeyMap;

// Gives the shortest text that reads back as the same F. It is a template so that a float isn't
// widened first: 0.1f gives "0.1", while the same number as a double would give
// "0.10000000149011612".
template <class F>
std::string shortest(F v) {
    // One spelling for NaN, whatever its sign bit.
    if (std::isnan(v)) {
        return "nan";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-inf" : "inf";
    }
    // Large enough for any double: "-2.2250738585072014e-308" takes 24 characters. to_chars writes
    // no terminating zero, so the string's end comes from result.ptr.
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

}  // namespace

Value::Value() = default;
Value::Value(unsigned char v) : m_type(Type::BYTE) { m_field.byteVal = v; }
Value::Value(int v) : m_type(Type::INTEGER) { m_field.intVal = v; }
Value::Value(float v) : m_type(Type::FLOAT) { m_field.floatVal = v; }
Value::Value(double v) : m_type(Type::DOUBLE) { m_field.doubleVal = v; }
Value::Value(bool v) : m_type(Type::BOOLEAN) { m_field.boolVal = v; }
// A null pointer becomes an empty STRING, not a null value; std::string can't be built from a null
// pointer.
Value::Value(const char* v) : m_type(Type::STRING), m_string(v ? v : "") {}
Value::Value(const std::string& v) : m_type(Type::STRING), m_string(v) {}
Value::Value(const ValueVector& v) : m_type(Type::VECTOR), m_vector(new ValueVector(v)) {}
Value::Value(ValueVector&& v) : m_type(Type::VECTOR), m_vector(new ValueVector(std::move(v))) {}
Value::Value(const ValueMap& v) : m_type(Type::MAP), m_map(new ValueMap(v)) {}
Value::Value(ValueMap&& v) : m_type(Type::MAP), m_map(new ValueMap(std::move(v))) {}
Value::Value(const ValueMapIntKey& v) : m_type(Type::INT_KEY_MAP), m_intKeyMap(new ValueMapIntKey(v)) {}
Value::Value(ValueMapIntKey&& v) : m_type(Type::INT_KEY_MAP), m_intKeyMap(new ValueMapIntKey(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_field(other.m_field),
      m_string(std::move(other.m_string)),
      m_vector(std::move(other.m_vector)),
      m_map(std::move(other.m_map)),
      m_intKeyMap(std::move(other.m_intKeyMap)) {
    // The source has lost its containers, so its tag must go too. Left at VECTOR, it would make
    // operator== and mutableValueVector dereference a null pointer.
    other.m_type = Type::NONE;
}

Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before anything here changes: if it throws, this value keeps its
        // contents, and `other` may be an element of this value's own container.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        m_type = other.m_type;
        m_field = other.m_field;
        m_string = std::move(other.m_string);
        m_vector = std::move(other.m_vector);
        m_map = std::move(other.m_map);
        m_intKeyMap = std::move(other.m_intKeyMap);
        other.m_type = Type::NONE;
    }
    return *this;
}

// Back to null with all storage dropped. The mutable accessors call it before they install a
// container, so nothing of the former type remains.
void Value::reset() {
    m_type = Type::NONE;
    m_field = {};
    m_string.clear();
    m_vector.reset();
    m_map.reset();
    m_intKeyMap.reset();
}

// Expects a freshly constructed value: a container that `other` lacks isn't cleared here. Nested
// containers are duplicated as well, through the copy constructors of their elements.
void Value::copyFrom(const Value& other) {
    m_type = other.m_type;
    m_field = other.m_field;
    m_string = other.m_string;
    if (other.m_vector) {
        m_vector.reset(new ValueVector(*other.m_vector));
    }
    if (other.m_map) {
        m_map.reset(new ValueMap(*other.m_map));
    }
    if (other.m_intKeyMap) {
        m_intKeyMap.reset(new ValueMapIntKey(*other.m_intKeyMap));
    }
}

bool Value::operator==(const Value& other) const {
    // No conversion between types: INTEGER 1 and DOUBLE 1.0 are unequal.
    if (m_type != other.m_type) {
        return false;
    }
    switch (m_type) {
    case Type::NONE:
        return true;
    case Type::BYTE:
        return m_field.byteVal == other.m_field.byteVal;
    case Type::INTEGER:
        return m_field.intVal == other.m_field.intVal;
    case Type::FLOAT:
        return m_field.floatVal == other.m_field.floatVal;
    case Type::DOUBLE:
        return m_field.doubleVal == other.m_field.doubleVal;
    case Type::BOOLEAN:
        return m_field.boolVal == other.m_field.boolVal;
    case Type::STRING:
        return m_string == other.m_string;
    case Type::VECTOR:
        return *m_vector == *other.m_vector;
    case Type::MAP:
        return *m_map == *other.m_map;
    case Type::INT_KEY_MAP:
        return *m_intKeyMap == *other.m_intKeyMap;
    }
    return false;
}

// Keeps the low 8 bits of the int: 300 gives 44.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }

int Value::asInt() const {
    switch (m_type) {
    case Type::BYTE:
        return m_field.byteVal;
    case Type::INTEGER:
        return m_field.intVal;
    case Type::FLOAT:
        // Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<int>(m_field.floatVal);
    case Type::DOUBLE:
        return static_cast<int>(m_field.doubleVal);
    case Type::BOOLEAN:
        return m_field.boolVal ? 1 : 0;
    case Type::STRING:
        // Reads the leading decimal number and ignores the rest: "12px" gives 12, "3.9" gives 3,
        // "abc" gives 0.
        return static_cast<int>(std::strtol(m_string.c_str(), nullptr, 10));
    default:
        return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (m_type) {
    case Type::BYTE:
        return m_field.byteVal;
    case Type::INTEGER:
        return m_field.intVal;
    case Type::FLOAT:
        return static_cast<double>(m_field.floatVal);
    case Type::DOUBLE:
        return m_field.doubleVal;
    case Type::BOOLEAN:
        return m_field.boolVal ? 1.0 : 0.0;
    case Type::STRING:
        // Also takes a leading number only. The decimal point it accepts follows the C locale,
        // unlike the one to_chars writes.
        return std::strtod(m_string.c_str(), nullptr);
    default:
        return 0.0;
    }
}

bool Value::asBool() const {
    switch (m_type) {
    case Type::BYTE:
        return m_field.byteVal != 0;
    case Type::INTEGER:
        return m_field.intVal != 0;
    case Type::FLOAT:
        return m_field.floatVal != 0.0f;
    case Type::DOUBLE:
        return m_field.doubleVal != 0.0;
    case Type::BOOLEAN:
        return m_field.boolVal;
    case Type::STRING:
        // The match is on the exact text, so "False" and "0.0" count as true.
        return !(m_string.empty() || m_string == "0" || m_string == "false");
    default:
        return false;
    }
}

std::string Value::asString() const {
    switch (m_type) {
    case Type::BYTE:
        return std::to_string(m_field.byteVal);
    case Type::INTEGER:
        return std::to_string(m_field.intVal);
    case Type::FLOAT:
        return shortest(m_field.floatVal);
    case Type::DOUBLE:
        return shortest(m_field.doubleVal);
    case Type::BOOLEAN:
        return m_field.boolVal ? "true" : "false";
    case Type::STRING:
        return m_string;
    default:
        return "";
    }
}

// The pointer is tested rather than the tag; both agree, because a change of type goes through
// reset() or an assignment of every member.
const ValueVector& Value::asValueVector() const { return m_vector ? *m_vector : s_emptyVector; }
const ValueMap& Value::asValueMap() const { return m_map ? *m_map : s_emptyMap; }
const ValueMapIntKey& Value::asIntKeyMap() const { return m_intKeyMap ? *m_intKeyMap : s_emptyIntKeyMap; }

// Turns a value of another type into an empty vector and loses what it held. A later
// mutableValueMap or mutableIntKeyMap call frees the vector this reference names.
ValueVector& Value::mutableValueVector() {
    if (m_type != Type::VECTOR) {
        reset();
        m_type = Type::VECTOR;
        m_vector.reset(new ValueVector());
    }
    return *m_vector;
}

ValueMap& Value::mutableValueMap() {
    if (m_type != Type::MAP) {
        reset();
        m_type = Type::MAP;
        m_map.reset(new ValueMap());
    }
    return *m_map;
}

ValueMapIntKey& Value::mutableIntKeyMap() {
    if (m_type != Type::INT_KEY_MAP) {
        reset();
        m_type = Type::INT_KEY_MAP;
        m_intKeyMap.reset(new ValueMapIntKey());
    }
    return *m_intKeyMap;
}

}  // namespace eng
