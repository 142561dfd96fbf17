// Component lookups: the first component of a type (or of a derived type), remembered
// answers that stay right as components are added.
#include "platform/object.hpp"

#include <gtest/gtest.h>

#include "platform/engine.hpp"

using namespace platform;

namespace {

class Base : public Component {};
class DerivedA : public Base {};
class DerivedB : public Base {};
class Other : public Component {};

// A component whose Component part is not at the start of the object, so that a lookup
// which returned the wrong address would be caught.
struct Payload {
    virtual ~Payload() = default;
    int value = 42;
};
class Mixed : public Payload, public Component {};

class ObjectTest : public ::testing::Test {
protected:
    Engine engine{Engine::Options{"", 3, {}}};
};

}  // namespace

TEST_F(ObjectTest, GetComponentFindsTheFirstOfATypeOrItsDerivedTypes) {
    GameObject& obj = engine.CreateObject("o");
    auto& a = obj.AddComponent<DerivedA>();
    auto& b = obj.AddComponent<DerivedB>();
    EXPECT_EQ(obj.GetComponent<Base>(), &a);
    EXPECT_EQ(obj.GetComponent<DerivedB>(), &b);
    EXPECT_EQ(obj.GetComponent<Component>(), &a);
    EXPECT_EQ(obj.GetComponent<Other>(), nullptr);
    // Asked again: the same answers.
    EXPECT_EQ(obj.GetComponent<Base>(), &a);
    EXPECT_EQ(obj.GetComponent<DerivedB>(), &b);
    EXPECT_EQ(obj.GetComponent<Other>(), nullptr);
}

TEST_F(ObjectTest, ComponentAddedAfterALookupIsFound) {
    GameObject& obj = engine.CreateObject("o");
    EXPECT_EQ(obj.GetComponent<Other>(), nullptr);
    EXPECT_EQ(obj.GetComponent<Base>(), nullptr);
    auto& other = obj.AddComponent<Other>();
    EXPECT_EQ(obj.GetComponent<Other>(), &other);
    EXPECT_EQ(obj.GetComponent<Base>(), nullptr);
    auto& b = obj.AddComponent<DerivedB>();
    EXPECT_EQ(obj.GetComponent<Base>(), &b);
    // An earlier match stays the first one.
    obj.AddComponent<DerivedA>();
    EXPECT_EQ(obj.GetComponent<Base>(), &b);
}

TEST_F(ObjectTest, LookupsOfOneObjectDoNotAnswerForAnother) {
    GameObject& first = engine.CreateObject("first");
    GameObject& second = engine.CreateObject("second");
    auto& a = first.AddComponent<DerivedA>();
    EXPECT_EQ(first.GetComponent<Base>(), &a);
    EXPECT_EQ(second.GetComponent<Base>(), nullptr);
    auto& b = second.AddComponent<DerivedB>();
    EXPECT_EQ(second.GetComponent<Base>(), &b);
    EXPECT_EQ(first.GetComponent<Base>(), &a);
}

TEST_F(ObjectTest, LookupGivesTheComponentsOwnAddress) {
    GameObject& obj = engine.CreateObject("o");
    auto& mixed = obj.AddComponent<Mixed>();
    for (int i = 0; i < 2; ++i) {
        Mixed* found = obj.GetComponent<Mixed>();
        ASSERT_EQ(found, &mixed);
        EXPECT_EQ(found->value, 42);
        EXPECT_EQ(&found->gameObject(), &obj);
    }
}
