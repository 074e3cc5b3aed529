/*
 * Checks the run-time class registry: finding a class object by name, creating instances from it,
 * testing an object's type, and refusing bad names or types. Two probe classes are registered at
 * file scope by macro, while some tests register others themselves through InstantiableClassT. A
 * type keeps the first class object made for it, so each registering test uses a probe type of its
 * own. Some failures arrive as exception objects and others as shared pointers to them, and the
 * handlers must match.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;

// An interface and its implementation, registered the way every interface
// and platform class of the system is.
namespace registrationprobe {

// Shape does not derive from Object, so code holding only a Shape pointer needs a dynamic cast to
// reach the Object side of an implementation.
class Shape {
public:
    virtual ~Shape() = default;
    virtual int corners() const = 0;
    virtual SPClass getClass() const = 0;
    static SPClass classObject;
};

// Both bases matter: creation by name yields an Object, and the Shape is reached from it by a cast
// across the two. Square writes no getClass itself, so the macro has to supply the override; with
// Shape's pure one left open, no Square could be created.
class Square : public Object, public Shape {
    QPLX_CLASS_OBJECT
public:
    int corners() const override { return 4; }
};

} // namespace registrationprobe

// The qualified spelling matters, since the tests look both classes up by exactly these names.
QPLX_REGISTER_INTERFACE(registrationprobe::Shape);
QPLX_REGISTER_CLASS(registrationprobe::Square)

namespace {

// If two tests shared a probe type, the later one could be handed the existing class object, and
// its own registration would never be tried.
struct DuplicateNameProbe : Object {};
struct EmptyNameProbe : Object {};
struct RenamedProbe : Object {};
// The virtual destructor makes this type polymorphic, which a dynamic cast from it needs in order
// to compile.
struct NotAnObject {
    virtual ~NotAnObject() = default;
};

TEST(ClassTest, ObjectIsCreatedByName) {
    SPObject object = Class::forName("com::tessarine::core::Object")->newInstance();
    ASSERT_TRUE(object);
    // Position 0 means the text starts with the class name and the @ sign; what follows is left
    // unchecked.
    EXPECT_EQ(0u, object->toString().find("com::tessarine::core::Object@"));
    // Objects made by name are owned from the start.
    EXPECT_EQ(object, object->getSPThis<Object>());
}

TEST(ClassTest, UnknownNamesThrowClassNotFound) {
    for (const std::string name : {"", "com::tessarine::core::NoSuchClass"}) {
        try {
            Class::forName(name);
            FAIL() << "no exception for '" << name << "'";
        } catch (const ClassNotFoundException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "ClassNotFoundException", "'" + name + "'",
                                                 "com::tessarine::core::Class::forName"));
        }
    }
}

TEST(ClassTest, DuplicateNameIsRefusedAndTheFirstRegistrationStays) {
    const SPClass original = Class::forName("com::tessarine::core::Object");
    try {
        InstantiableClassT<DuplicateNameProbe>::getInstance("com::tessarine::core::Object");
        FAIL() << "a duplicate name was registered";
    } catch (const SPIllegalStateException& e) {
        // Caught as a shared pointer, this message is compared exactly, whereas those of
        // exceptions thrown as objects go through IsDecorated.
        EXPECT_EQ("Trying to create a class object of the 'com::tessarine::core::Object' name that already exists.",
                  e->getMessage());
    }
    EXPECT_EQ(original, Class::forName("com::tessarine::core::Object"));
    EXPECT_EQ(original, Object::classObject);
}

TEST(ClassTest, EmptyNameIsRefusedWithASharedPointerThatStdExceptionHandlersMiss) {
    bool caughtAsStdException = false;
    // The inner handler would take anything derived from std::exception. A shared pointer is no
    // such type, even when it points to one, so the exception passes on to the outer handler.
    try {
        try {
            InstantiableClassT<EmptyNameProbe>::getInstance("");
        } catch (const std::exception&) {
            caughtAsStdException = true;
        }
        FAIL() << "an empty name was registered";
    } catch (const SPIllegalArgumentException& e) {
        EXPECT_EQ("The given class name cannot be empty.", e->getMessage());
    }
    EXPECT_FALSE(caughtAsStdException);
}

TEST(ClassTest, SecondGetInstanceReturnsTheFirstClassObjectAndRegistersNothing) {
    const SPClass first = InstantiableClassT<RenamedProbe>::getInstance("test::RenamedProbe");
    // The type already has its class object, so the new name is dropped without an error and stays
    // unknown to forName.
    const SPClass second = InstantiableClassT<RenamedProbe>::getInstance("test::OtherName");
    EXPECT_EQ(first, second);
    EXPECT_EQ("test::RenamedProbe", second->getName());
    EXPECT_EQ(first, Class::forName("test::RenamedProbe"));
    EXPECT_THROW(Class::forName("test::OtherName"), ClassNotFoundException);
    // The instance comes from the template argument; the registered name need not match the C++
    // type.
    EXPECT_TRUE(std::dynamic_pointer_cast<RenamedProbe>(first->newInstance()));
}

TEST(ClassTest, InstanceofTestsTheDynamicType) {
    // Both variables are declared as SPObject, so only what they point to can make the answers
    // differ.
    const SPObject text = String::New("x");
    const SPObject plain = std::make_shared<Object>();
    EXPECT_TRUE(String::classObject->instanceof (text));
    EXPECT_FALSE(String::classObject->instanceof (plain));
    EXPECT_TRUE(Object::classObject->instanceof (text));
    EXPECT_TRUE(Data::classObject->instanceof (Data::New("x")));
    for (const SPClass& classObject : {Object::classObject, String::classObject, Data::classObject}) {
        EXPECT_FALSE(classObject->instanceof (nullptr)) << classObject->getName();
    }
}

TEST(ClassTest, ClassObjectsAreObjectsOfClassObject) {
    EXPECT_EQ(Object::classObject, String::classObject->getClass());
    // Object's class object is its own class, so following getClass from one class object to the
    // next never ends in null.
    EXPECT_EQ(Object::classObject, Object::classObject->getClass());
}

TEST(ClassTest, NonInstantiableClassRefusesNewInstance) {
    try {
        // The lookup itself succeeds, since Data is registered; it is newInstance that throws.
        Class::forName("com::tessarine::core::Data")->newInstance();
        FAIL() << "a Data was created by name";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(
            e.getMessage(), "IllegalStateException",
            "Cannot instantiate 'com::tessarine::core::Data' class because it's either an interface (pure virtual) "
            "data type or a class that has no default constructor or the default constructor is not accessible.",
            "newInstance"));
    }
}

TEST(ClassTest, TypedCreationByName) {
    SPString text = Class::newTypedInstance<String>("com::tessarine::core::String");
    ASSERT_TRUE(text);
    EXPECT_EQ("", text->getText());

    // Asked of a class object, a mismatched type gives an empty pointer; asked by name, as below,
    // the same mismatch throws.
    EXPECT_FALSE(Object::classObject->newTypedInstance<String>());
    try {
        Class::newTypedInstance<String>("com::tessarine::core::Object");
        FAIL() << "an Object was accepted as a String";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(
            e.getMessage(), "IllegalStateException",
            "The given 'com::tessarine::core::Object' inherited class name for the 'com::tessarine::core::String' "
            "base class name does not inherit from 'com::tessarine::core::String' once an instance has been created.",
            "newTypedInstance"));
    }
    EXPECT_THROW(Class::newTypedInstance<String>("no::Such"), ClassNotFoundException);
}

TEST(ClassTest, ImplementationsAreCreatedByNameAsTheirInterface) {
    using registrationprobe::Shape;
    const std::shared_ptr<Shape> shape = Class::newTypedInstance<Shape>("registrationprobe::Square");
    ASSERT_TRUE(shape);
    EXPECT_EQ(4, shape->corners());
    EXPECT_EQ("registrationprobe::Square", shape->getClass()->getName());
    // The cast is needed because instanceof takes an Object, which a Shape pointer does not
    // convert to by itself.
    EXPECT_TRUE(Shape::classObject->instanceof (std::dynamic_pointer_cast<Object>(shape)));
    EXPECT_THROW(Class::forName("registrationprobe::Shape")->newInstance(), IllegalStateException);

    // The new object's class is taken from the prototype at run time: both template arguments name
    // the abstract Shape, which could not be created.
    const std::shared_ptr<Shape> another = Class::newTypedInstance<Shape, Shape>(shape);
    ASSERT_TRUE(another);
    EXPECT_NE(shape, another);
}

TEST(ClassTest, TypedCreationFromAPrototype) {
    const SPString prototype = String::New("prototype");
    const SPString copy = Class::newTypedInstance<String, String>(prototype);
    ASSERT_TRUE(copy);
    EXPECT_NE(prototype, copy);
    // Only the class is taken from the prototype, not its contents: the new text is empty although
    // the prototype holds "prototype".
    EXPECT_EQ("", copy->getText());

    try {
        Class::newTypedInstance<String, String>(SPString());
        FAIL() << "an empty prototype was accepted";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException", "The given object cannot be null",
                                             "newTypedInstance"));
    }
    try {
        // This compiles, because the prototype's type is a free template argument, so the refusal
        // has to come at run time.
        Class::newTypedInstance<String, NotAnObject>(std::make_shared<NotAnObject>());
        FAIL() << "a prototype that is no Object was accepted";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(
            e.getMessage(), "IllegalStateException",
            "The given value to create an instance from does not inherit from com::tessarine::core::Object",
            "newTypedInstance"));
    }
}

} // namespace
