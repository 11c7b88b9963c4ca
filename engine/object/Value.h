#pragma once
// A variant for configuration data (plists, tables): null, byte, int,
// float, double, bool, string, a vector of values, a map with string keys
// and a map with int keys. Conversions never fail: a value that cannot be
// converted gives 0, false or "".

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type { NONE, BYTE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::NONE; }

    unsigned char asByte() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Strings "", "0" and "false" are false; other strings are true.
    bool asBool() const;
    // Ints in decimal, bools "true"/"false", floats in shortest form;
    // containers and null give "".
    std::string asString() const;

    // The container itself, or an empty one for other types.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    // Mutable access; a value of another type becomes an empty container.
    ValueVector& mutableValueVector();
    ValueMap& mutableValueMap();
    ValueMapIntKey& mutableIntKeyMap();

private:
    void reset();
    void copyFrom(const Value& other);

    Type m_type = Type::NONE;
    union {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
    } m_field{};
    std::string m_string;
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
    std::unique_ptr<ValueMapIntKey> m_intKeyMap;
};

}  // namespace eng
