/*
 * Checks what Value and Callback promise their users. Value is read through typed accessors that
 * throw ValueTypeError on a wrong kind, compared by content, and copied so that later changes stay
 * apart. Callback is compared by identity instead, and a callable held in a Value keeps that rule.
 */
#include "utils/Value.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Value, KindsAndTypedReads) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(nullptr).isNull());
    EXPECT_TRUE(Value(true).asBool());
    EXPECT_EQ(Value(7).asInt(), 7);
    EXPECT_EQ(Value(7).asNumber(), 7.0);
    EXPECT_DOUBLE_EQ(Value(2.5).asNumber(), 2.5);
    EXPECT_EQ(Value("tip").asText(), "tip");  // a literal is text, never a Boolean
    EXPECT_EQ(Value(Bytes{1, 2}).asBytes().size(), 2u);
    // Typed reads do not convert: the text "1" is no integer, and 1.5 is refused rather than cut
    // to 1.
    EXPECT_THROW(Value("1").asInt(), ValueTypeError);
    EXPECT_THROW(Value(1.5).asInt(), ValueTypeError);
    EXPECT_THROW(Value().asRecord(), ValueTypeError);
}

TEST(Value, EqualityIsDeepForDataAndNumericAcrossIntAndNumber) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(std::nan("")), Value(std::nan("")));
    // Key order does not count, nested lists are compared item by item, and 1 equals 1.0 inside a
    // record too.
    EXPECT_EQ(Value::record({{"a", 1}, {"b", Value::list({"x", nullptr})}}),
              Value::record({{"b", Value::list({"x", nullptr})}, {"a", 1.0}}));
    EXPECT_NE(Value::record({{"a", 1}}), Value::record({{"a", 2}}));
    EXPECT_NE(Value(""), Value());
}

TEST(Value, ChangingACopyLeavesTheOriginal) {
    Value a = Value::record({{"k", 1}});
    Value b = a;
    b.set("k", 2).set("n", "new");
    EXPECT_EQ(a.get("k"), Value(1));
    EXPECT_FALSE(a.has("n"));
    EXPECT_EQ(b.get("k"), Value(2));

    // A null value turns into a list at its first push, while the number 3 below refuses set.
    Value l;
    l.push(1).push("two");
    Value l2 = l;
    l2.push(3);
    EXPECT_EQ(l.size(), 2u);
    EXPECT_EQ(l2.at(2), Value(3));
    EXPECT_TRUE(l.at(9).isNull());
    EXPECT_THROW(Value(3).set("k", 1), ValueTypeError);
}

TEST(Callback, ComparedByIdentityAndCalledWithArguments) {
    int seen = 0;
    Callback add =
        Callback::make([&](const ValueList& args) { seen += static_cast<int>(args.at(0).asInt()); });
    Callback same = add;
    Callback other = Callback::make([&] { seen += 100; });
    EXPECT_EQ(add, same);
    EXPECT_NE(add, other);
    EXPECT_EQ(std::hash<Callback>{}(add), std::hash<Callback>{}(same));
    add(5);
    same(ValueList{Value(2)});
    other();
    // 5 from add, 2 through its copy and 100 from other make 107.
    EXPECT_EQ(seen, 107);
    EXPECT_TRUE(Callback()().isNull());
    EXPECT_FALSE(Callback());

    Callback answer = Callback::make([] { return Value("yes"); });
    EXPECT_EQ(answer(), Value("yes"));
    // Held in a value, a callable keeps its identity: copies are equal, a look-alike is not.
    EXPECT_EQ(Value(add), Value(same));
    EXPECT_NE(Value(add), Value(other));
    EXPECT_NE(Value(answer), Value(Callback::make([] { return Value("yes"); })));
}

TEST(Value, DebugTextIsReadable) {
    Value v = Value::record({{"key", "a\"b"}, {"n", 1.5}, {"on", true}, {"f", Callback::make([] {})}});
    // Keys come out in alphabetical order, not as given, and the quote inside the text is escaped.
    EXPECT_EQ(v.debugText(), R"({"f":<callable>,"key":"a\"b","n":1.5,"on":true})");
}
