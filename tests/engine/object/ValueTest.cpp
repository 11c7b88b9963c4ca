/*
 * Checks how a variant value converts between types, copies and compares nested containers, and
 * behaves when read as the wrong container or moved from. Scalar conversions run from one table,
 * where each row holds a value and the result expected of each reader. The container tests build
 * nested values and change one side to show that nothing is shared.
 */
#include <gtest/gtest.h>

#include "object/Value.h"

namespace eng {
namespace {

struct Conversion {
    const char* name;
    Value value;
    Value::Type type;
    std::string asString;
    int asInt;
    float asFloat;
    bool asBool;
};

TEST(ValueTest, ConversionsOfEveryScalarType) {
    // Rows worth noting: 2.5 truncates to 2, and 0.1 is true although its int is 0, so truth is
    // not taken from the truncated number. Text is false when empty, "0" or "false", while "abc"
    // is true although it reads as 0. A vector reads as empty, zero and false even with an element
    // in it.
    const Conversion cases[] = {
        {"null", Value(), Value::Type::NONE, "", 0, 0.0f, false},
        {"byte", Value(static_cast<unsigned char>(200)), Value::Type::BYTE, "200", 200, 200.0f, true},
        {"int", Value(-42), Value::Type::INTEGER, "-42", -42, -42.0f, true},
        {"zero", Value(0), Value::Type::INTEGER, "0", 0, 0.0f, false},
        {"float", Value(2.5f), Value::Type::FLOAT, "2.5", 2, 2.5f, true},
        {"double", Value(0.1), Value::Type::DOUBLE, "0.1", 0, 0.1f, true},
        {"true", Value(true), Value::Type::BOOLEAN, "true", 1, 1.0f, true},
        {"false", Value(false), Value::Type::BOOLEAN, "false", 0, 0.0f, false},
        {"numeric text", Value("17"), Value::Type::STRING, "17", 17, 17.0f, true},
        {"text zero", Value("0"), Value::Type::STRING, "0", 0, 0.0f, false},
        {"text false", Value("false"), Value::Type::STRING, "false", 0, 0.0f, false},
        {"empty text", Value(""), Value::Type::STRING, "", 0, 0.0f, false},
        {"word", Value(std::string("abc")), Value::Type::STRING, "abc", 0, 0.0f, true},
        {"vector", Value(ValueVector{Value(1)}), Value::Type::VECTOR, "", 0, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

TEST(ValueTest, ContainersCopyDeeply) {
    ValueMap inner;
    inner["n"] = Value(3);
    ValueMap outer;
    outer["list"] = Value(ValueVector{Value("a"), Value(inner)});
    outer["ids"] = Value(ValueMapIntKey{{7, Value(true)}});
    Value original(outer);
    Value copy = original;
    // The change is made two levels down, so a copy that shared its inner vector would make the
    // original's list grow from 2 to 3 as well.
    copy.mutableValueMap()["list"].mutableValueVector().push_back(Value(9));

    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_EQ(original.asValueMap().at("list").asValueVector()[1].asValueMap().at("n").asInt(), 3);
    EXPECT_TRUE(original.asValueMap().at("ids").asIntKeyMap().at(7).asBool());
    // Both outer maps have the same keys, so the comparison has to descend into the list to find
    // the difference.
    EXPECT_NE(original, copy);
    copy = original;
    EXPECT_EQ(original, copy);
}

TEST(ValueTest, ReadingAContainerOfAnotherTypeLeavesTheValueAlone) {
    const Value text("hello");
    // A mismatched container read yields an empty container and does not fail or convert; the text
    // must still be there afterwards.
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_TRUE(text.asValueVector().empty());
    EXPECT_EQ(text.asString(), "hello");

    Value moved(ValueVector{Value(1), Value(2)});
    Value target;
    target = std::move(moved);
    EXPECT_EQ(target.asValueVector().size(), 2u);
    EXPECT_TRUE(moved.isNull());  // NOLINT(bugprone-use-after-move): the moved-from state is under test
}

}  // namespace
}  // namespace eng
